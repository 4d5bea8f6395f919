/*
 * Keeps an arrow image as one flat list of cells: n numbers, then n - 1 upper operands and, with
 * both directions, n - 1 lower ones. The accessors check an index against the configuration, turn
 * it into a list position and cast the cell found there. Count and directions thus define the
 * layout, so initializeZeros must run again after either changes. Copies made by clone share
 * neither cells nor configuration with the original.
 */
#include <Drillforge/ArrowImage/impl/ArrowImageExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>

namespace JXV::exercise {

// Registers the class by name during static initialisation, so no other code has to call for it.
static const serialization::SerializationFactoryRegistrator<ArrowImageExercise>
    ArrowImageExerciseSerializationFactoryRegistrator("ArrowImageExercise");

using DataStructures::OperandValue;
using DataStructures::OpValueVisPair;

ArrowImageExercise::ArrowImageExercise() = default;

ArrowImageExercise::ArrowImageExercise(std::shared_ptr<ArrowImageExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

ArrowImageExercise::~ArrowImageExercise() = default;

const ArrowImageExerciseConfig& ArrowImageExercise::checkedConfig() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "ArrowImageExercise has no configuration");
    return *config;
}

// An index out of range throws, while a cell of another type gives nullptr, which the caller has
// to check.
const Element<int>* ArrowImageExercise::numberElement(std::size_t index) const
{
    const std::int64_t n = checkedConfig().numValues();
    // A count below 1 is caught first, since a negative one cast to unsigned would let nearly any
    // index pass.
    if (n <= 0 || index >= static_cast<std::uint64_t>(n))
        JXV_THROW(BaseException, "Number index out of range");
    return dynamic_cast<const Element<int>*>(element(index).get());
}

Element<int>* ArrowImageExercise::numberElement(std::size_t index)
{
    return const_cast<Element<int>*>(std::as_const(*this).numberElement(index));
}

// The operands follow the n numbers: with 4 numbers, operand 2 lies at position 6, and index 3
// throws.
std::size_t ArrowImageExercise::upperPosition(std::size_t index) const
{
    const std::int64_t n = checkedConfig().numValues();
    if (n - 1 <= 0 || index >= static_cast<std::uint64_t>(n - 1))
        JXV_THROW(BaseException, "Operand index out of range");
    return static_cast<std::size_t>(n) + index;
}

// One upper row further on: with 4 numbers, lower operand 2 lies at 6 + 4 - 1 = 9, the last of 10
// cells. The index is checked before the directions.
std::size_t ArrowImageExercise::lowerPosition(std::size_t index) const
{
    const std::size_t upper = upperPosition(index);
    if (!checkedConfig().bothDirections())
        JXV_THROW(BaseException, "ArrowImageExercise configured without lower operands (bothDirections = false)");
    return upper + static_cast<std::size_t>(checkedConfig().numValues()) - 1;
}

const ArrowImageExercise::OperandCell& ArrowImageExercise::operandCell(std::size_t position) const
{
    const auto* cell = dynamic_cast<const OperandCell*>(element(position).get());
    if (!cell)
        JXV_THROW(BaseException, "ArrowImageExercise: cell " + std::to_string(position) + " is no operand cell");
    return *cell;
}

ArrowImageExercise::OperandCell& ArrowImageExercise::operandCell(std::size_t position)
{
    return const_cast<OperandCell&>(std::as_const(*this).operandCell(position));
}

OpValueVisPair ArrowImageExercise::operandAt(std::size_t position) const
{
    const OperandCell& cell = operandCell(position);
    OpValueVisPair pair;
    pair.value = cell.value();
    pair.visibility = cell.isFixedValue() ? ItemVisibility::Always : ItemVisibility::ResultOnly;
    return pair;
}

// The marks used here cover two states, so any other visibility throws instead of being stored as
// one of them.
void ArrowImageExercise::setVisibility(OperandCell& cell, ItemVisibility visibility)
{
    switch (visibility) {
    case ItemVisibility::ResultOnly:
        cell.markAsSolution();
        return;
    case ItemVisibility::Always:
        cell.markAsFixedValue();
        return;
    default:
        JXV_THROW(BaseException, "ArrowImageExercise: unsupported item visibility");
    }
}

OpValueVisPair ArrowImageExercise::upperOperand(std::size_t index) const
{
    return operandAt(upperPosition(index));
}

void ArrowImageExercise::setUpperOperand(std::size_t index, const OpValueVisPair& pair)
{
    OperandCell& cell = operandCell(upperPosition(index));
    cell.setValue(pair.value);
    setVisibility(cell, pair.visibility);
}

void ArrowImageExercise::setUpperOperandValue(std::size_t index, const OperandValue& value)
{
    operandCell(upperPosition(index)).setValue(value);
}

void ArrowImageExercise::setUpperOperandVisibility(std::size_t index, ItemVisibility visibility)
{
    setVisibility(operandCell(upperPosition(index)), visibility);
}

OpValueVisPair ArrowImageExercise::lowerOperand(std::size_t index) const
{
    return operandAt(lowerPosition(index));
}

void ArrowImageExercise::setLowerOperandValue(std::size_t index, const OperandValue& value)
{
    operandCell(lowerPosition(index)).setValue(value);
}

void ArrowImageExercise::setLowerOperandVisibility(std::size_t index, ItemVisibility visibility)
{
    setVisibility(operandCell(lowerPosition(index)), visibility);
}

void ArrowImageExercise::setLowerOperand(std::size_t index, const OpValueVisPair& pair)
{
    OperandCell& cell = operandCell(lowerPosition(index));
    cell.setValue(pair.value);
    setVisibility(cell, pair.visibility);
}

bool ArrowImageExercise::operator==(const IArrowImageExercise& other) const
{
    // The qualified name picks the base's comparison; a plain == on these operands would call this
    // operator again without end.
    return AbstractSerializationPropContainer::operator==(other);
}

// Replaces the cells with a layout of zeros; a count below 1 gives an empty list. setElements
// comes last, so a refused count leaves the old cells in place.
void ArrowImageExercise::initializeZeros()
{
    const ArrowImageExerciseConfig& config = checkedConfig();
    const int n = config.numValues();
    if (n > kMaxLayoutNumbers)
        JXV_THROW(BaseException, "ArrowImageExercise: " + std::to_string(n) + " numbers are too many for a layout");
    Elements cells;
    if (n >= 1) {
        const int operandRows = config.bothDirections() ? 2 : 1;
        // Five numbers with both directions take 5 + 2 * 4 = 13 cells.
        cells.reserve(static_cast<std::size_t>(n + operandRows * (n - 1)));
        for (int i = 0; i < n; ++i)
            cells.push_back(std::make_shared<Element<int>>(0));
        for (int i = 0; i < operandRows * (n - 1); ++i)
            cells.push_back(std::make_shared<OperandCell>(OperandValue(0, OperandSign::Add)));
    }
    setElements(cells);
}

// Makes new cells from the old ones, as the list holds pointers and copying those would tie both
// images together. Needs the complete layout for the configured count.
std::shared_ptr<IArrowImageExercise> ArrowImageExercise::clone() const
{
    const ArrowImageExerciseConfig& config = checkedConfig();
    const int n = config.numValues();
    auto copy = std::make_shared<ArrowImageExercise>(std::make_shared<ArrowImageExerciseConfig>(config));
    Elements cells;
    for (int i = 0; i < n; ++i) {
        const Element<int>* number = numberElement(static_cast<std::size_t>(i));
        if (!number)
            JXV_THROW(BaseException, "ArrowImageExercise: cell " + std::to_string(i) + " is no number cell");
        cells.push_back(std::make_shared<Element<int>>(*number));
    }
    if (n > 1) {
        // Position n + j runs straight through both operand rows, so no separate handling of upper
        // and lower is needed.
        const int operandCells = (config.bothDirections() ? 2 : 1) * (n - 1);
        for (int j = 0; j < operandCells; ++j)
            cells.push_back(std::make_shared<OperandCell>(operandCell(static_cast<std::size_t>(n + j))));
    }
    copy->setElements(cells);
    return copy;
}

} // namespace JXV::exercise
