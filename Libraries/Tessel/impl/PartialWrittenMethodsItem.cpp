/*
 * Implements the item's accessors, its change notification and its comparison by value. Each
 * setter passes the field, the new value and the item's changedSignal() to setAndNotify, so
 * storing and signalling stay in one place. The settings shared with other written blocks live in
 * the base class and appear here only in the comparison.
 */
#include <Tessel/impl/PartialWrittenMethodsItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

PartialWrittenMethodsItem::PartialWrittenMethodsItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

PartialWrittenMethodsItem::~PartialWrittenMethodsItem() = default;

const QString& PartialWrittenMethodsItem::type() const
{
    return IPartialWrittenMethodsItem::NODE_TYPE_ID;
}

int PartialWrittenMethodsItem::numRows() const
{
    return m_numRows;
}

void PartialWrittenMethodsItem::setNumRows(int rows)
{
    setAndNotify(m_numRows, rows, changedSignal());
}

int PartialWrittenMethodsItem::numColumns() const
{
    return m_numColumns;
}

void PartialWrittenMethodsItem::setNumColumns(int columns)
{
    setAndNotify(m_numColumns, columns, changedSignal());
}

bool PartialWrittenMethodsItem::highlightSecondSummandBox() const
{
    return m_highlightSecondSummandBox;
}

void PartialWrittenMethodsItem::setHighlightSecondSummandBox(bool highlight)
{
    setAndNotify(m_highlightSecondSummandBox, highlight, changedSignal());
}

QColor PartialWrittenMethodsItem::highlightSecondSummandBoxColor() const
{
    return m_highlightSecondSummandBoxColor.toQColor();
}

void PartialWrittenMethodsItem::setHighlightSecondSummandBoxColor(const QColor& color)
{
    // Converted first, so that setAndNotify gets two values of the stored Color type.
    setAndNotify(m_highlightSecondSummandBoxColor, Color(color), changedSignal());
}

bool PartialWrittenMethodsItem::equals(const AbstractNode& other) const
{
    const auto* block = dynamic_cast<const PartialWrittenMethodsItem*>(&other);
    // The null test on block must stay ahead of the field comparisons, which dereference it. A
    // field added to the class has to be added here too, or items differing only in it compare
    // equal.
    return BaseItem::equals(other) && block && m_numRows == block->m_numRows &&
           m_numColumns == block->m_numColumns && sameSettingsAs(*block) &&
           m_highlightSecondSummandBox == block->m_highlightSecondSummandBox &&
           m_highlightSecondSummandBoxColor == block->m_highlightSecondSummandBoxColor;
}

} // namespace JXV::worksheet::model
