// ArrowImageDrillforge, the arrow images' generator.
#pragma once

#include <Drillforge/ArrowImage/ArrowImageExerciseConfig.h>
#include <Drillforge/ArrowImage/IArrowImageExercise.h>
#include <Drillforge/ArrowImage/impl/ArrowImageExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/TypedDrillforge.h>

#include <memory>
#include <vector>

namespace JXV::generator {

// Fills arrow images: draws the count when asked, lays out the cells, takes one operand chain from
// the chain generator, mirrors it into the arrows back and gives the cells of the visibility scheme,
// so that a pupil can always work the whole image out from what is shown. Holds no state.
class JXV_DRILLFORGE_EXPORT ArrowImageDrillforge
    : public TypedDrillforge<exercise::ArrowImageExerciseConfig, exercise::ArrowImageExercise,
                             exercise::IArrowImageExercise>
{
public:
    using Config = exercise::ArrowImageExerciseConfig;
    using IKindExercise = exercise::IArrowImageExercise;

    // The fewest and the most numbers a chain of the configuration's operation may have.
    static int minNumValues(const Config& config);
    static int maxNumValues(const Config& config);
    // The most numbers a drawn count takes: the maximum, lowered to a count the number space can
    // fill (never below the minimum).
    static int drawnNumValuesMaximum(const Config& config);

    // Empty when the changed settings, with the operation and count mended as the adjustment mends
    // them, are still refused.
    std::shared_ptr<IKindExercise> generateAdjustedExercise(const Config& config,
                                                            const IKindExercise& exercise) const override;
    bool validateConfiguration(const Config& config) const override;
    // validateConfiguration, where a count the generator draws itself is not judged.
    bool acceptsOnceCounted(const Config& config) const;
    // False when validateConfiguration refuses the settings (once a random count is drawn), when no
    // chain was found or when the scheme leaves the image unsolvable.
    bool execute(const std::shared_ptr<IKindExercise>& exercise) const override;
    bool validateVisibility(const IKindExercise& exercise) const override;

    // Repairs for a copy of the teacher's settings: an operation the number space cannot carry
    // becomes Addition; a count outside its bounds becomes the nearer bound (true when it changed).
    void ensureValidArithmeticOperation(Config& config) const;
    bool ensureValidNumValues(Config& config) const;

    bool computeValues(IKindExercise& exercise) const;
    bool computeVisibility(IKindExercise& exercise) const;
    void computeLowerOperandValues(IKindExercise& exercise) const;
    void resetVisibility(IKindExercise& exercise) const;
    bool applyPairWiseMixedVisibilityScheme(IKindExercise& exercise) const;
    bool applyMixedVisibilityScheme(IKindExercise& exercise) const;
    bool isVisibilityResolvable(const IKindExercise& exercise) const;
    // The numbers and forward operands a pupil cannot reach from the given cells by solving, again
    // and again, each step whose other two members are known; true when any is listed.
    bool determineUnsolvableFields(const IKindExercise& exercise, std::vector<int>& numbers,
                                   std::vector<int>& operands) const;
};

} // namespace JXV::generator
