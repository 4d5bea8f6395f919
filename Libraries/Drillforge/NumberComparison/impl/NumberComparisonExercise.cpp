/*
 * Holds a list of comparison tasks as cells and keeps it in step with the configuration. The
 * constructor with a configuration and ensureElements create default tasks, setComparisonElements
 * puts generated ones in their place, and clone copies both tasks and settings. Cells are stored
 * as general elements and cast on access, so readers either get null for a foreign cell or go
 * through checkedTask, which throws.
 */
#include <Drillforge/NumberComparison/impl/NumberComparisonExercise.h>

#include <Drillforge/NumberComparison/impl/SingleNumberComparisonExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <string>
#include <utility>

namespace JXV::exercise {

// The constructor of this static object registers the class under the given name when the library
// is loaded; no other code has to call it.
static const serialization::SerializationFactoryRegistrator<NumberComparisonExercise>
    NumberComparisonExerciseSerializationFactoryRegistrator("NumberComparisonExercise");

NumberComparisonExercise::NumberComparisonExercise() = default;

// A null configuration makes ensureElements throw, so no object comes into being.
NumberComparisonExercise::NumberComparisonExercise(std::shared_ptr<NumberComparisonExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
    ensureElements();
}

// Used by clone, which supplies the tasks itself; creating default tasks first would be wasted
// work.
NumberComparisonExercise::NumberComparisonExercise(std::shared_ptr<NumberComparisonExerciseConfig> config,
                                                   WithoutTasks)
    : AbstractExercise(std::move(config))
{
}

NumberComparisonExercise::~NumberComparisonExercise() = default;

// A matching count keeps the tasks with their values. Any other permitted count replaces all of
// them: going from 10 to 12 gives 12 new tasks, not 2 added ones.
void NumberComparisonExercise::ensureElements()
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberComparisonExercise has no configuration");
    const std::uint64_t count = config->exerciseCount();
    if (count == getElementCount())
        return;
    // Tested before the reserve below, so an excessive count never leads to a huge allocation.
    if (count > NumberComparisonExerciseConfig::kMaxExerciseCount) {
        JXV_WARN("NumberComparisonExercise: " + std::to_string(count) + " tasks are too many; the tasks stay");
        return;
    }
    Elements tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        tasks.push_back(std::make_shared<SingleNumberComparisonExercise>());
    setElements(tasks);
}

std::shared_ptr<INumberComparisonExercise> NumberComparisonExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberComparisonExercise has no configuration");
    // Uses new because make_shared cannot reach the private constructor. The configuration is
    // copied, so changing the clone's settings leaves this exercise alone.
    auto copy = std::shared_ptr<NumberComparisonExercise>(
        new NumberComparisonExercise(std::make_shared<NumberComparisonExerciseConfig>(*config), WithoutTasks{}));
    Elements tasks;
    tasks.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(checkedTask(i)->clone());
    copy->setElements(tasks);
    copy->setHasIdealDistribution(m_hasIdealDistribution);
    return copy;
}

std::shared_ptr<const ISingleNumberComparisonExercise> NumberComparisonExercise::checkedTask(std::size_t index) const
{
    auto task = getComparisonElement(index);
    if (!task)
        JXV_THROW(BaseException,
                  "NumberComparisonExercise: cell " + std::to_string(index) + " is no comparison task");
    return task;
}

// A cell that is no comparison task yields a null entry, so the positions still match the cells.
std::vector<std::shared_ptr<const ISingleNumberComparisonExercise>>
NumberComparisonExercise::constComparisonElements() const
{
    std::vector<std::shared_ptr<const ISingleNumberComparisonExercise>> tasks;
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(getComparisonElement(i));
    return tasks;
}

// The pointers lead to the exercise's own tasks; a change made through them changes the exercise.
std::vector<std::shared_ptr<ISingleNumberComparisonExercise>> NumberComparisonExercise::comparisonElements()
{
    std::vector<std::shared_ptr<ISingleNumberComparisonExercise>> tasks;
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(getComparisonElement(i));
    return tasks;
}

std::shared_ptr<const ISingleNumberComparisonExercise> NumberComparisonExercise::getComparisonElement(
    std::size_t index) const
{
    return std::dynamic_pointer_cast<const ISingleNumberComparisonExercise>(element(index));
}

std::shared_ptr<ISingleNumberComparisonExercise> NumberComparisonExercise::getComparisonElement(std::size_t index)
{
    return std::dynamic_pointer_cast<ISingleNumberComparisonExercise>(element(index));
}

void NumberComparisonExercise::setComparisonElements(
    const std::vector<std::shared_ptr<ISingleNumberComparisonExercise>>& tasks)
{
    setElements(Elements(tasks.begin(), tasks.end()));
}

// Sorting brings equal pairs next to each other, so one pass over neighbours finds them. The order
// within a pair counts: (3, 5) and (5, 3) are no duplicates. Throws if a cell is no task.
bool NumberComparisonExercise::hasDuplicates() const
{
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const auto task = checkedTask(i);
        pairs.emplace_back(task->getLeftValue(), task->getRightValue());
    }
    std::sort(pairs.begin(), pairs.end());
    return std::adjacent_find(pairs.begin(), pairs.end()) != pairs.end();
}

bool NumberComparisonExercise::operator==(const INumberComparisonExercise& other) const
{
    // The qualified call is needed: a plain comparison with other would select this operator again
    // and never end.
    return AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::exercise
