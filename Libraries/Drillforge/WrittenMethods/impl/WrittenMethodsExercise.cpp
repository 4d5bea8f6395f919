/*
 * Keeps an exercise's list of written tasks in step with its configuration and makes independent
 * copies of it. All tasks it creates get the exercise's own configuration object, so a changed
 * setting reaches them together, and ensureElements() then adapts the cells.
 */
#include <Drillforge/WrittenMethods/impl/WrittenMethodsExercise.h>

#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>
#include <utility>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<WrittenMethodsExercise>
    WrittenMethodsExerciseSerializationFactoryRegistrator("WrittenMethodsExercise");

WrittenMethodsExercise::WrittenMethodsExercise() = default;

WrittenMethodsExercise::WrittenMethodsExercise(std::shared_ptr<WrittenMethodsExerciseConfig> config)
    : AbstractTaskListExercise(std::move(config))
{
}

WrittenMethodsExercise::~WrittenMethodsExercise() = default;

void WrittenMethodsExercise::ensureElements()
{
    const auto config = checkedConfig();
    const std::size_t count = checkedTaskCount(config->numExercises(), kMaxExercises);
    // A different count replaces the whole list and its values; with the same count the tasks
    // stay.
    if (count != getElementCount()) {
        Elements tasks;
        tasks.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            tasks.push_back(std::make_shared<SingleWrittenMethodsExercise>(config));
        setElements(tasks);
    }
    // Kept tasks are visited too, since the number of input values may have changed while the
    // number of tasks did not.
    for (std::size_t i = 0; i < count; ++i)
        checkedTask(i)->initialize();
}

std::shared_ptr<IWrittenMethodsExercise> WrittenMethodsExercise::clone() const
{
    auto copy = std::make_shared<WrittenMethodsExercise>(std::make_shared<WrittenMethodsExerciseConfig>(*checkedConfig()));
    Elements tasks;
    tasks.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(checkedTask(i)->clone(copy->actualConfig()));
    copy->setElements(tasks);
    // The copied values may break a formula, and validateValues() checks them according to these
    // warnings, so they have to travel along.
    copy->setFormulaNotPossibleFirstValue(m_formulaNotPossibleFirstValue);
    copy->setFormulaNotPossibleFollowingValues(m_formulaNotPossibleFollowingValues);
    return copy;
}

} // namespace JXV::exercise
