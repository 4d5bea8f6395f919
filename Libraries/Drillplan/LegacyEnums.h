// The enumerations of the older generator settings, numbered as their current counterparts.
#pragma once

// The enumerations of the older generator settings, numbered as their current counterparts so that
// conversions copy the number. Stored as plain 32-bit integers; any number read is kept.

#include <QtGlobal>

namespace JXV::drillforge::model {

// The operation an operand stands for; a number outside the table acts like None.
enum class OperandSign : qint32
{
    None = 0,
    Add = 1,
    Subtract = -1,
    Multiply = 2,
    Divide = -2
};

// A decimal level by its number; digit position 0, 1, 2 stands for 10, 100, 1000.
enum class DecadicOverrunLevel : qint32
{
    Ten = 10,
    Hundred = 100,
    Thousand = 1000
};

enum class DecadicOverrunStatus : qint32
{
    Random = 0,
    OnlyWithOverrun = 1,
    OnlyWithoutOverrun = 2
};

} // namespace JXV::drillforge::model
