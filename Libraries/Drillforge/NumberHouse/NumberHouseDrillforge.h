// NumberHouseDrillforge, the number houses' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/DrillforgeTraits.h>
#include <Drillforge/NumberHouse/INumberHouseDrillforge.h>
#include <Drillforge/TypedDrillforgeX.h>

#include <cstdint>

namespace JXV::generator {

// Fills number houses: a roof within the number space and, for every level, a left number (all
// different) and the right number that completes the roof; then shows and hides cells by the
// configuration's scheme so that every hidden number can be worked out. Stateless: one instance
// serves every house.
//
// Houses beyond 1 to 30 levels are not filled; nor are houses of a negative number space or a scheme
// outside the table, nor roofs with fewer different left numbers than levels (possible only outside
// the "Automatic" limits): see computeValues.
class JXV_DRILLFORGE_EXPORT NumberHouseDrillforge : public INumberHouseDrillforge,
                                                    public TypedDrillforgeX<exercise::INumberHouseExercise>
{
public:
    ~NumberHouseDrillforge() override;

    void updateValues(exercise::INumberHouseExercise& exercise) const override;
    void updateVisibility(exercise::INumberHouseExercise& exercise) const override;

    // New numbers for every cell; a cell count that differs from the configuration's is replaced by
    // fresh given cells first. A negative number space or a scheme outside the table leaves every
    // cell without a number; so does a roof with fewer different left numbers than levels, with a
    // warning.
    void computeValues(exercise::INumberHouseExercise& exercise) const;
    // Shows and hides cells by the scheme; a scheme outside the table, or cells that do not match the
    // configuration, change nothing.
    void computeVisibility(exercise::INumberHouseExercise& exercise) const;

    std::uint64_t getMinPossibleRoof(const exercise::INumberHouseExercise& exercise) const;
    int getMaxPossibleRoof(const exercise::INumberHouseExercise& exercise) const;
};

} // namespace JXV::generator

namespace JXV::drillforge {

// Handed out as its interface.
template <>
struct DrillforgeTraits<generator::NumberHouseDrillforge> : DefaultDrillforgeTraits<generator::NumberHouseDrillforge>
{
    using HandedOut = generator::INumberHouseDrillforge;
};

} // namespace JXV::drillforge
