#pragma once

// Shared helpers of the arithmetic table tests.

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>

#include "../../tests/TestSupport.h"

#include <Serialization/SerializationObjectManager.h>

#include <memory>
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

// An exercise on its own configuration holding the given table, everything shown.
inline std::shared_ptr<ArithmeticTableExercise> tableExercise(const ArithmeticTableExerciseConfig& config,
                                                              const ArithmeticTableValues& table)
{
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
    config.setArithmeticOperation(operation);
    config.setNumValuesX(nx);
    config.setNumValuesY(ny);
    return config;
}

// The table of the operation over the headers (division cells 0 where the quotient is not whole or
// above 10).
inline ArithmeticTableValues tableOf(ArithmeticOperation operation, const std::vector<int>& xs, const std::vector<int>& ys)
{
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
                v = x != 0 && y % x == 0 && y / x <= 10 ? y / x : 0;
                break;
            }
            table.valuesInner[r * xs.size() + c] = v;
        }
    }
    return table;
}

} // namespace JXV::generator::test
