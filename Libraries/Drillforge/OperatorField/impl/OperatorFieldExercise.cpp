/*
 * Stores an operator field as one flat list of typed cells and translates numbers, operands and
 * the centre operand into positions in it. The configuration's operation chooses between two
 * layouts at every operand access, so after a change of operation or centre flag the cells must be
 * rebuilt with initializeZeros before they are used. The accessors check index and configuration
 * first and the cell's type last, and report a mismatch by throwing. A cell knows only fixed value
 * or solution; the visibilities of the interface are mapped onto these two marks.
 */
#include <Drillforge/OperatorField/OperatorFieldExercise.h>

#include <Exercise/Element.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>
#include <vector>

namespace JXV::exercise {

using DataStructures::NumberValueVisPair;
using DataStructures::OperandValue;
using DataStructures::OpValueVisPair;

namespace {

constexpr std::size_t kNumberCount = 4;
constexpr std::size_t kOperandCount = 4;
// The position after four numbers and four single operand cells: 4 + 4 = 8.
constexpr std::size_t kCenterIndex = 8;

const char* const kUnsupportedVisibility = "OperatorFieldExercise: unsupported item visibility";

bool isSignLayout(const OperatorFieldExerciseConfig& config)
{
    return config.arithmeticOperation() == ArithmeticOperation::AddSubMulDiv;
}

// The type check alone would not catch a wrong index: with separate signs, cell 5 is an int too,
// and number 5 would reach the absolute value of operand 0.
void checkNumberIndex(std::size_t index)
{
    if (index >= kNumberCount)
        JXV_THROW(BaseException, "Number index out of range");
}

// In the operand layout, operand 4 would land on cell 4 + 4 = 8, the centre operand, which has the
// same type and would pass unnoticed.
void checkOperandIndex(std::size_t index)
{
    if (index >= kOperandCount)
        JXV_THROW(BaseException, "Operand index out of range");
}

// The cell at index as a cell of value type T; a cell of another type throws.
template <class T, class Exercise>
auto typedCell(Exercise& exercise, std::size_t index)
{
    // The constness of the exercise carries over to the cell, so const methods get read-only
    // cells. A null cell fails the cast as well and ends in the same exception.
    auto cell = std::dynamic_pointer_cast<std::conditional_t<std::is_const_v<Exercise>, const Element<T>, Element<T>>>(
        exercise.element(index));
    if (!cell)
        JXV_THROW(BaseException, "OperatorFieldExercise: cell " + std::to_string(index) + " is not a " +
                                     Element<T>::s_objectTypeID + " cell");
    return cell;
}

// The second argument is what a cell that is not given reads as; operands with a separate sign
// cell pass OpSignAlways.
ItemVisibility visibilityOf(bool given, ItemVisibility hidden = ItemVisibility::ResultOnly)
{
    return given ? ItemVisibility::Always : hidden;
}

// Given (0) or to be found (1); anything else throws and changes nothing.
template <class T>
void mark(Element<T>& cell, ItemVisibility visibility)
{
    // A single cell cannot show its sign alone, so OpSignAlways ends in the exception here;
    // setOperandVisibility handles it for the layout with sign cells.
    if (visibility == ItemVisibility::ResultOnly)
        cell.markAsSolution();
    else if (visibility == ItemVisibility::Always)
        cell.markAsFixedValue();
    else
        JXV_THROW(BaseException, kUnsupportedVisibility);
}

} // namespace

OperatorFieldExerciseConfig::OperatorFieldExerciseConfig() = default;

// Starts from the default constructor so that each property is bound to this object's own field,
// and only then takes over the values. Copying the members one by one would carry over the other
// object's bindings.
OperatorFieldExerciseConfig::OperatorFieldExerciseConfig(const OperatorFieldExerciseConfig& other) : OperatorFieldExerciseConfig()
{
    *this = other;
}

OperatorFieldExerciseConfig& OperatorFieldExerciseConfig::operator=(const OperatorFieldExerciseConfig& other)
{
    return assignProperties(other);
}

OperatorFieldExerciseConfig::~OperatorFieldExerciseConfig() = default;

OperatorFieldExercise::OperatorFieldExercise() = default;

OperatorFieldExercise::OperatorFieldExercise(std::shared_ptr<OperatorFieldExerciseConfig> config)
    : Base(std::move(config))
{
}

OperatorFieldExercise::~OperatorFieldExercise() = default;

// The exercise goes on owning the configuration, so the reference stays valid after the local
// pointer is gone, until the configuration is replaced.
const OperatorFieldExerciseConfig& OperatorFieldExercise::checkedConfig() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "OperatorFieldExercise has no configuration");
    return *config;
}

bool OperatorFieldExercise::hasSignLayout() const
{
    return isSignLayout(checkedConfig());
}

// Every access to the centre operand goes through here, so reading or writing it on a field
// without one throws and never reaches another cell.
std::size_t OperatorFieldExercise::checkedCenterIndex() const
{
    const OperatorFieldExerciseConfig& config = checkedConfig();
    if (!config.centerOperandEnabled())
        JXV_THROW(BaseException, "OperatorFieldExercise configured without center operand");
    // Index 8 holds a sign in that layout: a centre operand cannot be addressed there.
    if (isSignLayout(config))
        JXV_THROW(BaseException, "OperatorFieldExercise: no center operand with separate sign cells");
    return kCenterIndex;
}

// A deep copy: new cells with the old values and marks, and a configuration of its own, so changes
// to the copy never reach this exercise. A cell that is missing or of the wrong type makes the
// copy fail.
std::shared_ptr<IOperatorFieldExercise> OperatorFieldExercise::clone() const
{
    const OperatorFieldExerciseConfig& config = checkedConfig();
    const bool signLayout = isSignLayout(config);
    // Asked before any cell is copied, so that a centre flag combined with separate sign cells
    // throws at once. The 0 is a placeholder that is not used without a centre.
    const std::size_t center = config.centerOperandEnabled() ? checkedCenterIndex() : 0;

    Elements cells;
    // The order of the push_back calls is the layout: a cell's position in the list is the index
    // by which the accessors find it.
    for (std::size_t i = 0; i < kNumberCount; ++i)
        cells.push_back(std::make_shared<Element<int>>(*typedCell<int>(*this, i)));
    for (std::size_t i = 0; i < kOperandCount; ++i) {
        if (signLayout) {
            // Operand i takes two cells, the sign at 4 + 2i and the absolute value at 5 + 2i;
            // operand 2 therefore lies at 8 and 9.
            cells.push_back(std::make_shared<Element<OperandSign>>(*typedCell<OperandSign>(*this, 4 + 2 * i)));
            cells.push_back(std::make_shared<Element<int>>(*typedCell<int>(*this, 5 + 2 * i)));
        } else {
            cells.push_back(std::make_shared<Element<OperandValue>>(*typedCell<OperandValue>(*this, 4 + i)));
        }
    }
    if (config.centerOperandEnabled())
        cells.push_back(std::make_shared<Element<OperandValue>>(*typedCell<OperandValue>(*this, center)));

    auto copy = std::make_shared<OperatorFieldExercise>(std::make_shared<OperatorFieldExerciseConfig>(config));
    copy->setElements(cells);
    return copy;
}

NumberValueVisPair OperatorFieldExercise::number(std::size_t index) const
{
    checkNumberIndex(index);
    const auto cell = typedCell<int>(*this, index);
    NumberValueVisPair pair;
    pair.value = cell->value();
    pair.visibility = visibilityOf(cell->isFixedValue());
    return pair;
}

// The value is stored before the visibility is checked, so an unsupported visibility throws with
// the new value already in place.
void OperatorFieldExercise::setNumber(std::size_t index, const NumberValueVisPair& pair)
{
    setNumberValue(index, pair.value);
    setNumberVisibility(index, pair.visibility);
}

void OperatorFieldExercise::setNumberValue(std::size_t index, int value)
{
    checkNumberIndex(index);
    typedCell<int>(*this, index)->setValue(value);
}

void OperatorFieldExercise::setNumberVisibility(std::size_t index, ItemVisibility visibility)
{
    checkNumberIndex(index);
    mark(*typedCell<int>(*this, index), visibility);
}

// Both layouts give the same kind of pair, so the generator need not know how an operand is
// stored.
OpValueVisPair OperatorFieldExercise::operand(std::size_t index) const
{
    checkOperandIndex(index);
    OpValueVisPair pair;
    if (hasSignLayout()) {
        const auto sign = typedCell<OperandSign>(*this, 4 + 2 * index);
        const auto value = typedCell<int>(*this, 5 + 2 * index);
        pair.value = OperandValue(value->value(), sign->value());
        // The absolute value's cell alone decides. If it is hidden the sign is still shown, hence
        // OpSignAlways and not ResultOnly.
        pair.visibility = visibilityOf(value->isFixedValue(), ItemVisibility::OpSignAlways);
    } else {
        const auto cell = typedCell<OperandValue>(*this, 4 + index);
        pair.value = cell->value();
        pair.visibility = visibilityOf(cell->isFixedValue());
    }
    return pair;
}

void OperatorFieldExercise::setOperand(std::size_t index, const OpValueVisPair& pair)
{
    setOperandValue(index, pair.value);
    setOperandVisibility(index, pair.visibility);
}

// Visibility is left as it is; with separate signs both cells are looked up and checked before
// either is written.
void OperatorFieldExercise::setOperandValue(std::size_t index, const OperandValue& value)
{
    checkOperandIndex(index);
    if (hasSignLayout()) {
        const auto sign = typedCell<OperandSign>(*this, 4 + 2 * index);
        const auto absolute = typedCell<int>(*this, 5 + 2 * index);
        sign->setValue(value.sign);
        absolute->setValue(value.absoluteValue);
    } else {
        typedCell<OperandValue>(*this, 4 + index)->setValue(value);
    }
}

// With separate sign cells, ResultOnly and OpSignAlways have the same effect and both read back as
// OpSignAlways. In the operand layout only Always and ResultOnly are accepted.
void OperatorFieldExercise::setOperandVisibility(std::size_t index, ItemVisibility visibility)
{
    checkOperandIndex(index);
    if (!hasSignLayout()) {
        mark(*typedCell<OperandValue>(*this, 4 + index), visibility);
        return;
    }
    const auto sign = typedCell<OperandSign>(*this, 4 + 2 * index);
    const auto absolute = typedCell<int>(*this, 5 + 2 * index);
    if (visibility == ItemVisibility::Always) {
        sign->markAsFixedValue();
        absolute->markAsFixedValue();
    } else if (visibility == ItemVisibility::ResultOnly || visibility == ItemVisibility::OpSignAlways) {
        // The sign stays given even for a hidden operand; only the absolute value is left to be
        // found.
        sign->markAsFixedValue();
        absolute->markAsSolution();
    } else {
        JXV_THROW(BaseException, kUnsupportedVisibility);
    }
}

OpValueVisPair OperatorFieldExercise::centerOperand() const
{
    const auto cell = typedCell<OperandValue>(*this, checkedCenterIndex());
    OpValueVisPair pair;
    pair.value = cell->value();
    pair.visibility = visibilityOf(cell->isFixedValue());
    return pair;
}

// As with setNumber, the value is already stored when an unsupported visibility throws.
void OperatorFieldExercise::setCenterOperand(const OpValueVisPair& pair)
{
    setCenterOperandValue(pair.value);
    setCenterOperandVisibility(pair.visibility);
}

void OperatorFieldExercise::setCenterOperandValue(const OperandValue& value)
{
    typedCell<OperandValue>(*this, checkedCenterIndex())->setValue(value);
}

void OperatorFieldExercise::setCenterOperandVisibility(ItemVisibility visibility)
{
    mark(*typedCell<OperandValue>(*this, checkedCenterIndex()), visibility);
}

// Replaces the whole list, so earlier values and marks are lost. The zero operands are
// placeholders that validateValues rejects, so a field is valid only after values have been drawn.
void OperatorFieldExercise::initializeZeros()
{
    const OperatorFieldExerciseConfig& config = checkedConfig();
    // Called only for its exception: a centre operand together with separate sign cells is refused
    // before the old cells are replaced.
    if (config.centerOperandEnabled())
        checkedCenterIndex();
    Elements cells;
    for (std::size_t i = 0; i < kNumberCount; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    for (std::size_t i = 0; i < kOperandCount; ++i) {
        if (isSignLayout(config)) {
            cells.push_back(std::make_shared<Element<OperandSign>>(OperandSign::Add));
            cells.push_back(std::make_shared<Element<int>>(0));
        } else {
            cells.push_back(std::make_shared<Element<OperandValue>>(OperandValue(0, OperandSign::Add)));
        }
    }
    // Pushed last, after eight other cells, so that it lands on index 8, where checkedCenterIndex
    // expects it.
    if (config.centerOperandEnabled())
        cells.push_back(std::make_shared<Element<OperandValue>>(OperandValue(0, OperandSign::Add)));
    setElements(cells);
}

// Constructing these static objects registers both types with the serialization factory, so no
// other code here has to call it. The strings are the names they are registered under, so they
// must not change along with a class name if existing data is to stay readable.
static const serialization::SerializationFactoryRegistrator<OperatorFieldExerciseConfig>
    OperatorFieldExerciseConfigSerializationFactoryRegistrator("OperatorFieldExerciseConfig");
static const serialization::SerializationFactoryRegistrator<OperatorFieldExercise>
    OperatorFieldExerciseSerializationFactoryRegistrator("OperatorFieldExercise");

} // namespace JXV::exercise
