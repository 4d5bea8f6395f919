/*
 * Implements the table's configuration and the access to its cells, which the base class stores as
 * elements that need not be int cells. Typed access goes through actualElement, and the methods
 * here that need int cells throw when it gives null. clone makes new cells and a new
 * configuration, so that the generator can adjust the copy and leave the source alone. The static
 * registrators at the end announce both classes to the serialization.
 */
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>

namespace JXV::exercise {

VerifiableNumberTableExerciseConfig::VerifiableNumberTableExerciseConfig() = default;

// Default construction comes first and binds the properties to this object's own fields; the
// assignment then brings over the values, so no property refers to a field of other.
VerifiableNumberTableExerciseConfig::VerifiableNumberTableExerciseConfig(
    const VerifiableNumberTableExerciseConfig& other)
    : VerifiableNumberTableExerciseConfig()
{
    *this = other;
}

VerifiableNumberTableExerciseConfig& VerifiableNumberTableExerciseConfig::operator=(
    const VerifiableNumberTableExerciseConfig& other)
{
    return assignProperties(other);
}

VerifiableNumberTableExerciseConfig::~VerifiableNumberTableExerciseConfig() = default;

VerifiableNumberTableExercise::VerifiableNumberTableExercise() = default;

VerifiableNumberTableExercise::VerifiableNumberTableExercise(std::shared_ptr<VerifiableNumberTableExerciseConfig> config)
    : Base(std::move(config))
{
}

VerifiableNumberTableExercise::~VerifiableNumberTableExercise() = default;

std::shared_ptr<IVerifiableNumberTableExercise> VerifiableNumberTableExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "VerifiableNumberTableExercise has no configuration");
    // The cells are copied before the new exercise is made, so a cell of another type throws with
    // nothing half built.
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const Element<int>* cell = actualElement(i);
        if (!cell)
            JXV_THROW(BaseException, "VerifiableNumberTableExercise: cell " + std::to_string(i) + " is not an int cell");
        cells.push_back(std::make_shared<Element<int>>(*cell));
    }
    auto copy = std::make_shared<VerifiableNumberTableExercise>(
        std::make_shared<VerifiableNumberTableExerciseConfig>(*config));
    copy->setElements(cells);
    return copy;
}

// Null stands for an empty slot as well as for a cell of another type, since dynamic_cast of a
// null pointer gives null.
const Element<int>* VerifiableNumberTableExercise::actualElement(std::size_t index) const
{
    return dynamic_cast<const Element<int>*>(element(index).get());
}

Element<int>* VerifiableNumberTableExercise::actualElement(std::size_t index)
{
    return dynamic_cast<Element<int>*>(element(index).get());
}

void VerifiableNumberTableExercise::setAllElementsZero()
{
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        Element<int>* cell = actualElement(i);
        if (!cell)
            JXV_THROW(BaseException, "VerifiableNumberTableExercise: cell " + std::to_string(i) + " is not an int cell");
        // A cell of another type ends the loop with an exception, and the cells before it are
        // already 0 by then.
        cell->setValue(0);
    }
}

void VerifiableNumberTableExercise::initializeZeros()
{
    Elements cells;
    cells.reserve(kCellCount);
    for (std::size_t i = 0; i < kCellCount; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    setElements(cells);
}

// The exercise's factory joins the registry first.
static const serialization::SerializationFactoryRegistrator<VerifiableNumberTableExercise>
    VerifiableNumberTableExerciseSerializationFactoryRegistrator("VerifiableNumberTableExercise");
static const serialization::SerializationFactoryRegistrator<VerifiableNumberTableExerciseConfig>
    VerifiableNumberTableExerciseConfigSerializationFactoryRegistrator("VerifiableNumberTableExerciseConfig");

} // namespace JXV::exercise
