/*
 * Keeps three counts and a flag in one Values struct and reports changes to them through a single
 * signal. The setters pass their field and the signal to setAndNotify, and assignment from another
 * configuration runs those same setters under a delayer. Reading from json bypasses the setters:
 * it replaces the whole struct, then compares it with the old one to decide whether to emit. The
 * row count is computed on request, so it cannot fall out of step with the counts.
 */
#include <Tessel/impl/NumberOperationsItemConfig.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Logger.h>
#include <Core/Signals/SignalDelayer.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace JXV::worksheet::model {

const std::string NumberOperationsItemConfig::s_objectTypeID = "NumberOperationsItemConfig";

// Stays below s_objectTypeID: statics in one source are initialised in the order they are defined,
// so the id is ready before this registrator is built.
static const serialization::SerializationFactoryRegistrator<NumberOperationsItemConfig>
    NumberOperationsItemConfigSerializationFactoryRegistrator;

NumberOperationsItemConfig::NumberOperationsItemConfig() = default;

NumberOperationsItemConfig::NumberOperationsItemConfig(int numColumns, int numBlocksPerColumn, int numRowsPerBlock)
{
    m_values.numColumns = numColumns;
    m_values.numBlocksPerColumn = numBlocksPerColumn;
    m_values.numRowsPerBlock = numRowsPerBlock;
}

NumberOperationsItemConfig::NumberOperationsItemConfig(const INumberOperationsItemConfig& other)
{
    *this = other;
}

NumberOperationsItemConfig::~NumberOperationsItemConfig() = default;

const std::string& NumberOperationsItemConfig::objectTypeID() const
{
    return s_objectTypeID;
}

NumberOperationsItemConfig& NumberOperationsItemConfig::operator=(const INumberOperationsItemConfig& other)
{
    // Lives until the function returns, so the four setters below run under it and listeners do
    // not react to a half-copied configuration.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setNumColumns(other.numColumns());
    setNumBlocksPerColumn(other.numBlocksPerColumn());
    setNumRowsPerBlock(other.numRowsPerBlock());
    setShowRemainderFields(other.showRemainderFields());
    return *this;
}

int NumberOperationsItemConfig::numColumns() const
{
    return m_values.numColumns;
}

void NumberOperationsItemConfig::setNumColumns(int count)
{
    setAndNotify(m_values.numColumns, count, changedSignal());
}

int NumberOperationsItemConfig::numBlocksPerColumn() const
{
    return m_values.numBlocksPerColumn;
}

void NumberOperationsItemConfig::setNumBlocksPerColumn(int count)
{
    setAndNotify(m_values.numBlocksPerColumn, count, changedSignal());
}

int NumberOperationsItemConfig::numRowsPerBlock() const
{
    return m_values.numRowsPerBlock;
}

void NumberOperationsItemConfig::setNumRowsPerBlock(int count)
{
    setAndNotify(m_values.numRowsPerBlock, count, changedSignal());
}

bool NumberOperationsItemConfig::showRemainderFields() const
{
    return m_values.showRemainderFields;
}

void NumberOperationsItemConfig::setShowRemainderFields(bool show)
{
    setAndNotify(m_values.showRemainderFields, show, changedSignal());
}

int NumberOperationsItemConfig::rowCount() const
{
    // Two int factors always fit in 64 bits; the third may not, so the product is checked.
    const std::int64_t columnBlocks = std::int64_t{m_values.numColumns} * m_values.numBlocksPerColumn;
    std::int64_t rows = 0;
    // The builtin returns true when the product overflows 64 bits, which skips the range tests. 3
    // x 4 x 5 gives 60; 65536 x 65536 x 1 fits in 64 bits as 4294967296 but exceeds the int
    // maximum of 2147483647, so it ends in the warning and 0.
    const bool fits = !__builtin_mul_overflow(columnBlocks, std::int64_t{m_values.numRowsPerBlock}, &rows) &&
                      rows >= std::numeric_limits<int>::min() && rows <= std::numeric_limits<int>::max();
    if (fits)
        return static_cast<int>(rows);
    Logger::warning() << "Row count of " << m_values.numColumns << " x " << m_values.numBlocksPerColumn << " x "
                      << m_values.numRowsPerBlock << " is out of range; using 0";
    return 0;
}

void NumberOperationsItemConfig::readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                             serialization::DeSerializer* reader)
{
    // The properties were built on the fields of m_values, so its contents are replaced in place.
    // The old values are kept for both the rollback and the comparison.
    const Values before = std::exchange(m_values, Values());
    try {
        fromJson(path, json, reader);
    } catch (...) {
        m_values = before;
        throw;
    }
    // Compares with the state before the reset to defaults, so reading back the same values emits
    // nothing.
    if (!(m_values == before))
        changedSignal().emit();
}

} // namespace JXV::worksheet::model
