/*
 * Builds exercises in a known state, so that tests can compare exact points and visibilities
 * instead of random ones. The path runs from a configured exercise through a hand-written task to
 * a frame the generator has painted. pointsOf then reads the points back as plain values.
 */
#pragma once

// Helpers of the ten-and-twenty frame tests: saving, frames in a known state and their points.

#include "TestSupport.h"

#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>

#include <Serialization/SerializationObjectManager.h>

#include <memory>
#include <vector>

namespace JXV::exercise::test {

using Config = TenTwentyFrameExerciseConfig;
using Scheme = TenTwentyFrameExerciseConfig::VisibilityScheme;
using Style = TenTwentyFrameExerciseConfig::PointColorStyle;
using PointData = generator::TenTwentyFrameDataStructures::PointData;
using Task = DataStructures::SingleExerciseResult;
using DataStructures::OperandValue;

constexpr ItemVisibility kShown = ItemVisibility::Always;
constexpr ItemVisibility kToFind = ItemVisibility::ResultOnlyWithUnderscore;

// Does not call initialize, so the caller either lays out the cells or hands the exercise to the
// generator's execute.
inline std::shared_ptr<TenTwentyFrameExercise> frameOf(int points, ArithmeticOperation operation = ArithmeticOperation::Addition,
                                                      Scheme scheme = Scheme::FindNumbers, Style style = Style::Grays)
{
    auto config = std::make_shared<Config>();
    config->setNumberOfPoints(points);
    config->setArithmeticOperation(operation);
    config->setVisibilityScheme(scheme);
    config->setPointColorStyle(style);
    return std::make_shared<TenTwentyFrameExercise>(config);
}

// The result c is taken as given and not computed from a and b, so the caller keeps the three
// consistent: 6 - 2 = 4 is a = 6, b = 2, c = 4.
inline Task taskOf(int a, OperandSign sign, int b, int c, ItemVisibility first = kShown,
                   ItemVisibility operand = kShown, ItemVisibility result = kShown)
{
    Task task;
    task.firstValue.value = a;
    task.firstValue.visibility = first;
    task.operand.value = OperandValue(b, sign);
    task.operand.visibility = operand;
    task.result.value = c;
    task.result.visibility = result;
    return task;
}

// A frame whose task is given and whose points and visibilities the generator's own steps made.
inline std::shared_ptr<TenTwentyFrameExercise> paintedFrame(const generator::TenTwentyFrameDrillforge& generator,
                                                           const Task& task, ArithmeticOperation operation,
                                                           Scheme scheme, Style style = Style::Grays, int points = 10)
{
    auto frame = frameOf(points, operation, scheme, style);
    frame->initialize();
    frame->setExerciseResult(task);
    // The points are derived from the task, so it must be in the cells by now. ComputeVisibility
    // comes last and replaces the visibilities the task brought with those of the scheme.
    generator.ApplyResultToPointData(*frame);
    generator.ComputeVisibility(*frame);
    return frame;
}

// Points start behind the four task cells, and each cell there must be a point cell, since a null
// from pointDataElement is not checked. A row of four cells or fewer gives an empty list.
inline std::vector<PointData> pointsOf(const ITenTwentyFrameExercise& frame)
{
    std::vector<PointData> points;
    for (std::size_t i = 4; i < frame.getElementCount(); ++i)
        points.push_back(frame.pointDataElement(i - 4)->value());
    return points;
}

} // namespace JXV::exercise::test
