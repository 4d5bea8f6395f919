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
    : AbstractExercise(std::move(config))
{
    ensureElements();
}

PartialWrittenMethodExercise::PartialWrittenMethodExercise(std::shared_ptr<PartialWrittenMethodExerciseConfig> config,
                                                           WithoutTasks)
    : AbstractExercise(std::move(config))
{
}

PartialWrittenMethodExercise::~PartialWrittenMethodExercise() = default;

void PartialWrittenMethodExercise::ensureElements()
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "PartialWrittenMethodExercise has no configuration");
    const std::uint64_t count = config->exerciseCount();
    if (count > kMaxExercises)
        JXV_THROW(BaseException, "PartialWrittenMethodExercise: " + std::to_string(count) + " tasks are more than " +
                                     std::to_string(kMaxExercises));
    if (count == getElementCount())
        return;
    Elements tasks;
    tasks.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        tasks.push_back(std::make_shared<SinglePartialWrittenMethodExercise>());
    setElements(tasks);
}

std::shared_ptr<IPartialWrittenMethodExercise> PartialWrittenMethodExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "PartialWrittenMethodExercise has no configuration");
    auto copy = std::shared_ptr<PartialWrittenMethodExercise>(new PartialWrittenMethodExercise(
        std::make_shared<PartialWrittenMethodExerciseConfig>(*config), WithoutTasks{}));
    Elements tasks;
    tasks.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        tasks.push_back(checkedTask(i)->clone());
    copy->setElements(tasks);
    return copy;
}

std::shared_ptr<const ISinglePartialWrittenMethodExercise>
PartialWrittenMethodExercise::getSingleExerciseElement(std::size_t index) const
{
    return std::dynamic_pointer_cast<const ISinglePartialWrittenMethodExercise>(element(index));
}

std::shared_ptr<ISinglePartialWrittenMethodExercise> PartialWrittenMethodExercise::getSingleExerciseElement(
    std::size_t index)
{
    return std::dynamic_pointer_cast<ISinglePartialWrittenMethodExercise>(element(index));
}

std::shared_ptr<const ISinglePartialWrittenMethodExercise>
PartialWrittenMethodExercise::checkedTask(std::size_t index) const
{
    auto task = getSingleExerciseElement(index);
    if (!task)
        JXV_THROW(BaseException,
                  "PartialWrittenMethodExercise: cell " + std::to_string(index) + " is no partial written task");
    return task;
}

std::shared_ptr<ISinglePartialWrittenMethodExercise> PartialWrittenMethodExercise::checkedTask(std::size_t index)
{
    return std::const_pointer_cast<ISinglePartialWrittenMethodExercise>(std::as_const(*this).checkedTask(index));
}

void PartialWrittenMethodExercise::setExerciseElements(
    const std::vector<std::shared_ptr<ISinglePartialWrittenMethodExercise>>& tasks)
{
    setElements(Elements(tasks.begin(), tasks.end()));
}

bool PartialWrittenMethodExercise::operator==(const IPartialWrittenMethodExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::exercise
