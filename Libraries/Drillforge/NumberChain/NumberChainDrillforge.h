// NumberChainDrillforge, the number chains' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/NumberChain/INumberChainExercise.h>
#include <Drillforge/NumberChain/NumberChainExerciseConfig.h>
#include <Drillforge/NumberChain/impl/NumberChainExercise.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Fills number chains: draws the ring count when asked, repairs the exercise's own configuration,
// computes the rings from a drawn start value and gives three or four rings by the visibility
// scheme. Holds no state.
//
// Typed cell access throws BaseException naming the index for a cell of another kind, and every
// operation on an exercise without configuration throws; generate, regenerate, validate and
// generateAdjustedExercise turn that into an empty exercise, false or an empty pointer.
class JXV_DRILLFORGE_EXPORT NumberChainDrillforge
    : public TypedDrillforge<exercise::NumberChainExerciseConfig, exercise::NumberChainExercise,
                             exercise::INumberChainExercise>
{
public:
    using Config = exercise::NumberChainExerciseConfig;
    using IKindExercise = exercise::INumberChainExercise;
    using Elements = std::vector<std::shared_ptr<exercise::IElement>>;

    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    bool validateConfiguration(const Config& config) const override;
    // False when the rings break the chain rules (only settings no setter makes get there).
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateValues(const IKindExercise& exercise) const override;
    bool validateVisibility(const IKindExercise& exercise) const override;

    // Five passes of the three repairs; true when any of them changed something.
    bool ensureValidProperties(const std::shared_ptr<Config>& config) const;
    bool ensureValidArithmeticOperation(const std::shared_ptr<Config>& config) const;
    bool ensureValidRingCount(const std::shared_ptr<Config>& config) const;
    bool ensureValidStepSize(const std::shared_ptr<Config>& config) const;

    // ringCount given rings from a drawn start value; a ring count outside 0 ... 10 throws.
    Elements computeValues(const Config& config) const;
    int chooseFirstValue(const Config& config) const;
    // One step; throws BaseException when the result leaves int.
    int getNextValue(const Config& config, int value) const;

    void computeVisibility(const std::shared_ptr<IKindExercise>& exercise) const;
    void resetVisibility(const std::shared_ptr<IKindExercise>& exercise) const;
    // Gives the target the reference's given positions; nothing when the counts differ.
    void matchVisibility(const std::shared_ptr<IKindExercise>& target, const IKindExercise& reference) const;
};

} // namespace JXV::generator

namespace JXV::drillforge {

template <>
struct DrillforgeTraits<generator::NumberChainDrillforge> : DefaultDrillforgeTraits<generator::NumberChainDrillforge>
{
};

} // namespace JXV::drillforge
