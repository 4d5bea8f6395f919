/*
 * Keeps the row count, column count and display settings of a node whose tasks are its child
 * items, and gathers the solutions from those children. solutions() walks the hierarchy, passes
 * each item to appendComparisonSolution and counts three items as one task, until rows times
 * columns tasks are used up or the children end. The display settings play no part in that walk.
 */
#include <Tessel/impl/NumberComparisonItem.h>

#include <Tessel/ITextLineItem.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Core/IHierarchy.h>

#include <cstdint>

namespace JXV::worksheet::model {

namespace {

constexpr int placesPerComparison = 3;

// The solution one place of a task gives: the content of a result-only text line, even an empty
// one; nothing for any other item or a line without a state.
void appendComparisonSolution(const IItem& item, QList<QString>& solutions)
{
    const auto* line = dynamic_cast<const ITextLineItem*>(&item);
    if (!line || line->visibility() != ItemVisibility::ResultOnly)
        return;
    if (const auto state = line->state())
        solutions.append(state->contentText());
}

} // namespace

NumberComparisonItem::NumberComparisonItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

NumberComparisonItem::~NumberComparisonItem() = default;

const QString& NumberComparisonItem::type() const
{
    return INumberComparisonItem::NODE_TYPE_ID;
}

int NumberComparisonItem::numRows() const
{
    return m_numRows;
}

void NumberComparisonItem::setNumRows(int count)
{
    setAndNotify(m_numRows, count, changedSignal());
}

int NumberComparisonItem::numColumns() const
{
    return m_numColumns;
}

void NumberComparisonItem::setNumColumns(int count)
{
    setAndNotify(m_numColumns, count, changedSignal());
}

bool NumberComparisonItem::showSolutionInManualMode() const
{
    return m_showSolutionInManualMode;
}

void NumberComparisonItem::setShowSolutionInManualMode(bool show)
{
    setAndNotify(m_showSolutionInManualMode, show, changedSignal());
}

double NumberComparisonItem::rowSpacingFactor() const
{
    return m_rowSpacingFactor;
}

void NumberComparisonItem::setRowSpacingFactor(double factor)
{
    setAndNotify(m_rowSpacingFactor, factor, changedSignal());
}

QList<QString> NumberComparisonItem::solutions() const
{
    QList<QString> result;
    const auto hierarchy = this->hierarchy();
    // The sign test must come before the multiplication: -2 rows and -3 columns would otherwise
    // give 6 tasks.
    if (!hierarchy || m_numRows <= 0 || m_numColumns <= 0)
        return result;
    // Counted in tasks: both counts as large as int allows still fit, and the walk ends with the
    // children, however many tasks remain.
    std::int64_t tasksLeft = std::int64_t{m_numRows} * m_numColumns;
    // With 2 rows and 1 column, tasksLeft starts at 2: the third item lowers it to 1, the sixth to
    // 0, which ends the loop. Counting items instead could overflow, as the largest product is
    // about 4.6e18 and three times that exceeds the 64-bit limit of about 9.2e18.
    int placesUsedInTask = 0;
    const std::size_t childCount = hierarchy->childCount();
    for (std::size_t index = 0; index < childCount && tasksLeft > 0; ++index) {
        const auto item = std::dynamic_pointer_cast<IItem>(hierarchy->child(index));
        // A child that is not an IItem takes no place, so it does not shift the grouping of the
        // items after it.
        if (!item)
            continue;
        appendComparisonSolution(*item, result);
        // An item uses up its place even if it gave no solution; counting solutions instead would
        // let the walk run on into children beyond the last task.
        if (++placesUsedInTask == placesPerComparison) {
            placesUsedInTask = 0;
            --tasksLeft;
        }
    }
    return result;
}

bool NumberComparisonItem::equals(const AbstractNode& other) const
{
    if (!BaseItem::equals(other))
        return false;
    const auto* item = dynamic_cast<const NumberComparisonItem*>(&other);
    // The null test on item guards the reads after it. The spacing factors are compared exactly,
    // without a tolerance.
    return item && m_numRows == item->m_numRows && m_numColumns == item->m_numColumns &&
           m_showSolutionInManualMode == item->m_showSolutionInManualMode &&
           m_rowSpacingFactor == item->m_rowSpacingFactor;
}

} // namespace JXV::worksheet::model
