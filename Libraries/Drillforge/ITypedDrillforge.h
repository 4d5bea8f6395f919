// ITypedDrillforge, the generator of a kind that makes a new exercise from a configuration.
#pragma once

#include <Drillforge/IDrillforge.h>

#include <memory>

namespace JXV::generator {

// The generator of a kind that makes a new exercise from a configuration.
template <class Config, class IKindExercise>
class ITypedDrillforge : public virtual IDrillforge
{
public:
    ~ITypedDrillforge() override = default;

    // A new exercise on a copy of config; without cells when no exercise was found.
    virtual std::shared_ptr<IKindExercise> generate(const Config& config) const = 0;
    // As generate, preferring an exercise that differs from previous.
    virtual std::shared_ptr<IKindExercise> regenerate(const Config& config, const IKindExercise& previous) const = 0;
    // An exercise for config that keeps what it can of exercise.
    virtual std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                                    const IKindExercise& exercise) const = 0;
    // Whether the exercise's values and what it shows keep the kind's rules.
    virtual bool validate(const IKindExercise& exercise) const = 0;
    virtual bool validateConfiguration(const Config& config) const = 0;
};

} // namespace JXV::generator
