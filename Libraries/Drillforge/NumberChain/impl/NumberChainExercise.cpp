/*
 * Gives typed access to the cells of a number chain and copies and compares whole chains.
 * actualElement narrows a generic cell to an integer ring by dynamic_cast, and clone builds on it,
 * so the cast is also what finds a cell of another kind.
 */
#include <Drillforge/NumberChain/impl/NumberChainExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<NumberChainExercise>
    NumberChainExerciseSerializationFactoryRegistrator("NumberChainExercise");

NumberChainExercise::NumberChainExercise() = default;

NumberChainExercise::NumberChainExercise(std::shared_ptr<NumberChainExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

NumberChainExercise::~NumberChainExercise() = default;

const Element<int>* NumberChainExercise::actualElement(std::size_t index) const
{
    return dynamic_cast<const Element<int>*>(element(index).get());
}

Element<int>* NumberChainExercise::actualElement(std::size_t index)
{
    return dynamic_cast<Element<int>*>(element(index).get());
}

bool NumberChainExercise::operator==(const INumberChainExercise& other) const
{
    // The qualified call is needed: a plain == here would pick this same overload and recurse.
    return AbstractSerializationPropContainer::operator==(other);
}

std::shared_ptr<INumberChainExercise> NumberChainExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberChainExercise has no configuration");
    // The configuration and the cells are new objects, because with shared pointers a repair or a
    // new mark in the copy would show up in the original.
    auto copy = std::make_shared<NumberChainExercise>(std::make_shared<NumberChainExerciseConfig>(*config));
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const Element<int>* ring = actualElement(i);
        if (!ring)
            JXV_THROW(BaseException, "NumberChainExercise: the cell at index " + std::to_string(i) +
                                         " is no number cell");
        cells.push_back(std::make_shared<Element<int>>(*ring));
    }
    copy->setElements(cells);
    return copy;
}

} // namespace JXV::exercise
