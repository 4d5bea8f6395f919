/*
 * Draws random settings for number triangles and decides by search whether a triangle's shown
 * cells leave one answer. The probe at the end hands the draw, change and ambiguity functions to
 * the shared kind probe as rules, with two stored triangles. For the ambiguity rule, a
 * TriangleSolver copies the shown cells once and then counts fillings of the three inner cells,
 * alternating between settling forced values and trying values from the domain. Outer cells are
 * only constraints in that search.
 */
#include "KindProbe.h"

#include <Drillforge/NumberCellsExercise.h>
#include <Drillforge/NumberTriangle/NumberTriangleDrillforge.h>

#include <array>
#include <cstdint>
#include <optional>

namespace JXV::generator::test::everykind {

using exercise::AllowedValueInNumberSpace;
using exercise::ArithmeticOperation;
using exercise::NumberTriangleExerciseConfig;

namespace triangleprobe {

using Scheme = NumberTriangleExerciseConfig::VisibilityScheme;
using Inner = std::array<std::optional<std::int64_t>, 3>;

// Six of the ten cases fall to the default of 5 to 99. The others reach down to negative spaces
// and 0, and up to 3000000.
int drawSpace(std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 9)) {
    case 0:
        return drawBetween(settings, -5, 4);
    case 1:
        return drawBetween(settings, 100, 1000);
    case 2:
        return drawBetween(settings, 1000, 20000);
    case 3:
        return drawBetween(settings, 0, 1) ? 1000000 : drawBetween(settings, 100000, 3000000);
    default:
        return drawBetween(settings, 5, 99);
    }
}

NumberTriangleExerciseConfig drawTriangle(std::mt19937& settings)
{
    NumberTriangleExerciseConfig config;
    const int operation = drawBetween(settings, 0, 9);
    // 0 to 5 give addition, 6 to 8 multiplication; 9 casts a raw 1 to 4, which may name another
    // operation.
    config.setArithmeticOperation(operation < 6   ? ArithmeticOperation::Addition
                                  : operation < 9 ? ArithmeticOperation::Multiplication
                                                  : static_cast<ArithmeticOperation>(drawBetween(settings, 1, 4)));
    config.setNumberSpace(drawSpace(settings));
    const int scheme = drawBetween(settings, 0, 12);
    // Draws 0 to 10 give schemes 1 to 6, two draws each except 6, which only 10 gives (10 / 2 +
    // 1). 11 gives 0 and 12 gives 7.
    config.setVisibilityScheme(static_cast<Scheme>(scheme <= 10 ? scheme / 2 + 1 : scheme == 11 ? 0 : 7));
    // The multiples up to 100000 and one setting outside the table.
    config.setAllowedValues(static_cast<AllowedValueInNumberSpace>(drawBetween(settings, 0, 1) ? 0 : drawBetween(settings, 1, 6)));
    return config;
}

// A teacher's change: a new operation, number space, scheme or multiple, or two of them.
void changeTriangle(NumberTriangleExerciseConfig& config, std::mt19937& settings)
{
    // 4 passes both of the first two tests, so scheme and number space change together. A redrawn
    // value may equal the old one, leaving that setting as it was.
    const int what = drawBetween(settings, 0, 4);
    if (what == 0 || what == 4)
        config.setVisibilityScheme(static_cast<Scheme>(drawBetween(settings, 1, 5)));
    if (what == 1 || what == 4)
        config.setNumberSpace(drawSpace(settings));
    // A toggle between two operations: whatever is not addition becomes addition.
    if (what == 2)
        config.setArithmeticOperation(config.arithmeticOperation() == ArithmeticOperation::Addition
                                          ? ArithmeticOperation::Multiplication
                                          : ArithmeticOperation::Addition);
    if (what == 3)
        config.setAllowedValues(static_cast<AllowedValueInNumberSpace>(drawBetween(settings, 0, 5)));
}

// The numbers a pupil may write: 0 to the number space, in the multiple the settings ask for.
struct Domain
{
    // May be negative, as number spaces are drawn below 0 too; then no value holds.
    std::int64_t top;
    // At least 1, because holds() divides by it and the search steps by it.
    std::int64_t multiple;

    bool holds(std::int64_t value) const { return value >= 0 && value <= top && value % multiple == 0; }
};

Domain domainOf(const NumberTriangleExerciseConfig& config)
{
    std::int64_t multiple = 1;
    const int allowed = static_cast<int>(config.allowedValues());
    // The multiple is 10 to the power of the setting: 2 gives 100. It stays 1 for other
    // operations, for spaces below 100 and for settings above 5, where the loop condition fails at
    // once.
    if (config.arithmeticOperation() == ArithmeticOperation::Addition && config.numberSpace() >= 100)
        for (int power = 1; power <= allowed && allowed <= 5; ++power)
            multiple *= 10;
    return {config.numberSpace(), multiple};
}

// Counts, up to two, the inner triples that agree with every shown cell; what a pupil can write is
// a triple, the outer values follow from it.
class TriangleSolver
{
public:
    TriangleSolver(const exercise::INumberTriangleExercise& triangle)
        : m_domain(domainOf(*triangle.actualConfig())),
          m_addition(triangle.actualConfig()->arithmeticOperation() == ArithmeticOperation::Addition)
    {
        // Slots 0 to 2 are the inner cells that answers() starts from; relation.outer indexes this
        // same array. A cell without a fixed value stays empty, so the search knows only what is
        // shown.
        for (std::size_t index = 0; index < m_shown.size(); ++index) {
            const auto cell = exercise::integerCellAt(triangle, index);
            if (cell->isFixedValue())
                m_shown[index] = cell->value();
        }
    }

    // 0 means no fit and 1 a single one. Anything above 1 means several and is no exact count,
    // since the search stops early.
    int answers() const
    {
        Inner inner;
        for (std::size_t index = 0; index < 3; ++index)
            inner[index] = m_shown[index];
        return count(inner);
    }

private:
    std::int64_t combine(std::int64_t a, std::int64_t b) const { return m_addition ? a + b : a * b; }

    // The partner of known beside an outer value, if one number fits.
    std::optional<std::int64_t> partner(std::int64_t known, std::int64_t outer) const
    {
        // May be negative (outer 5 beside 8 gives -3); settle() rejects that through the domain.
        if (m_addition)
            return outer - known;
        // 14 beside 7 gives 2, while 15 beside 7 has no partner. The test for 0 must come first,
        // as it guards the remainder.
        if (known == 0 || outer % known != 0)
            return std::nullopt;
        return outer / known;
    }

    // Fills what one relation settles; false when a settled value leaves the domain.
    bool settle(Inner& inner) const
    {
        // Passes repeat because a value settled late can open an earlier relation. Each change
        // fills an empty inner cell, so the loop ends after three changes at most.
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& relation : NumberTriangleDataStructures::kRelations) {
                const auto& outer = m_shown[relation.outer];
                auto& a = inner[relation.first];
                auto& b = inner[relation.second];
                // Works only with a shown outer value and exactly one known inner cell. Relations
                // with both known are left to the last check in count().
                if (!outer || a.has_value() == b.has_value())
                    continue;
                auto& unknown = a ? b : a;
                const std::int64_t known = a ? *a : *b;
                // A factor beside 0 is open: the loop over the domain decides.
                if (!m_addition && known == 0)
                    continue;
                const auto value = partner(known, *outer);
                if (!value || !m_domain.holds(*value))
                    return false;
                unknown = value;
                changed = true;
            }
        }
        return true;
    }

    // Takes its triple by value, so what settle() fills in for one trial does not leak into the
    // next.
    int count(Inner inner) const
    {
        if (!settle(inner))
            return 0;
        for (std::size_t index = 0; index < 3; ++index) {
            if (inner[index])
                continue;
            int found = 0;
            // Only the first open cell is tried here; the recursion settles or tries the rest.
            // With sums 5, 6 and 7 shown for the pairs ab, bc and ca, trying a = 3 settles b = 2
            // and c = 4. A negative top gives no trial and a count of 0.
            for (std::int64_t value = 0; value <= m_domain.top && found < 2; value += m_domain.multiple) {
                Inner tried = inner;
                tried[index] = value;
                found += count(tried);
            }
            return found;
        }
        // Tried and settled values are in the domain already, but shown inner cells came in
        // unchecked.
        for (std::size_t index = 0; index < 3; ++index)
            if (!m_domain.holds(*inner[index]))
                return 0;
        for (const auto& relation : NumberTriangleDataStructures::kRelations) {
            const auto& outer = m_shown[relation.outer];
            if (outer && *outer != combine(*inner[relation.first], *inner[relation.second]))
                return 0;
        }
        return 1;
    }

    Domain m_domain;
    // False for every operation but addition; combine() and partner() then multiply and divide.
    bool m_addition;
    std::array<std::optional<std::int64_t>, 6> m_shown;
};

// An empty string means exactly one answer; other results name the reason.
std::string triangleAmbiguity(const exercise::INumberTriangleExercise& triangle)
{
    const int answers = TriangleSolver(triangle).answers();
    return answers == 1 ? "" : answers == 0 ? "no triple of numbers fits the shown cells" : "several triples fit";
}

} // namespace triangleprobe

KindProbe numberTriangleProbe()
{
    using namespace triangleprobe;
    return kindProbe<NumberTriangleExerciseConfig, exercise::INumberTriangleExercise>(
        "NumberTriangle",
        [](drillforge::DrillforgeManager& manager) {
            // Rules not assigned below keep what plainRules set.
            auto rules = plainRules<NumberTriangleDrillforge, NumberTriangleExerciseConfig>(manager);
            rules.draw = drawTriangle;
            rules.change = changeTriangle;
            rules.ambiguity = triangleAmbiguity;
            rules.fillsWhatItAccepts = true;
            rules.readStored = readStoredExercise<exercise::NumberTriangleExercise, exercise::INumberTriangleExercise,
                                                  NumberTriangleExerciseConfig>;
            return rules;
        },
        {
            // A stored triangle with a cell holding no number at all.
            {1007, "", "", "NumberTriangle/tests/data/triangle-bad-cell-without-value.json"},
            {1008, "", "", "NumberTriangle/tests/data/triangle-bad-all-cells-empty.json"},
        });
}

} // namespace JXV::generator::test::everykind
