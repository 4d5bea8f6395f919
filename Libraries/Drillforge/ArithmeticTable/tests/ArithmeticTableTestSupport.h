/*
 * Builds configurations, tables and filled exercises for the tests, and checks whether a partly
 * hidden table can be worked out from its shown numbers. tableOf computes the cells row by row, Y
 * values down and X values across, and tableExercise puts such a table into an exercise with its
 * own copy of the configuration. pupilCanSolve reads an exercise back and fills in hidden numbers
 * until a pass adds nothing. The table code here shares the cell index row * number of X values +
 * column and takes Y as the first operand.
 */
#pragma once

// Shared helpers of the arithmetic table tests.

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>

#include "../../tests/TestSupport.h"

#include <Serialization/SerializationObjectManager.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::generator::test {

using exercise::ArithmeticOperation;
using exercise::ArithmeticTableExercise;
using exercise::ArithmeticTableExerciseConfig;
using exercise::DecadicOverrunStatus;
using Conflicts = ArithmeticTableExerciseConfig::Conflicts;

inline serialization::Json toJson(const serialization::ISerializationObject& object)
{
    return object.toJson(serialization::JsonPointer(), std::make_shared<serialization::SerializationObjectManager>());
}

// The settings as a failure shows them.
inline std::string describe(const ArithmeticTableExerciseConfig& config)
{
    return toJson(config).dump();
}

// An exercise on its own configuration holding the given table, everything shown.
inline std::shared_ptr<ArithmeticTableExercise> tableExercise(const ArithmeticTableExerciseConfig& config,
                                                              const ArithmeticTableValues& table)
{
    // The configuration is copied, so a test can go on changing its own without touching this
    // exercise. The zeros are set ahead of the values, so the given table is what remains.
    auto exercise = std::make_shared<ArithmeticTableExercise>(std::make_shared<ArithmeticTableExerciseConfig>(config));
    exercise->initializeZeros();
    exercise->setNumberValuesX(table.valuesX);
    exercise->setNumberValuesY(table.valuesY);
    exercise->setNumberValuesInner(table.valuesInner);
    return exercise;
}

inline ArithmeticTableExerciseConfig sizedConfig(ArithmeticOperation operation, std::uint64_t nx, std::uint64_t ny)
{
    ArithmeticTableExerciseConfig config;
    // Only the operation and the counts are set; number space, formulas, overrun statuses and row
    // flags stay at their defaults until a test changes them.
    config.setArithmeticOperation(operation);
    config.setNumValuesX(nx);
    config.setNumValuesY(ny);
    return config;
}

// The table of the operation over the headers (division cells 0 where the quotient is not whole or
// above 10).
inline ArithmeticTableValues tableOf(ArithmeticOperation operation, const std::vector<int>& xs, const std::vector<int>& ys)
{
    // With xs {1, 2, 3} and ys {4, 5, 6}, index 4 is row 1, column 1, and an addition puts 5 + 2 =
    // 7 there.
    ArithmeticTableValues table{xs, ys, std::vector<int>(xs.size() * ys.size(), 0)};
    for (std::size_t r = 0; r < ys.size(); ++r) {
        for (std::size_t c = 0; c < xs.size(); ++c) {
            const int x = xs[c];
            const int y = ys[r];
            int v = 0;
            switch (operation) {
            case ArithmeticOperation::Addition:
                v = y + x;
                break;
            case ArithmeticOperation::Subtraction:
                v = y - x;
                break;
            case ArithmeticOperation::Multiplication:
                v = y * x;
                break;
            default:
                // The test for 0 has to come first, because y % 0 is undefined. 12 / 3 gives 4,
                // while 7 / 2 leaves a remainder and 22 / 2 = 11 is too large, so both of these
                // give 0.
                v = x != 0 && y % x == 0 && y / x <= 10 ? y / x : 0;
                break;
            }
            table.valuesInner[r * xs.size() + c] = v;
        }
    }
    return table;
}

// Works the hidden numbers out of the shown ones as a pupil would; true when every number that has
// a result follows and equals the table's.
inline bool pupilCanSolve(const exercise::IArithmeticTableExercise& exercise)
{
    const auto& config = *exercise.actualConfig();
    const ArithmeticOperation operation = config.arithmeticOperation();
    const std::size_t nx = config.numValuesX();
    const std::size_t ny = config.numValuesY();
    const std::vector<int> xs = exercise.allValuesX();
    const std::vector<int> ys = exercise.allValuesY();
    const std::vector<int> inner = exercise.allValuesInner();
    const auto missing = config.missingResultIndices();
    const std::vector<bool> hiddenX = exercise.isSolutionX();
    const std::vector<bool> hiddenY = exercise.isSolutionY();
    const std::vector<bool> hiddenInner = exercise.isSolutionInner();
    // A missing result has no number to find, so such a cell is neither used as a clue nor
    // compared at the end.
    const auto isMissing = [&](std::size_t c) { return std::find(missing.begin(), missing.end(), c) != missing.end(); };

    // An empty optional means not known yet, which keeps an unknown number apart from a known 0.
    std::vector<std::optional<int>> x(nx), y(ny), v(nx * ny);
    for (std::size_t i = 0; i < nx; ++i)
        if (!hiddenX[i])
            x[i] = xs[i];
    for (std::size_t j = 0; j < ny; ++j)
        if (!hiddenY[j])
            y[j] = ys[j];
    for (std::size_t c = 0; c < nx * ny; ++c)
        if (!hiddenInner[c])
            v[c] = inner[c];

    const auto result = [&](int a, int b) -> std::optional<int> { // a: Y value, b: X value
        switch (operation) {
        case ArithmeticOperation::Addition: return a + b;
        case ArithmeticOperation::Subtraction: return a - b;
        case ArithmeticOperation::Multiplication: return a * b;
        default: return b != 0 && a % b == 0 && a / b <= 10 ? std::optional<int>(a / b) : std::nullopt;
        }
    };
    bool changed = true;
    // A number found late in a pass can unlock a cell visited earlier, so passes repeat until one
    // adds nothing. Each repeat needs a newly filled entry and filled entries stay filled, so the
    // loop ends.
    while (changed) {
        changed = false;
        for (std::size_t j = 0; j < ny; ++j) {
            for (std::size_t i = 0; i < nx; ++i) {
                const std::size_t c = j * nx + i;
                if (isMissing(c))
                    continue;
                // A cell helps only when exactly one of its three numbers is unknown; the three
                // branches cover the three choices of that number.
                if (x[i] && y[j] && !v[c]) {
                    v[c] = result(*y[j], *x[i]);
                    changed = changed || v[c].has_value();
                } else if (v[c] && y[j] && !x[i]) {
                    // The X value that gives this result with this Y value, when only one does.
                    if (operation == ArithmeticOperation::Addition) x[i] = *v[c] - *y[j];
                    else if (operation == ArithmeticOperation::Subtraction) x[i] = *y[j] - *v[c];
                    else if (operation == ArithmeticOperation::Multiplication && *y[j] != 0 && *v[c] % *y[j] == 0) x[i] = *v[c] / *y[j];
                    else if (operation == ArithmeticOperation::Division && *v[c] != 0 && *y[j] % *v[c] == 0) x[i] = *y[j] / *v[c];
                    // The X value can still be empty here: 0 * x = 0 fits every x, and a quotient
                    // of 0 names no divisor. Such a cell then counts as no progress.
                    changed = changed || x[i].has_value();
                } else if (v[c] && x[i] && !y[j]) {
                    // Y is the first operand, so the inverse operation restores it: 13 - 8 = 5
                    // gives 5 + 8 = 13, and 12 / 3 = 4 gives 4 * 3 = 12.
                    if (operation == ArithmeticOperation::Addition) y[j] = *v[c] - *x[i];
                    else if (operation == ArithmeticOperation::Subtraction) y[j] = *v[c] + *x[i];
                    else if (operation == ArithmeticOperation::Multiplication && *x[i] != 0 && *v[c] % *x[i] == 0) y[j] = *v[c] / *x[i];
                    else if (operation == ArithmeticOperation::Division) y[j] = *v[c] * *x[i];
                    changed = changed || y[j].has_value();
                }
            }
        }
    }
    // An empty optional is unequal to every int, so a number left unsolved fails in the same way
    // as a wrong one.
    for (std::size_t i = 0; i < nx; ++i)
        if (x[i] != xs[i])
            return false;
    for (std::size_t j = 0; j < ny; ++j)
        if (y[j] != ys[j])
            return false;
    for (std::size_t c = 0; c < nx * ny; ++c)
        if (!isMissing(c) && v[c] != inner[c])
            return false;
    return true;
}

} // namespace JXV::generator::test
