// The names of the geoboard tasks, axes, directions, right-angle kinds and given sides.
#pragma once

// The names of the geoboard tasks, axes, directions, right-angle kinds and given sides. Each is
// stored by name; the first row is the fallback both ways (a value without a row writes the first
// name, a name without a row reads as the first value).

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise::geoboard {

enum class ExerciseType : std::int32_t
{
    CompleteMirrorImage = 0,
    FindMirrorAxis = 1,
    RotateShapes = 2,
    FindRightAngles = 3,
    FindParallels = 4,
    CalculateArea = 5,
    CalculatePerimeter = 6,
    CoordinateExercise = 7
};

JXV_SERIALIZATION_ENUM(ExerciseType, {{ExerciseType::CompleteMirrorImage, "CompleteMirrorImage"},
                                      {ExerciseType::FindMirrorAxis, "FindMirrorAxis"},
                                      {ExerciseType::RotateShapes, "RotateShapes"},
                                      {ExerciseType::FindRightAngles, "FindRightAngles"},
                                      {ExerciseType::FindParallels, "FindParallels"},
                                      {ExerciseType::CalculateArea, "CalculateArea"},
                                      {ExerciseType::CalculatePerimeter, "CalculatePerimeter"},
                                      {ExerciseType::CoordinateExercise, "CoordinateExercise"}})

// Which side of a computed-value task is given: the figure, or the value (the figure is drawn).
enum class VisibilityScheme : std::int32_t
{
    GeoboardVisible = 0,
    ComputedValueVisible = 1
};

JXV_SERIALIZATION_ENUM(VisibilityScheme, {{VisibilityScheme::GeoboardVisible, "GeoboardVisible"},
                                          {VisibilityScheme::ComputedValueVisible, "ComputedValueVisible"}})

// "Horizontal" and "Vertical" name the movement: a band mirrored about "Horizontal" moves sideways
// (about the board's vertical middle line).
enum class MirrorAxis : std::int32_t
{
    Horizontal = 0,
    Vertical = 1,
    DiagonalNWSE = 2,
    DiagonalNESW = 3,
    EndOfEnumeration = 4
};

JXV_SERIALIZATION_ENUM(MirrorAxis, {{MirrorAxis::Horizontal, "Horizontal"},
                                    {MirrorAxis::Vertical, "Vertical"},
                                    {MirrorAxis::DiagonalNWSE, "DiagonalNWSE"},
                                    {MirrorAxis::DiagonalNESW, "DiagonalNESW"},
                                    {MirrorAxis::EndOfEnumeration, "EndOfEnumeration"}})

enum class RotationDirection : std::int32_t
{
    Clockwise = 0,
    CounterClockwise = 1
};

JXV_SERIALIZATION_ENUM(RotationDirection, {{RotationDirection::Clockwise, "Clockwise"},
                                           {RotationDirection::CounterClockwise, "CounterClockwise"}})

// "AllRightAngles" asks for every right angle, "InnerRightAnglesOnly" for those opening inwards.
enum class RightAngleTypes : std::int32_t
{
    AllRightAngles = 0,
    InnerRightAnglesOnly = 1
};

JXV_SERIALIZATION_ENUM(RightAngleTypes, {{RightAngleTypes::AllRightAngles, "AllRightAngles"},
                                         {RightAngleTypes::InnerRightAnglesOnly, "InnerRightAnglesOnly"}})

} // namespace JXV::exercise::geoboard
