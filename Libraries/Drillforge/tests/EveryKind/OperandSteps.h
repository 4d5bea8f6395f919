#pragma once

// Figures of numbers joined by operands (a number, an operand applied to it, the number it gives),
// worked out as a pupil would: a step with two known parts gives its third when only one value
// fits. Two operands fit where 0 · 7 = 0 or 5 · 1 = 5 : 1, so such a step stays open.

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/ItemVisibility.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/OperandValue.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace JXV::generator::test::everykind {

struct OperandCell
{
    exercise::DataStructures::OperandValue value;
    bool given = false;
    // The sign stays shown while the number is to be found.
    bool signGiven = false;
    // An arrow back takes the opposite signs of the operation's.
    bool inverted = false;
};

// An operand cell as shown: given, or to be found with or without its sign.
inline OperandCell operandCellOf(const exercise::DataStructures::OpValueVisPair& pair, bool inverted = false)
{
    return OperandCell{pair.value, pair.visibility == exercise::ItemVisibility::Always,
                       pair.visibility == exercise::ItemVisibility::OpSignAlways, inverted};
}

// Operand `operand` leads from number `from` to number `to`.
struct OperandStep
{
    std::size_t from;
    std::size_t operand;
    std::size_t to;
};

// The signs an operand to be found may take under the operation the teacher chose.
inline std::vector<exercise::OperandSign> signsOf(exercise::ArithmeticOperation operation)
{
    using exercise::ArithmeticOperation;
    using exercise::OperandSign;
    switch (operation) {
    case ArithmeticOperation::Addition: return {OperandSign::Add};
    case ArithmeticOperation::Subtraction: return {OperandSign::Subtract};
    case ArithmeticOperation::AdditionAndSubtraction: return {OperandSign::Add, OperandSign::Subtract};
    case ArithmeticOperation::Multiplication: return {OperandSign::Multiply};
    case ArithmeticOperation::Division: return {OperandSign::Divide};
    case ArithmeticOperation::MultiplicationAndDivision: return {OperandSign::Multiply, OperandSign::Divide};
    default: return {OperandSign::Add, OperandSign::Subtract, OperandSign::Multiply, OperandSign::Divide};
    }
}

class OperandStepSolver
{
public:
    OperandStepSolver(std::vector<std::optional<std::int64_t>> numbers, std::vector<OperandCell> operands,
                      std::vector<OperandStep> steps, exercise::ArithmeticOperation operation)
        : m_numbers(std::move(numbers)), m_operands(std::move(operands)), m_steps(std::move(steps)),
          m_signs(signsOf(operation))
    {
        for (const OperandCell& cell : m_operands)
            m_known.push_back(cell.given ? std::optional(cell.value) : std::nullopt);
    }

    // Why some number or operand has no single answer; "" when each follows. actual holds the
    // numbers the figure stores.
    std::string ambiguity(const std::vector<std::int64_t>& actual)
    {
        for (bool changed = true; changed;) {
            changed = false;
            for (const OperandStep& step : m_steps)
                changed = solveStep(step) || changed;
        }
        for (std::size_t i = 0; i < m_numbers.size(); ++i) {
            if (!m_numbers[i])
                return "number " + std::to_string(i) + " has no single answer";
            if (*m_numbers[i] != actual[i])
                return "number " + std::to_string(i) + " works out as " + std::to_string(*m_numbers[i]);
        }
        for (std::size_t i = 0; i < m_known.size(); ++i) {
            if (!m_known[i])
                return "operand " + std::to_string(i) + " has no single answer";
            if (!(*m_known[i] == m_operands[i].value))
                return "operand " + std::to_string(i) + " works out as " + m_known[i]->toString();
        }
        return "";
    }

private:
    using Operand = exercise::DataStructures::OperandValue;
    using Sign = exercise::OperandSign;

    static std::optional<std::int64_t> applied(std::int64_t value, const Operand& operand)
    {
        const std::int64_t by = operand.absoluteValue;
        switch (operand.sign) {
        case Sign::Add: return value + by;
        case Sign::Subtract: return value - by;
        case Sign::Multiply: return value * by;
        case Sign::Divide: return by != 0 && value % by == 0 ? std::optional(value / by) : std::nullopt;
        default: return std::nullopt;
        }
    }

    // The number the operand was applied to, when one number gives to.
    static std::optional<std::int64_t> undone(std::int64_t to, const Operand& operand)
    {
        const std::int64_t by = operand.absoluteValue;
        switch (operand.sign) {
        case Sign::Add: return to - by;
        case Sign::Subtract: return to + by;
        case Sign::Multiply: return by != 0 && to % by == 0 ? std::optional(to / by) : std::nullopt;
        case Sign::Divide: return to * by;
        default: return std::nullopt;
        }
    }

    static Sign opposite(Sign sign)
    {
        exercise::DataStructures::OperandValue operand(1, sign);
        operand.invertSign();
        return operand.sign;
    }

    // The operands of one sign leading from a to b: none, one, or (counted as two) many.
    static void collect(Sign sign, std::int64_t a, std::int64_t b, std::vector<Operand>& fits)
    {
        const auto add = [&fits, sign](std::int64_t by) {
            if (by > 0)
                fits.emplace_back(static_cast<int>(by), sign);
        };
        switch (sign) {
        case Sign::Add: add(b - a); break;
        case Sign::Subtract: add(a - b); break;
        case Sign::Multiply:
            if (a == 0 && b == 0)
                fits.insert(fits.end(), {Operand(1, sign), Operand(2, sign)});
            else if (a != 0 && b % a == 0)
                add(b / a);
            break;
        case Sign::Divide:
            if (a == 0 && b == 0)
                fits.insert(fits.end(), {Operand(1, sign), Operand(2, sign)});
            else if (b != 0 && a % b == 0)
                add(a / b);
            break;
        default: break;
        }
    }

    bool solveStep(const OperandStep& step)
    {
        std::optional<std::int64_t>& from = m_numbers[step.from];
        std::optional<std::int64_t>& to = m_numbers[step.to];
        std::optional<Operand>& operand = m_known[step.operand];
        if (operand && from && !to) {
            to = applied(*from, *operand);
            return to.has_value();
        }
        if (operand && to && !from) {
            from = undone(*to, *operand);
            return from.has_value();
        }
        if (!operand && from && to) {
            std::vector<Operand> fits;
            const OperandCell& cell = m_operands[step.operand];
            for (const Sign sign : cell.signGiven ? std::vector<Sign>{cell.value.sign} : m_signs)
                collect(cell.inverted && !cell.signGiven ? opposite(sign) : sign, *from, *to, fits);
            if (fits.size() == 1)
                operand = fits.front();
            return operand.has_value();
        }
        return false;
    }

    std::vector<std::optional<std::int64_t>> m_numbers;
    std::vector<OperandCell> m_operands;
    std::vector<std::optional<Operand>> m_known;
    std::vector<OperandStep> m_steps;
    std::vector<Sign> m_signs;
};

} // namespace JXV::generator::test::everykind
