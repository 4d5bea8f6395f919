// NumberPyramidExercise, a number pyramid of n(n+1)/2 cells that follows its configuration.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberPyramid/INumberPyramidDrillforge.h>
#include <Drillforge/NumberPyramid/INumberPyramidExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>
#include <Drillforge/VaryingElementTypesExercise.h>

#include <nod/nod.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace JXV::exercise {

// A number pyramid of n(n+1)/2 cells that follows its configuration as the number house does, a
// change of the allowed values counting like a change of the number space.
class JXV_DRILLFORGE_EXPORT NumberPyramidExercise
    : public VaryingElementTypesExercise<INumberPyramidExercise, NumberPyramidExerciseConfig,
                                         generator::INumberPyramidDrillforge>
{
    using Base = VaryingElementTypesExercise<INumberPyramidExercise, NumberPyramidExerciseConfig,
                                             generator::INumberPyramidDrillforge>;

public:
    static const std::string s_objectTypeID;

    // Connects to the configuration; an "Automatic" configuration is generated at once, any other
    // gets its empty number cells.
    NumberPyramidExercise(std::shared_ptr<NumberPyramidExerciseConfig> config,
                          const std::shared_ptr<const generator::INumberPyramidDrillforge>& generator);
    ~NumberPyramidExercise() override;

    using Base::operator=;

    const std::string& objectTypeID() const override;
    // Follows the configuration now held (the one just read).
    void initAfterDeserialization() override;
    // A deep copy with its own configuration and the same generator.
    std::shared_ptr<INumberPyramidExercise> clone() const override;

    bool operator==(const INumberPyramidExercise& other) const override;
    bool operator!=(const INumberPyramidExercise& other) const override { return !(*this == other); }

    // n(n+1)/2 in 64 bits; 0 for fewer than one level or without a configuration.
    std::size_t elementCountBasedOnConfig() const override;

protected:
    // 2 to 30 levels.
    bool acceptsConfiguredElementCount() const override;

private:
    void onConfigChanged(const NumberPyramidExerciseConfig::ChangedProperties& changes);

    nod::scoped_connection m_configConnection;
};

} // namespace JXV::exercise
