// NumberHouseExercise, a number house of 2·numLevels + 1 cells that follows its configuration.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberHouse/INumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/INumberHouseExercise.h>
#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>
#include <Drillforge/VaryingElementTypesExercise.h>

#include <nod/nod.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace JXV::exercise {

// A number house of 2·numLevels + 1 cells: the roof, then the left and right cell of each level. It
// follows its configuration: in "Automatic" mode a change of the level count, or of number space and
// scheme together, regenerates it; the number space alone only its values; the scheme alone only
// which cells are shown. In the other modes a level change only resizes it, and leaving "Automatic"
// resets every cell. Each configuration change ends in at most one exercise change report.
class JXV_DRILLFORGE_EXPORT NumberHouseExercise
    : public VaryingElementTypesExercise<INumberHouseExercise, NumberHouseExerciseConfig, generator::INumberHouseDrillforge>
{
    using Base = VaryingElementTypesExercise<INumberHouseExercise, NumberHouseExerciseConfig,
                                             generator::INumberHouseDrillforge>;

public:
    static const std::string s_objectTypeID;
    // How deep createAnew may nest (each nested call draws a new level count) before it stops drawing.
    static constexpr int kMaxNestedLevelDraws = 32;

    // Connects to the configuration; an "Automatic" configuration is generated at once, any other
    // gets its empty number cells.
    NumberHouseExercise(std::shared_ptr<NumberHouseExerciseConfig> config,
                        const std::shared_ptr<const generator::INumberHouseDrillforge>& generator);
    ~NumberHouseExercise() override;

    using Base::operator=;

    const std::string& objectTypeID() const override;
    // Follows the configuration now held (the one just read).
    void initAfterDeserialization() override;
    // With a random level count, draws the count first (which regenerates the house through the
    // change handler), then generates values and visibility; nothing in "Manual" mode.
    void createAnew() override;
    // A deep copy with its own configuration and the same generator.
    std::shared_ptr<INumberHouseExercise> clone() const override;

    const Element<int>* actualElement(std::size_t index) const override;
    Element<int>* actualElement(std::size_t index) override;
    const Element<int>* roofElement() const override { return actualElement(0); }
    Element<int>* roofElement() override { return actualElement(0); }
    const Element<int>* leftElement(std::size_t level) const override { return actualElement(actualIndexForLeft(level)); }
    Element<int>* leftElement(std::size_t level) override { return actualElement(actualIndexForLeft(level)); }
    const Element<int>* rightElement(std::size_t level) const override
    {
        return actualElement(actualIndexForRight(level));
    }
    Element<int>* rightElement(std::size_t level) override { return actualElement(actualIndexForRight(level)); }

    bool operator==(const INumberHouseExercise& other) const override;
    bool operator!=(const INumberHouseExercise& other) const override { return !(*this == other); }

    // 2·numLevels + 1 (saturated); 0 without a configuration.
    std::size_t elementCountBasedOnConfig() const override;
    std::size_t actualIndexForLeft(std::size_t level) const { return 2 * level + 1; }
    std::size_t actualIndexForRight(std::size_t level) const { return 2 * level + 2; }

protected:
    // 1 to 30 levels.
    bool acceptsConfiguredElementCount() const override;

private:
    void onConfigChanged(const NumberHouseExerciseConfig::ChangedProperties& changes);

    nod::scoped_connection m_configConnection;
    int m_levelDrawDepth = 0;
};

} // namespace JXV::exercise
