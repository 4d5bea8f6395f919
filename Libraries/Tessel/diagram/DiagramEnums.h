// The chart's kinds, axes, grid lines, value label places and orientations, stored by name.
#pragma once

#include <Serialization/EnumNameTable.h>

namespace JXV::worksheet::model::diagram {

// Stored by name; a name outside a table reads as its first row.
enum class DiagramType
{
    // Horizontal bars: the values run along the x axis.
    BarChart = 0,
    // Vertical columns: the values run along the y axis.
    ColumnChart = 1,
    PieChart = 2,
};

enum class Axes
{
    None = 0,
    X = 1,
    Y = 2,
    XY = 3,
};

enum class GridLines
{
    None = 0,
    WithoutIntermediateStep = 1,
    WithIntermediateStep = 2,
};

enum class ValueLabelsPosition
{
    None = 0,
    Inside = 1,
    Outside = 2,
};

// How an axis runs and how a text is turned when drawn.
enum class Orientation
{
    // Along x; a text drawn unturned.
    Horizontal = 0,
    // Along y, values growing upwards; a text turned by -90 degrees.
    BottomToTop = 1,
    // Along y, values growing downwards; a text turned by +90 degrees.
    TopToBottom = 2,
};

JXV_SERIALIZATION_ENUM(DiagramType, {{DiagramType::BarChart, "BarChart"},
                                     {DiagramType::ColumnChart, "ColumnChart"},
                                     {DiagramType::PieChart, "PieChart"}})

JXV_SERIALIZATION_ENUM(Axes, {{Axes::None, "None"}, {Axes::X, "X"}, {Axes::Y, "Y"}, {Axes::XY, "XY"}})

JXV_SERIALIZATION_ENUM(GridLines, {{GridLines::None, "None"},
                                   {GridLines::WithoutIntermediateStep, "WithoutIntermediateStep"},
                                   {GridLines::WithIntermediateStep, "WithIntermediateStep"}})

JXV_SERIALIZATION_ENUM(ValueLabelsPosition, {{ValueLabelsPosition::None, "None"},
                                             {ValueLabelsPosition::Inside, "Inside"},
                                             {ValueLabelsPosition::Outside, "Outside"}})

} // namespace JXV::worksheet::model::diagram
