/*
 * Holds a sheet of tasks and walks its grid of columns, blocks and rows. Tasks are stored as
 * generic elements and cast to the task interface on access, which clone() relies on to build a
 * separate sheet with its own configuration. The iterator keeps one current index, returns it and
 * then advances it, ending once the linear form of that index reaches the configuration's exercise
 * count.
 */
#include <Drillforge/NumberOperations/NumberOperationsDataStructures.h>
#include <Drillforge/NumberOperations/NumberOperationsExercise.h>
#include <Drillforge/NumberOperations/impl/SingleNumberOperationsExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>
#include <vector>

namespace JXV::exercise {

NumberOperationsExercise::NumberOperationsExercise() = default;

NumberOperationsExercise::NumberOperationsExercise(std::shared_ptr<NumberOperationsExerciseConfig> config)
    : Base(std::move(config))
{
}

NumberOperationsExercise::~NumberOperationsExercise() = default;

std::shared_ptr<INumberOperationsExercise> NumberOperationsExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberOperationsExercise has no configuration");
    // The configuration is copied by value, so changing it on the copy leaves this exercise's
    // configuration alone.
    auto copy = std::make_shared<NumberOperationsExercise>(std::make_shared<NumberOperationsExerciseConfig>(*config));
    std::vector<std::shared_ptr<IElement>> tasks;
    tasks.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        // An element that is not a task casts to null, and the clone is then abandoned by
        // exception rather than returned with a gap.
        const auto task = getSingleExerciseElement(i);
        if (!task)
            JXV_THROW(BaseException, "NumberOperationsExercise: cell " + std::to_string(i) + " is not a task");
        tasks.push_back(std::dynamic_pointer_cast<IElement>(task->clone()));
    }
    copy->setElements(tasks);
    copy->setValueComputationValid(m_valueComputationValid);
    copy->setGraphBasedConfigHadConflicts(m_graphBasedConfigHadConflicts);
    return copy;
}

std::shared_ptr<const ISingleNumberOperationsExercise>
NumberOperationsExercise::getSingleExerciseElement(std::size_t index) const
{
    return std::dynamic_pointer_cast<const ISingleNumberOperationsExercise>(element(index));
}

std::shared_ptr<ISingleNumberOperationsExercise> NumberOperationsExercise::getSingleExerciseElement(std::size_t index)
{
    return std::dynamic_pointer_cast<ISingleNumberOperationsExercise>(element(index));
}

static const serialization::SerializationFactoryRegistrator<NumberOperationsExercise>
    NumberOperationsExerciseSerializationFactoryRegistrator("NumberOperationsExercise");

} // namespace JXV::exercise

namespace JXV::generator::NumberOperationsDataStructures {

std::uint64_t ExerciseIndex::toLinearIndex(std::shared_ptr<const Config> config) const
{
    // Tasks are numbered column by column: with 2 blocks of 5 rows, column 1, block 1, row 3 gives
    // 1 * 2 * 5 + 1 * 5 + 3 = 18.
    const std::uint64_t rows = config->numRowsPerBlock();
    return column * config->numBlocksPerColumn() * rows + block * rows + row;
}

bool ExerciseIndex::hasNextRow(std::shared_ptr<const Config> config) const
{
    return row < config->numRowsPerBlock() - 1;
}

bool ExerciseIndex::hasNextBlock(std::shared_ptr<const Config> config) const
{
    return block < config->numBlocksPerColumn() - 1;
}

ExerciseIterator::ExerciseIterator(std::shared_ptr<const Config> config, IterationMode mode)
    : m_config(std::move(config)), m_mode(mode)
{
}

bool ExerciseIterator::hasNext() const
{
    // The iterator does not keep the configuration alive; once it is gone, iteration ends.
    const auto config = m_config.lock();
    return config && m_current.toLinearIndex(config) < config->exerciseCount();
}

ExerciseIndex ExerciseIterator::next()
{
    if (!hasNext())
        return {};
    const auto config = m_config.lock();
    const ExerciseIndex result = m_current;
    // In a column with 2 blocks of 2 rows, Rows mode visits linear indices 0, 1, 2, 3, Blocks mode
    // visits 0 and 2, and the remaining case visits just 0.
    if (m_mode == IterationMode::Rows && m_current.hasNextRow(config)) {
        ++m_current.row;
        return result;
    }
    if ((m_mode == IterationMode::Rows || m_mode == IterationMode::Blocks) && m_current.hasNextBlock(config)) {
        ++m_current.block;
        m_current.row = 0;
        return result;
    }
    const std::uint64_t oldColumn = m_current.column++;
    // After the last column, column equals numColumns(), which puts the linear index past the
    // final cell of the grid.
    if (oldColumn < config->numColumns() - 1) {
        m_current.block = 0;
        m_current.row = 0;
    }
    return result;
}

} // namespace JXV::generator::NumberOperationsDataStructures
