/*
 * Stores a task's two operands as cells of the base's element list and offers them as copies, as
 * pointers and as plain numbers. The constructor and initialize() put in fresh cells, assignment
 * puts in copies, and clone() is a fresh task that is then assigned to. The IElement overrides
 * lead back to these typed methods or to the base, so a task can itself be a cell of an exercise.
 */
#include <Drillforge/PartialWrittenMethod/impl/SinglePartialWrittenMethodExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<SinglePartialWrittenMethodExercise>
    SinglePartialWrittenMethodExerciseSerializationFactoryRegistrator;

SinglePartialWrittenMethodExercise::SinglePartialWrittenMethodExercise()
{
    initialize();
}

SinglePartialWrittenMethodExercise::~SinglePartialWrittenMethodExercise() = default;

SinglePartialWrittenMethodExercise&
SinglePartialWrittenMethodExercise::operator=(const SinglePartialWrittenMethodExercise& other)
{
    // Both copies are made before setElements() runs, so a source with a missing or foreign cell
    // throws while this task is still unchanged.
    if (this != &other)
        setElements({std::make_shared<Element<int>>(other.getLeftOperandElement()),
                     std::make_shared<Element<int>>(other.getRightOperandElement())});
    return *this;
}

const std::string& SinglePartialWrittenMethodExercise::objectTypeID() const
{
    static const std::string id = s_objectTypeID;
    return id;
}

void SinglePartialWrittenMethodExercise::initialize()
{
    setElements({std::make_shared<Element<int>>(0), std::make_shared<Element<int>>(0)});
}

std::shared_ptr<ISinglePartialWrittenMethodExercise> SinglePartialWrittenMethodExercise::clone() const
{
    // Assignment carries no configuration over, so the clone has none even if this task has one.
    auto task = std::make_shared<SinglePartialWrittenMethodExercise>();
    *task = *this;
    return task;
}

Element<int> SinglePartialWrittenMethodExercise::getLeftOperandElement() const
{
    return numberCell(kLeft);
}

Element<int>* SinglePartialWrittenMethodExercise::getLeftOperandElement()
{
    // Points into the cell held now. initialize() and assignment put in new cells, so fetch the
    // pointer again after them.
    return &numberCell(kLeft);
}

Element<int> SinglePartialWrittenMethodExercise::getRightOperandElement() const
{
    return numberCell(kRight);
}

Element<int>* SinglePartialWrittenMethodExercise::getRightOperandElement()
{
    return &numberCell(kRight);
}

int SinglePartialWrittenMethodExercise::getLeftValue() const
{
    return numberCell(kLeft).value();
}

void SinglePartialWrittenMethodExercise::setLeftValue(int value)
{
    numberCell(kLeft).setValue(value);
}

int SinglePartialWrittenMethodExercise::getRightValue() const
{
    return numberCell(kRight).value();
}

void SinglePartialWrittenMethodExercise::setRightValue(int value)
{
    numberCell(kRight).setValue(value);
}

SinglePartialWrittenMethodExercise& SinglePartialWrittenMethodExercise::operator=(const IElement& other)
{
    // The static type of *task selects the typed assignment; assigning through IElement here would
    // call this method again.
    if (const auto* task = dynamic_cast<const SinglePartialWrittenMethodExercise*>(&other))
        *this = *task;
    return *this;
}

std::shared_ptr<IElement> SinglePartialWrittenMethodExercise::cloneElement() const
{
    return clone();
}

bool SinglePartialWrittenMethodExercise::equalsValue(const IElement& other) const
{
    return AbstractSingleTask::equalsValue(other);
}

bool SinglePartialWrittenMethodExercise::equalsVisibility(const IElement& other) const
{
    return AbstractSingleTask::equalsVisibility(other);
}

} // namespace JXV::exercise
