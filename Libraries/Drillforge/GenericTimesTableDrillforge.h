// GenericTimesTableDrillforge, terms of the chosen times tables.
#pragma once

#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/ValueResultSet.h>

#include <set>
#include <utility>
#include <vector>

namespace JXV::generator {

// Terms of the chosen times tables: column x row = product, or product : row = column. Each
// (row, column) pair of the rows is drawn once before any pair comes again; suppressed columns
// never come. Built for one request of its caller and configured through its operations.
class JXV_DRILLFORGE_EXPORT GenericTimesTableDrillforge
{
public:
    using Entry = std::pair<int, int>; // (row, column)

    GenericTimesTableDrillforge();
    ~GenericTimesTableDrillforge();

    // Draws one term into m_result; false without rows (m_result then stays) or for a term that
    // breaks the rules (every column suppressed).
    bool execute();
    bool validateConfiguration() const;
    // Draws one term into result, using up one pair of the operation's pool.
    void computeValues(exercise::DataStructures::ValueResultSet& result);
    bool validateResult() const;

    // Multiplication or Division; anything else is ignored.
    void setArithmeticOperation(exercise::ArithmeticOperation operation);
    // A row and its ten pairs (without suppressed columns) join; rows are neither checked nor merged.
    void addTimesRow(int row);
    void addTimesRows(const std::vector<int>& rows);
    // The first occurrence of the row leaves, and with it every pair of that row in both pools.
    void removeTimesRow(int row);
    void clearTimesRows();
    // A column of 1 ... 10 leaves both pools for good; other columns are ignored.
    void addSuppressedColumn(int column);
    // The pool of the current operation.
    std::vector<Entry>& activeTableEntries();

    // The term of the last execute, read by the caller after a true result.
    exercise::DataStructures::ValueResultSet m_result;

private:
    std::vector<int> m_timesRows;
    exercise::ArithmeticOperation m_operation = exercise::ArithmeticOperation::Multiplication;
    std::set<int> m_suppressedColumns;
    std::vector<Entry> m_multiplicationEntries;
    std::vector<Entry> m_divisionEntries;
};

} // namespace JXV::generator
