// GraphBasedGeneratorComponent, through which the kinds draw terms from an embedded graph configuration.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/ValueResultSet.h>
#include <Exercise/VariantValueList.h>

#include <chrono>
#include <functional>
#include <set>
#include <vector>

namespace JXV::generator {

// The entry through which exercise kinds draw arithmetic terms from an embedded graph-based
// configuration: one new term for one operation at a time, avoiding terms the caller already has,
// from the graph generator or the times table; and the checks and repairs of the configuration those
// kinds need. It holds no data but the clock it reads; each call builds its own generators on a copy
// of the operation's limits, and only ensureFormulasValid and ensureConfigurationValid change the
// configuration they are given.
class JXV_DRILLFORGE_EXPORT GraphBasedGeneratorComponent
{
public:
    // A term and its operation.
    struct JXV_DRILLFORGE_EXPORT ExerciseResult
    {
        ExerciseResult(exercise::VariantValueList values, exercise::ArithmeticOperation operation);

        // Values and operation from the set's first operand sign (Addition when it has none).
        static ExerciseResult fromValueResultSet(const exercise::DataStructures::ValueResultSet& set);
        // The values with the record's operation; needs three values.
        exercise::DataStructures::ValueResultSet toValueResultSet() const;
        // Three zero values of Addition: callers test the values with isValid().
        static ExerciseResult invalid();

        bool operator==(const ExerciseResult& other) const;
        bool operator!=(const ExerciseResult& other) const { return !(*this == other); }
        // A strict order that agrees with operator==, for keyed lists of terms.
        bool operator<(const ExerciseResult& other) const;

        exercise::VariantValueList values;
        exercise::ArithmeticOperation operation;
    };

    // A monotonic clock; tests give their own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Draws a call makes at most, how many of them ignore the time, and the time after which the
    // later ones stop.
    static constexpr int kDraws = 100;
    static constexpr int kUntimedDraws = 10;
    static constexpr std::chrono::milliseconds kTimeBound{30};
    // The node draws (GraphDrawBudget) one call may make when no budget is open yet: some 30 ms of
    // draws; a caller that draws many terms opens one budget for all of them.
    static constexpr long kDrawBudget = 1000000;

    // Reads the process's default clock: the steady clock unless a test froze it.
    GraphBasedGeneratorComponent();
    explicit GraphBasedGeneratorComponent(Clock clock);

    // The clock default-made components read from now on; an empty one restores the steady clock.
    // Tests that replay a seeded run freeze it, since the callers make their components themselves.
    static void setDefaultClock(Clock clock);
    // A clock that never moves on, for replaying a seeded run: every call then makes all its draws.
    static Clock stoppedClock();

    // One term of op (Wildcard: the first active operation) that is not among excluded, for at most
    // 100 draws and, from the eleventh on, 30 ms; then the last drawn term even if excluded. The
    // invalid result when the configuration is inactive, op is not active or nothing was drawn.
    // configInvalid (may be null) tells whether the limits had to be repaired for the draw.
    ExerciseResult newResult(const exercise::GraphBasedExerciseConfig& config, exercise::ArithmeticOperation op,
                             std::vector<ExerciseResult> excluded, bool* configInvalid) const;
    // newResult with the terms to avoid looked up by key: the same draws, for callers whose list grows
    // with every term they draw.
    ExerciseResult newResultExcluding(const exercise::GraphBasedExerciseConfig& config, exercise::ArithmeticOperation op,
                             const std::set<ExerciseResult>& excluded, bool* configInvalid) const;
    // newResult for limits that isConfigurationValid accepts; for others the invalid result without a
    // draw (refused is then true). The same draws as checking first and calling newResult, with the
    // term graph built once instead of twice.
    ExerciseResult newResultIfConfigurationValid(const exercise::GraphBasedExerciseConfig& config,
                                                 exercise::ArithmeticOperation op, std::vector<ExerciseResult> excluded,
                                                 bool& refused) const;
    // The width of the range left for the largest value of an Addition or Subtraction term; -1 for
    // other operations, 0 when a formula admits no value.
    int availableNumberRange(const exercise::GraphBasedExerciseConfig& config, exercise::ArithmeticOperation op) const;
    bool areAllFormulasInNumberSpace(const exercise::GraphBasedExerciseConfig& config,
                                     exercise::ArithmeticOperation op) const;
    // Shortens the formulas of every active operation to the number space.
    void ensureFormulasValid(exercise::GraphBasedExerciseConfig& config) const;
    // Repairs the limits of op when needed; true when they were repaired.
    bool ensureConfigurationValid(exercise::GraphBasedExerciseConfig& config, exercise::ArithmeticOperation op) const;
    // True when the limits of op need no repair; changes nothing.
    bool isConfigurationValid(const exercise::GraphBasedExerciseConfig& config, exercise::ArithmeticOperation op) const;

private:
    using IsExcluded = std::function<bool(const ExerciseResult&)>;
    // newResult; with refuseInvalid, limits that need repair give the invalid result before any draw.
    ExerciseResult drawResult(const exercise::GraphBasedExerciseConfig& config, exercise::ArithmeticOperation op,
                              const IsExcluded& excluded, bool* configInvalid, bool refuseInvalid) const;

    Clock m_clock;
};

} // namespace JXV::generator
