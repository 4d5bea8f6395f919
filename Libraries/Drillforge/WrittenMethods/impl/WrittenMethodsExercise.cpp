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
    : AbstractExercise(std::move(config))
{
}

WrittenMethodsExercise::~WrittenMethodsExercise() = default;

void WrittenMethodsExercise::ensureElements()
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "WrittenMethodsExercise has no configuration");
    const std::uint64_t count = config->numExercises();
    if (count > kMaxExercises)
        JXV_THROW(BaseException, "WrittenMethodsExercise: " + std::to_string(count) + " tasks are more than " +
                                     std::to_string(kMaxExercises));
    if (count != getElementCount()) {
        Elements tasks;
        tasks.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i)
            tasks.push_back(std::make_shared<SingleWrittenMethodsExercise>(config));
        setElements(tasks);
    }
    for (std::size_t i = 0; i < count; ++i)
        checkedTask(i)->initialize();
}

std::shared_ptr<IWrittenMethodsExercise> WrittenMethodsExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "WrittenMethodsExercise has no configuration");
    auto copy = std::make_shared<WrittenMethodsExercise>(std::make_shared<WrittenMethodsExerciseConfig>(*config));
    Elements tasks;
    tasks.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(checkedTask(i)->clone(copy->actualConfig()));
    copy->setElements(tasks);
    copy->setFormulaNotPossibleFirstValue(m_formulaNotPossibleFirstValue);
    copy->setFormulaNotPossibleFollowingValues(m_formulaNotPossibleFollowingValues);
    return copy;
}

std::shared_ptr<const ISingleWrittenMethodsExercise> WrittenMethodsExercise::getSingleExerciseElement(
    std::size_t index) const
{
    return std::dynamic_pointer_cast<const ISingleWrittenMethodsExercise>(element(index));
}

std::shared_ptr<ISingleWrittenMethodsExercise> WrittenMethodsExercise::getSingleExerciseElement(std::size_t index)
{
    return std::dynamic_pointer_cast<ISingleWrittenMethodsExercise>(element(index));
}

std::shared_ptr<const ISingleWrittenMethodsExercise> WrittenMethodsExercise::checkedTask(std::size_t index) const
{
    auto task = getSingleExerciseElement(index);
    if (!task)
        JXV_THROW(BaseException, "WrittenMethodsExercise: cell " + std::to_string(index) + " is no written task");
    return task;
}

std::shared_ptr<ISingleWrittenMethodsExercise> WrittenMethodsExercise::checkedTask(std::size_t index)
{
    return std::const_pointer_cast<ISingleWrittenMethodsExercise>(std::as_const(*this).checkedTask(index));
}

void WrittenMethodsExercise::setExerciseElements(
    const std::vector<std::shared_ptr<ISingleWrittenMethodsExercise>>& tasks)
{
    setElements(Elements(tasks.begin(), tasks.end()));
}

bool WrittenMethodsExercise::operator==(const IWrittenMethodsExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::exercise
