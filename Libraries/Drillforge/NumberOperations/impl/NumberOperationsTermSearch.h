#pragma once

// The terms a number-operations position takes where its draws miss: walked through the values the
// limits admit (a times table through its rows and columns), and the proof that no position of an
// operation can be filled, after which the set's operation draws leave that operation out.

#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/NumberOperations/impl/NumberOperationsTaskRules.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace JXV::generator::numberOperations {

using Term = GraphBasedGeneratorComponent::ExerciseResult;
// The tasks a visitor makes of a term's task, when they keep the set's rules.
using Serves = std::function<std::optional<std::vector<Task>>(const Task&)>;

// A term and the tasks made of it.
struct WalkedTerm
{
    Term term;
    std::vector<Task> tasks;
};

// What a walk found, and whether it went through every term (so that nothing else serves).
struct TermWalk
{
    std::optional<WalkedTerm> found;
    bool complete = false;
};

// Terms whose tasks a generation's walk tries at most before it gives up on a position.
inline constexpr long kServedTermsTried = 4000;

// A term of operation that the term configuration admits (its limits as a visitor prepared them,
// then as the draws repair them; a times table's rows and columns) whose tasks serve: one not yet
// accepted where there is one, else a repeat. It starts at a pair drawn with engine, at the first
// without one; tries is the number of terms whose tasks it tries at most (-1: every one).
TermWalk walkedTerm(const exercise::GraphBasedExerciseConfig& termConfig, exercise::ArithmeticOperation operation,
                    const std::vector<Term>& accepted, const Serves& serves, std::minstd_rand* engine, long tries);

// Whether no position of operation can ever be filled, as complete walks tell: no term that its
// limits admit (before the visitor prepares them for the probe, after it for the term, and as the
// draws repair either) has a task that keeps the set's rules. False where a walk cannot tell (too
// many pairs) or the preparation is drawn (analogy series). Draws nothing.
bool neverFills(const Config& config, exercise::ArithmeticOperation operation);

} // namespace JXV::generator::numberOperations
