// TypedDrillforge, the base of each plain kind's generator.
#pragma once

#include <Drillforge/AbstractTypedDrillforge.h>

#include <memory>

namespace JXV::generator {

// The base of each plain kind's generator: configurations are copied with their copy constructor,
// and every exercise passes validation unless the kind says otherwise.
template <class Config, class Exercise, class IKindExercise>
class TypedDrillforge : public AbstractTypedDrillforge<Config, Exercise, IKindExercise>
{
public:
    std::shared_ptr<Config> cloneConfig(const Config& config) const override { return std::make_shared<Config>(config); }
    bool validateValues(const IKindExercise&) const override { return true; }
    bool validateVisibility(const IKindExercise&) const override { return true; }
};

} // namespace JXV::generator
