/*
 * Keeps an exercise's task list at the configured count and copies whole exercises. The public
 * constructor fills the list through ensureElements(). clone() takes the WithoutTasks constructor
 * instead and hands over copies of the tasks that are present, so it neither makes default tasks
 * first nor fails on a count that is too large.
 */
#include <Drillforge/PartialWrittenMethod/impl/PartialWrittenMethodExercise.h>

#include <Drillforge/PartialWrittenMethod/impl/SinglePartialWrittenMethodExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>
#include <utility>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<PartialWrittenMethodExercise>
    PartialWrittenMethodExerciseSerializationFactoryRegistrator("PartialWrittenMethodExercise");

PartialWrittenMethodExercise::PartialWrittenMethodExercise() = default;

PartialWrittenMethodExercise::PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config)
    : AbstractTaskListExercise(std::move(config))
{
    ensureElements();
}

PartialWrittenMethodExercise::PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config,
                                                           WithoutTasks)
    : AbstractTaskListExercise(std::move(config))
{
}

PartialWrittenMethodExercise::~PartialWrittenMethodExercise() = default;

void PartialWrittenMethodExercise::ensureElements()
{
    const std::size_t count = checkedTaskCount(checkedConfig()->exerciseCount(), kMaxExercises);
    // An equal count keeps the tasks and their values. Any other count replaces the whole list:
    // going from 3 to 5 gives five tasks of 0 and 0.
    if (count == getElementCount())
        return;
    Elements tasks;
    tasks.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        tasks.push_back(std::make_shared<SinglePartialWrittenMethodExercise>());
    setElements(tasks);
}

std::shared_ptr<IPartialWrittenMethodExercise> PartialWrittenMethodExercise::clone() const
{
    // std::make_shared cannot reach the private constructor, hence the plain new.
    auto copy = std::shared_ptr<PartialWrittenMethodExercise>(new PartialWrittenMethodExercise(
        std::make_shared<PartialWrittenMethodExerciseConfig>(*checkedConfig()), WithoutTasks{}));
    Elements tasks;
    tasks.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(checkedTask(i)->clone());
    copy->setElements(tasks);
    return copy;
}

} // namespace JXV::exercise
