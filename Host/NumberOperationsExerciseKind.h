// The number-operation sets of the -exercise job, one task a line.
#pragma once

#include <Host/ExerciseJob.h>

#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>

#include <Exercise/Element.h>

#include <string>

namespace JXV::Host {

// Number-operation sets, printed one task a line ("13 + 6 = ?", "17 : 5 = 3 R ?"); -columns and
// -blocks set the layout.
inline ExerciseKind numberOperationsExerciseKind()
{
    // Each option is paired with the name of the configuration field it sets. Only the text output
    // is replaced below.
    ExerciseKind kind =
        plainExerciseKind<generator::NumberOperationsDrillforge, exercise::NumberOperationsExerciseConfig>(
            "NumberOperations", {{"-columns", "numColumns"}, {"-blocks", "numBlocksPerColumn"}});
    kind.figure = [](const exercise::IExercise& set) {
        std::string text;
        for (std::size_t i = 0; i < set.getElementCount(); ++i) {
            if (i > 0)
                text += '\n';
            // An element of the set is normally an exercise itself, holding operand, sign, operand
            // and result in that order. Anything else, or a task with fewer than four elements, is
            // printed as a single cell.
            const auto task = std::dynamic_pointer_cast<const exercise::IExercise>(set.element(i));
            if (!task || task->getElementCount() < 4) {
                text += exerciseCellText(set.element(i));
                continue;
            }
            const auto sign = std::dynamic_pointer_cast<const exercise::Element<exercise::OperandSign>>(task->element(1));
            // The 0 is a mere filler: only the sign's text is wanted. Without a sign element the
            // symbol stays empty and "_" is printed.
            const std::string symbol =
                sign ? exercise::DataStructures::OperandValue(0, sign->value()).operandAsString() : std::string();
            text += exerciseCellText(task->element(0)) + " " + (symbol.empty() ? "_" : symbol) + " " +
                    exerciseCellText(task->element(2)) + " = " + exerciseCellText(task->element(3));
            // A fifth element is the remainder: 17, sign, 5, 3, ? becomes "17 : 5 = 3 R ?".
            if (task->getElementCount() > 4)
                text += " R " + exerciseCellText(task->element(4));
        }
        return text;
    };
    return kind;
}

} // namespace JXV::Host
