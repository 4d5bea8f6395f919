#pragma once

// How many answers a pupil finds for the numbers one task asks for, from the numbers it shows.

#include <Drillforge/NumberOperations/INumberOperationsExercise.h>
#include <Drillforge/NumberOperations/ISingleNumberOperationsExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <cstdint>
#include <string>

namespace JXV::exercise::test {

// One task as the pupil sees it: every number with whether it is to find. Without a remainder the
// remainder is 0 and shown.
struct ShownTask
{
    OperandSign sign = OperandSign::Add;
    std::int64_t left = 0;
    std::int64_t right = 0;
    std::int64_t result = 0;
    std::int64_t remainder = 0;
    bool leftToFind = false;
    bool rightToFind = false;
    bool resultToFind = false;
    bool remainderToFind = false;
};

inline ShownTask shownTask(const ISingleNumberOperationsExercise& single)
{
    const auto values = single.exerciseResult();
    ShownTask task;
    task.sign = values.operand.value.sign;
    task.left = values.firstValue.value;
    task.right = values.operand.value.absoluteValue;
    task.result = values.result.value;
    task.leftToFind = single.isLeftOperandMarkedAsSolution();
    task.rightToFind = single.isRightOperandMarkedAsSolution();
    task.resultToFind = single.isResultMarkedAsSolution();
    if (values.remainder) {
        task.remainder = values.remainder->value;
        task.remainderToFind = single.isRemainderMarkedAsSolution();
    }
    return task;
}

// Divisors of n above floor, counted up to two.
inline int divisorsAbove(std::int64_t n, std::int64_t floor)
{
    int count = 0;
    for (std::int64_t d = 1; d * d <= n && count < 2; ++d) {
        if (n % d != 0)
            continue;
        count += d > floor ? 1 : 0;
        if (d != n / d && count < 2)
            count += n / d > floor ? 1 : 0;
    }
    return count;
}

// a : b = c R r over the natural numbers, with 0 <= r < b, for what the task asks.
inline int divisionAnswers(const ShownTask& t)
{
    if (t.leftToFind) {
        if (t.rightToFind || t.resultToFind)
            return 2;
        // a = b c + r: a hidden remainder leaves b choices.
        return !t.remainderToFind || t.right == 1 ? 1 : 2;
    }
    if (!t.rightToFind)
        return 1;
    if (t.resultToFind && t.remainderToFind)
        return 2;
    if (t.resultToFind) {
        // b divides a - r and exceeds r; with a = r every b above r fits.
        const std::int64_t rest = t.left - t.remainder;
        return rest == 0 ? 2 : divisorsAbove(rest, t.remainder);
    }
    if (t.result == 0)
        return 2; // a = r, and every b above a fits
    if (!t.remainderToFind)
        return 1;
    // b c <= a < b (c + 1)
    const std::int64_t count = t.left / t.result - t.left / (t.result + 1);
    return count > 1 ? 2 : static_cast<int>(count);
}

// 0, 1 or 2 for two or more answers to the numbers the task asks for.
inline int answersOf(const ShownTask& t)
{
    const int hidden = (t.leftToFind ? 1 : 0) + (t.rightToFind ? 1 : 0) + (t.resultToFind ? 1 : 0);
    switch (t.sign) {
    case OperandSign::Add:
    case OperandSign::Subtract:
        return hidden <= 1 ? 1 : 2;
    case OperandSign::Multiply:
        if (hidden >= 2)
            return 2;
        if (t.leftToFind)
            return t.right != 0 ? 1 : 2;
        if (t.rightToFind)
            return t.left != 0 ? 1 : 2;
        return 1;
    case OperandSign::Divide:
        return divisionAnswers(t);
    default:
        return 1;
    }
}

// "" when every task has one answer, else which has none or several. A task that asks for two of
// its three numbers belongs to a series to fill in completely, which the series solves; every
// other task must have one answer on its own.
inline std::string taskWithoutOneAnswer(const INumberOperationsExercise& exercise)
{
    const auto config = exercise.actualConfig();
    const bool series = config && !config->showCompleteExercise() &&
                        config->compAdvantage() != NumberOperationsExerciseConfig::ComputationalAdvantage::NoAdvantage;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto single = exercise.getSingleExerciseElement(i);
        if (!single)
            return "cell " + std::to_string(i) + " is no task";
        const ShownTask task = shownTask(*single);
        const int hidden = (task.leftToFind ? 1 : 0) + (task.rightToFind ? 1 : 0) + (task.resultToFind ? 1 : 0);
        if (series && hidden >= 2)
            continue;
        if (const int answers = answersOf(task); answers != 1)
            return "task " + std::to_string(i) + " has " + (answers == 0 ? "no answer" : "several answers");
    }
    return "";
}

} // namespace JXV::exercise::test
