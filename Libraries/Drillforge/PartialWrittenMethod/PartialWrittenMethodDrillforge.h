// PartialWrittenMethodDrillforge, the partial written methods' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/PartialWrittenMethod/IPartialWrittenMethodExercise.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodExerciseConfig.h>
#include <Drillforge/PartialWrittenMethod/impl/PartialWrittenMethodExercise.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <string>

namespace JXV::generator {

// Fills partial written methods with two-term tasks drawn by the graph-based term generator: the
// second term is at least 11 with two digits other than 0, zero values are never allowed, and the
// tasks of one exercise are drawn as distinct terms. Holds no state.
class JXV_DRILLFORGE_EXPORT PartialWrittenMethodDrillforge
    : public TypedDrillforge<exercise::PartialWrittenMethodExerciseConfig, exercise::PartialWrittenMethodExercise,
                             exercise::IPartialWrittenMethodExercise>
{
public:
    using Config = exercise::PartialWrittenMethodExerciseConfig;
    using IKindExercise = exercise::IPartialWrittenMethodExercise;

    // The term node of the second term, its smallest value, and the draws a task may take (of
    // which the first kInvalidTermDraws may bring no term at all).
    static constexpr int kSecondTermNode = 1;
    static constexpr int kSmallestSecondTerm = 11;
    static constexpr int kDrawsPerTask = 20;
    static constexpr int kInvalidTermDraws = 4;

    // An empty pointer for any exception on the way.
    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    // Also false for settings none of a few fixed seeds fills; execute replays those seeds when its
    // own draws miss.
    bool validateConfiguration(const Config& config) const override;
    // False for settings validateConfiguration refuses (those that need repair) and when the drawn
    // tasks break the rules of validateValues.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateValues(const IKindExercise& exercise) const override;
    bool validateVisibility(const IKindExercise&) const override { return true; }

    bool ensureValidConfiguration(Config& config) const;
    bool computeValues(IKindExercise& exercise) const;
    // Empty, or at least two characters other than "0" (a second term or its digit formula).
    static bool isValidSecondTerm(const std::string& text);
    static bool isValidSecondTerm(int number);

private:
    // The settings' own rules, before any draw.
    bool settingsHold(const Config& config) const;
};

} // namespace JXV::generator
