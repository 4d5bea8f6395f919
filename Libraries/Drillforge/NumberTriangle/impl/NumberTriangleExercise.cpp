/*
 * Keeps a number triangle as a flat list of integer cells beside a shared configuration, and
 * registers both classes with the serialization factories. The bulk operations reach cells through
 * integerCellAt, which raises an error for a cell of another type, while actualElement reports
 * such a cell as null. Copying and comparing go through the stored properties, so equality means
 * equal content, not the same object.
 */
#include <Drillforge/NumberTriangle/NumberTriangleExercise.h>

#include <Drillforge/NumberCellsExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

NumberTriangleExerciseConfig::NumberTriangleExerciseConfig() = default;

// Default-constructs first and then assigns, so that assignProperties is the one path by which a
// configuration is copied.
NumberTriangleExerciseConfig::NumberTriangleExerciseConfig(const NumberTriangleExerciseConfig& other) : NumberTriangleExerciseConfig()
{
    *this = other;
}

NumberTriangleExerciseConfig& NumberTriangleExerciseConfig::operator=(const NumberTriangleExerciseConfig& other)
{
    return assignProperties(other);
}

NumberTriangleExerciseConfig::~NumberTriangleExerciseConfig() = default;

NumberTriangleExercise::NumberTriangleExercise() = default;

NumberTriangleExercise::NumberTriangleExercise(std::shared_ptr<NumberTriangleExerciseConfig> config)
    : Base(std::move(config))
{
}

NumberTriangleExercise::~NumberTriangleExercise() = default;

// Deep copy: new cells and a new configuration, so changes to either side stay there. A
// configuration that is null stays null; a cell that is no integer cell ends the copy with an
// error.
std::shared_ptr<INumberTriangleExercise> NumberTriangleExercise::clone() const
{
    const auto config = actualConfig();
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        cells.push_back(std::make_shared<Element<int>>(*integerCellAt(*this, i)));
    auto copy = std::make_shared<NumberTriangleExercise>(config ? std::make_shared<NumberTriangleExerciseConfig>(*config)
                                                                : nullptr);
    copy->setElements(cells);
    return copy;
}

const Element<int>* NumberTriangleExercise::actualElement(std::size_t index) const
{
    return dynamic_cast<const Element<int>*>(element(index).get());
}

Element<int>* NumberTriangleExercise::actualElement(std::size_t index)
{
    return dynamic_cast<Element<int>*>(element(index).get());
}

void NumberTriangleExercise::setAllElementsZero()
{
    for (std::size_t i = 0; i < getElementCount(); ++i)
        integerCellAt(*this, i)->setValue(0);
}

bool NumberTriangleExercise::operator==(const INumberTriangleExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(static_cast<const serialization::ISerializationObject&>(other));
}

// Replaces whatever cells there were, so this also restores the full count after the list was
// shortened.
void NumberTriangleExercise::initializeZeros()
{
    Elements cells;
    for (std::size_t i = 0; i < kCellCount; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    setElements(cells);
}

// Static objects, so both names are registered during static initialization.
static const serialization::SerializationFactoryRegistrator<NumberTriangleExercise>
    NumberTriangleExerciseSerializationFactoryRegistrator("NumberTriangleExercise");
static const serialization::SerializationFactoryRegistrator<NumberTriangleExerciseConfig>
    NumberTriangleExerciseConfigSerializationFactoryRegistrator("NumberTriangleExerciseConfig");

} // namespace JXV::exercise
