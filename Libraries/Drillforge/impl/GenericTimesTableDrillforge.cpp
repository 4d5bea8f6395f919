/*
 * Produces times-table exercises, such as 4 · 7 or 28 : 7, from a configured set of rows and the
 * columns 1 to 10. Adding a row fills two pools of row and column pairs, one for multiplication
 * and one for division. Each computation takes a random pair out of the active pool, so pairs do
 * not repeat until that pool is used up; after that, rows and columns are drawn freely. execute()
 * then checks the stored result against the current configuration.
 */
#include <Drillforge/GenericTimesTableDrillforge.h>

#include <Drillforge/MathUtils.h>

#include <algorithm>
#include <cstdint>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::OperandSign;
using exercise::DataStructures::OperandValue;
using exercise::DataStructures::ValueResultSet;

namespace {

constexpr int kFirstColumn = 1;
constexpr int kLastColumn = 10;

void removeRow(std::vector<GenericTimesTableDrillforge::Entry>& pool, int row)
{
    std::erase_if(pool, [row](const auto& entry) { return entry.first == row; });
}

} // namespace

GenericTimesTableDrillforge::GenericTimesTableDrillforge() = default;
GenericTimesTableDrillforge::~GenericTimesTableDrillforge() = default;

bool GenericTimesTableDrillforge::execute()
{
    if (m_timesRows.empty())
        return false;
    computeValues(m_result);
    return validateResult();
}

bool GenericTimesTableDrillforge::validateConfiguration() const
{
    return !m_timesRows.empty();
}

void GenericTimesTableDrillforge::computeValues(ValueResultSet& result)
{
    result = ValueResultSet(2);
    // A reference, not a copy: the erase below has to shrink the member pool for the pair to count
    // as used.
    std::vector<Entry>& pool = activeTableEntries();
    int row = 0;
    int column = 0;
    if (pool.empty()) {
        // An exhausted pool is not refilled. The row comes straight from the configured rows and
        // the column from those not suppressed, so repeats are possible from here on.
        if (!m_timesRows.empty())
            row = m_timesRows[MathUtils::randomValue(std::uint64_t(0), m_timesRows.size() - 1)];
        const std::vector<int> suppressed(m_suppressedColumns.begin(), m_suppressedColumns.end());
        const auto drawn = MathUtils::randomValueExcluding(kFirstColumn, kLastColumn, suppressed);
        if (drawn)
            column = *drawn;
        else
            row = 0;
    } else {
        const Entry entry = pool[MathUtils::randomValue(std::uint64_t(0), pool.size() - 1)];
        // A row added twice puts equal pairs in the pool; only one copy is removed per draw.
        pool.erase(std::find(pool.begin(), pool.end(), entry));
        row = entry.first;
        column = entry.second;
    }
    // Without a column there is no term: 0 : 0 would divide by zero, so no operand is applied.
    if (column == 0)
        return;
    if (m_operation == ArithmeticOperation::Multiplication) {
        result.values[0] = column;
        result.operands[0] = OperandValue(row, OperandSign::Multiply);
    } else {
        // Division starts from the product, so it leaves no remainder: row 7 and column 4 give 28
        // : 7 = 4. Multiplying in 64 bits keeps the int multiplication from overflowing before the
        // narrowing cast.
        result.values[0] = static_cast<int>(static_cast<std::int64_t>(row) * column);
        result.operands[0] = OperandValue(row, OperandSign::Divide);
    }
    result.values[1] = result.operands[0].applyOnValue(result.values[0], nullptr);
    result.autoFillOperandSigns();
}

bool GenericTimesTableDrillforge::validateResult() const
{
    const auto& values = m_result.values;
    if (values.size() < 2 || m_result.operands.empty())
        return false;
    // The column is the first value of a multiplication but the quotient of a division.
    const int column = m_operation == ArithmeticOperation::Multiplication ? values[0] : values[1];
    if (column < kFirstColumn || column > kLastColumn)
        return false;
    const OperandValue& operand = m_result.operands[0];
    if (std::find(m_timesRows.begin(), m_timesRows.end(), operand.absoluteValue) == m_timesRows.end())
        return false;
    if (values[1] != operand.applyOnValue(values[0], nullptr))
        return false;
    return !m_suppressedColumns.count(column);
}

void GenericTimesTableDrillforge::setArithmeticOperation(ArithmeticOperation operation)
{
    // Other operations are ignored and the previous one stays in force.
    if (operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division)
        m_operation = operation;
}

void GenericTimesTableDrillforge::addTimesRow(int row)
{
    // Duplicates are kept, which makes a repeated row proportionally more likely to be drawn.
    m_timesRows.push_back(row);
    for (int column = kFirstColumn; column <= kLastColumn; ++column) {
        if (m_suppressedColumns.count(column))
            continue;
        m_multiplicationEntries.emplace_back(row, column);
        m_divisionEntries.emplace_back(row, column);
    }
}

void GenericTimesTableDrillforge::addTimesRows(const std::vector<int>& rows)
{
    for (const int row : rows)
        addTimesRow(row);
}

void GenericTimesTableDrillforge::removeTimesRow(int row)
{
    const auto found = std::find(m_timesRows.begin(), m_timesRows.end(), row);
    if (found != m_timesRows.end())
        m_timesRows.erase(found);
    removeRow(m_multiplicationEntries, row);
    removeRow(m_divisionEntries, row);
}

void GenericTimesTableDrillforge::clearTimesRows()
{
    m_timesRows.clear();
    m_multiplicationEntries.clear();
    m_divisionEntries.clear();
}

void GenericTimesTableDrillforge::addSuppressedColumn(int column)
{
    if (column < kFirstColumn || column > kLastColumn)
        return;
    // The insert must come first, because the predicate looks columns up in this set. Rows added
    // later skip the column too.
    m_suppressedColumns.insert(column);
    const auto suppressed = [this](const Entry& entry) { return m_suppressedColumns.count(entry.second) != 0; };
    std::erase_if(m_multiplicationEntries, suppressed);
    std::erase_if(m_divisionEntries, suppressed);
}

std::vector<GenericTimesTableDrillforge::Entry>& GenericTimesTableDrillforge::activeTableEntries()
{
    return m_operation == ArithmeticOperation::Multiplication ? m_multiplicationEntries : m_divisionEntries;
}

} // namespace JXV::generator
