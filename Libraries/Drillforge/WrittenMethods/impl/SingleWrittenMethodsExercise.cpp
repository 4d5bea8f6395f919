/*
 * Stores the input values of one written calculation as a row of int cells and checks the
 * configuration before values are read or written. A newly built task has no cells, so
 * initialize() has to run before setInputValue() or setInputValues() can fill it. The ways of
 * copying differ in the configuration they leave behind: assignment keeps the target's, clone()
 * takes the caller's and cloneElement() makes a copy.
 */
#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <utility>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<SingleWrittenMethodsExercise>
    SingleWrittenMethodsExerciseSerializationFactoryRegistrator;

SingleWrittenMethodsExercise::SingleWrittenMethodsExercise() = default;

SingleWrittenMethodsExercise::SingleWrittenMethodsExercise(std::shared_ptr<WrittenMethodsExerciseConfig> config)
    : AbstractSingleTask(std::move(config))
{
}

SingleWrittenMethodsExercise::~SingleWrittenMethodsExercise() = default;

SingleWrittenMethodsExercise& SingleWrittenMethodsExercise::operator=(const SingleWrittenMethodsExercise& other)
{
    // Only cells are taken, so their number can differ from this task's configured count until
    // initialize() runs, which then replaces them with zeros.
    if (this != &other)
        setElements(copiedCells(other));
    return *this;
}

const std::string& SingleWrittenMethodsExercise::objectTypeID() const
{
    static const std::string id = s_objectTypeID;
    return id;
}

std::size_t SingleWrittenMethodsExercise::checkedCount(const char* function) const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, std::string("SingleWrittenMethodsExercise has no configuration (") + function + ")");
    const std::size_t count = config->numInputValues();
    if (count > kMaxInputValues)
        JXV_THROW(BaseException, "SingleWrittenMethodsExercise: " + std::to_string(count) +
                                     " input values are more than " + std::to_string(kMaxInputValues));
    return count;
}

std::shared_ptr<ISingleWrittenMethodsExercise>
SingleWrittenMethodsExercise::clone(std::shared_ptr<WrittenMethodsExerciseConfig> config) const
{
    // The new task holds the caller's configuration object itself, which lets
    // WrittenMethodsExercise::clone() hang all its tasks on one configuration.
    auto task = std::make_shared<SingleWrittenMethodsExercise>(std::move(config));
    task->setElements(copiedCells(*this));
    return task;
}

int SingleWrittenMethodsExercise::inputValue(std::size_t index) const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "SingleWrittenMethodsExercise has no configuration (inputValue)");
    // The limit is the configured count, not the number of cells: with two input values, index 2
    // throws.
    if (index >= config->numInputValues())
        JXV_THROW(BaseException, "Number index out of range");
    return numberCell(index).value();
}

std::vector<int> SingleWrittenMethodsExercise::inputValues() const
{
    std::vector<int> values;
    // checkedCount() throws on an excessive count before reserve() can ask for the memory.
    values.reserve(checkedCount("inputValues"));
    for (std::size_t i = 0; i < checkedCount("inputValues"); ++i)
        values.push_back(inputValue(i));
    return values;
}

void SingleWrittenMethodsExercise::setInputValue(std::size_t index, int value)
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "SingleWrittenMethodsExercise has no configuration (setInputValue)");
    if (index >= config->numInputValues())
        JXV_THROW(BaseException, "Number index out of range");
    numberCell(index).setValue(value);
}

void SingleWrittenMethodsExercise::setInputValues(std::vector<int> values)
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "SingleWrittenMethodsExercise has no configuration (setInputValues)");
    // The size is compared before the first write, so a list of the wrong length leaves the old
    // values whole.
    if (values.size() != config->numInputValues())
        JXV_THROW(BaseException, "Wrong number of values");
    for (std::size_t i = 0; i < values.size(); ++i)
        setInputValue(i, values[i]);
}

void SingleWrittenMethodsExercise::initialize()
{
    const std::size_t count = checkedCount("initialize");
    // A task that already has the right number of cells keeps its values. Any other is rebuilt
    // with zeros, so going from two to three values loses both old ones.
    if (getElementCount() == count)
        return;
    Elements cells;
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    setElements(cells);
}

SingleWrittenMethodsExercise& SingleWrittenMethodsExercise::operator=(const IElement& other)
{
    // The cast also selects the overload: *task has this class's type, so the assignment below
    // goes to the cell-copying operator and not back into this one.
    if (const auto* task = dynamic_cast<const SingleWrittenMethodsExercise*>(&other))
        *this = *task;
    return *this;
}

std::shared_ptr<IElement> SingleWrittenMethodsExercise::cloneElement() const
{
    const auto config = actualConfig();
    // The configuration is copied so that later changes to one task's settings do not reach the
    // other. The constructor makes no cells, hence the assignment that follows.
    auto task = std::make_shared<SingleWrittenMethodsExercise>(
        config ? std::make_shared<WrittenMethodsExerciseConfig>(*config) : nullptr);
    *task = *this;
    return task;
}

} // namespace JXV::exercise
