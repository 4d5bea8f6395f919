/*
 * Feeds random settings for a number table to the shared probe and checks that a finished table
 * can be solved from its shown cells. The draw and change functions take their numbers from the
 * generator they are given, so the same generator state repeats the same settings. The check
 * starts from the fixed cells, applies the table's sums and products until nothing new follows,
 * then compares the outcome with the table's own values. The function at the end hands these
 * pieces to the probe as rules, with checks of its own for changed settings and finished tables.
 */
#include "KindProbe.h"

#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableDrillforge.h>

#include <algorithm>
#include <array>

namespace JXV::generator::test::everykind {

using exercise::VerifiableNumberTableExerciseConfig;

namespace verifiabletableprobe {

using Scheme = VerifiableNumberTableExerciseConfig::VisibilityScheme;
using Generator = VerifiableNumberTableDrillforge;

// Mostly usable spaces, the bounds and beyond them now and then; the largest are rare, as each draw
// there weighs a million candidates.
int tableSpace(std::mt19937& settings)
{
    // The index drawn below runs from 0 to 12, so its upper bound must follow the length of this
    // list.
    constexpr int spaces[] = {-100, 0, 8, 9, 10, 49, 50, 51, 100, 101, 1000, 1001, 10000};
    if (drawBetween(settings, 0, 40) == 0)
        return drawBetween(settings, 0, 1) == 0 ? Generator::kMaximumNumberSpace : Generator::kMaximumNumberSpace + 1;
    // One draw in three takes any space from 9 to 3000; the others pick from the list, which holds
    // the values around 9, 50, 100 and 1000.
    return drawBetween(settings, 0, 2) == 0 ? drawBetween(settings, 9, 3000) : spaces[drawBetween(settings, 0, 12)];
}

// Gives 0 to 3 evenly, but the value 7 in about one draw of 21.
Scheme tableScheme(std::mt19937& settings)
{
    return static_cast<Scheme>(drawBetween(settings, 0, 20) == 0 ? 7 : drawBetween(settings, 0, 3));
}

VerifiableNumberTableExerciseConfig drawTable(std::mt19937& settings)
{
    VerifiableNumberTableExerciseConfig config;
    config.setNumberSpace(tableSpace(settings));
    config.setVisibilityScheme(tableScheme(settings));
    drawVariantCount(config, settings);
    return config;
}

// A draw of 0 changes only the number space, 1 only the scheme and 2 both. The new value may equal
// the old one, so a change can leave the configuration as it was.
void changeTable(VerifiableNumberTableExerciseConfig& config, std::mt19937& settings)
{
    const int what = drawBetween(settings, 0, 2);
    // A teacher types a number space too large now and then.
    if (what != 1)
        config.setNumberSpace(drawBetween(settings, 0, 8) == 0 ? Generator::kMaximumNumberSpace + 1 : tableSpace(settings));
    if (what != 0)
        config.setVisibilityScheme(tableScheme(settings));
    if (drawBetween(settings, 0, 5) == 0)
        drawVariantCount(config, settings);
}

// The rules a pupil checks the table by: four products, four sums, the total of both directions.
struct Rule
{
    // The three numbers are cell positions in Known: whole is first times second if product is
    // set, otherwise first plus second.
    std::size_t whole;
    std::size_t first;
    std::size_t second;
    bool product;
};

// With 2, 3, 4 and 5 in cells 1 to 4, cells 5 to 8 become 8, 12, 10 and 15. Cells 9 and 10 are
// then 20 and 25, cells 11 and 12 are 18 and 27, and both pairs add up to 45 in cell 13.
constexpr std::array<Rule, 10> kRules{{{5, 1, 3, true},    {6, 2, 3, true},    {7, 1, 4, true},
                                       {8, 2, 4, true},    {9, 5, 6, false},   {10, 7, 8, false},
                                       {11, 5, 7, false},  {12, 6, 8, false},  {13, 9, 10, false},
                                       {13, 11, 12, false}}};

using Known = std::array<std::optional<std::int64_t>, 14>;

// Fills in what one rule gives; true when it gave a number.
bool applyRule(const Rule& rule, Known& known)
{
    auto& whole = known[rule.whole];
    auto& first = known[rule.first];
    auto& second = known[rule.second];
    const auto part = [&rule](std::int64_t total, std::int64_t other) -> std::optional<std::int64_t> {
        if (!rule.product)
            return total - other;
        // A factor of 0 fits any other factor when the product is 0, and a division with a
        // remainder has no whole answer; both leave the cell open.
        return other != 0 && total % other == 0 ? std::optional(total / other) : std::nullopt;
    };
    if (first && second && !whole) {
        whole = rule.product ? *first * *second : *first + *second;
        return true;
    }
    // The assignment is also the test: it holds when part gave a number, even 0, and otherwise the
    // cell stays empty.
    if (whole && first && !second && (second = part(*whole, *first)))
        return true;
    if (whole && second && !first && (first = part(*whole, *second)))
        return true;
    return false;
}

// Schemes 1 and 2 give a table with one answer per cell; the corner-only and toss tables leave the
// pupil to choose numbers, so any table that keeps the rules answers them.
std::string tableAmbiguity(const exercise::IVerifiableNumberTableExercise& table)
{
    const Scheme scheme = table.actualConfig()->visibilityScheme();
    // An empty text means that there is nothing to object to.
    if (scheme != Scheme::FactorsGiven && scheme != Scheme::MixedCells)
        return "";
    Known known;
    for (std::size_t i = 0; i < known.size(); ++i)
        if (table.actualElement(i)->isFixedValue())
            known[i] = table.actualElement(i)->value();
    // Repeats because a cell found by a late rule may serve an earlier one. It ends because each
    // further pass must have filled an empty cell. Only one rule is used at a time, so a table
    // that needs two rules solved together counts as not following.
    for (bool changed = true; changed;) {
        changed = false;
        // applyRule stands before the "or", so it still runs for the remaining rules once one has
        // filled a cell.
        for (const Rule& rule : kRules)
            changed = applyRule(rule, known) || changed;
    }
    // Cell 0 appears in no rule, so it is left out.
    for (std::size_t i = 1; i < known.size(); ++i) {
        if (!known[i])
            return "cell " + std::to_string(i) + " does not follow from the shown ones";
        if (*known[i] != table.actualElement(i)->value())
            return "cell " + std::to_string(i) + " works out as " + std::to_string(*known[i]);
    }
    return "";
}

} // namespace verifiabletableprobe

KindProbe verifiableNumberTableProbe()
{
    return kindProbe<VerifiableNumberTableExerciseConfig, exercise::IVerifiableNumberTableExercise>(
        "VerifiableNumberTable", [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<VerifiableNumberTableDrillforge, VerifiableNumberTableExerciseConfig>(manager);
            rules.draw = verifiabletableprobe::drawTable;
            rules.change = verifiabletableprobe::changeTable;
            // The lambdas below hold this pointer by value, which keeps the generator alive for as
            // long as the rules are.
            const std::shared_ptr<const VerifiableNumberTableDrillforge> generator =
                manager.generator<VerifiableNumberTableDrillforge>();
            // An adjusted table's number space is raised to a floor.
            rules.acceptsChange = [generator](const VerifiableNumberTableExerciseConfig& changed,
                                              const exercise::IVerifiableNumberTableExercise& before) {
                VerifiableNumberTableExerciseConfig raised = changed;
                // Only a number space that differs from the earlier table's is raised; a change of
                // scheme alone is judged with the space as it stands.
                if (changed.numberSpace() != before.actualConfig()->numberSpace())
                    raised.setNumberSpace(std::max(changed.numberSpace(), VerifiableNumberTableDrillforge::kAdjustedNumberSpaceFloor));
                return generator->validateConfiguration(raised);
            };
            rules.validate = [generator](const exercise::IVerifiableNumberTableExercise& table) {
                return generator->validate(table) && generator->validateConfiguration(*table.actualConfig());
            };
            rules.ambiguity = verifiabletableprobe::tableAmbiguity;
            rules.fillsWhatItAccepts = true;
            return rules;
        });
}

} // namespace JXV::generator::test::everykind
