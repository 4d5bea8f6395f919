/*
 * Holds the settings of an arithmetic table: the operation, the two value counts, the solution
 * flag and a colour theme. The plain values report their changes through setAndNotify. The theme
 * reports through a relay that is connected when the first theme is adopted.
 */
#include <Tessel/impl/ArithmeticTableItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

ArithmeticTableItem::ArithmeticTableItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

ArithmeticTableItem::~ArithmeticTableItem()
{
    // The theme is handed out as a shared pointer and can outlive the item. Cutting the relay
    // keeps a later theme change from reaching a destroyed table.
    m_colorThemeConnection.disconnect();
}

const QString& ArithmeticTableItem::type() const
{
    return IArithmeticTableItem::NODE_TYPE_ID;
}

exercise::ArithmeticOperation ArithmeticTableItem::arithmeticOperation() const
{
    return m_arithmeticOperation;
}

void ArithmeticTableItem::setArithmeticOperation(exercise::ArithmeticOperation operation)
{
    setAndNotify(m_arithmeticOperation, operation, changedSignal());
}

int ArithmeticTableItem::xValueCount() const
{
    return m_xValueCount;
}

void ArithmeticTableItem::setXValueCount(int count)
{
    setAndNotify(m_xValueCount, count, changedSignal());
}

int ArithmeticTableItem::yValueCount() const
{
    return m_yValueCount;
}

void ArithmeticTableItem::setYValueCount(int count)
{
    setAndNotify(m_yValueCount, count, changedSignal());
}

bool ArithmeticTableItem::showSolutionInManualMode() const
{
    return m_showSolutionInManualMode;
}

void ArithmeticTableItem::setShowSolutionInManualMode(bool show)
{
    setAndNotify(m_showSolutionInManualMode, show, changedSignal());
}

std::shared_ptr<IItemColorTheme> ArithmeticTableItem::colorTheme() const
{
    return m_colorTheme;
}

void ArithmeticTableItem::setColorTheme(std::shared_ptr<IItemColorTheme> theme)
{
    if (!theme || theme == m_colorTheme)
        return;
    // Copying keeps both the relay and the pointers that callers got from colorTheme() valid;
    // swapping the object would leave them on the old theme.
    if (m_colorTheme) {
        *m_colorTheme = *theme;
        return;
    }
    // The parameter is empty after the move. The relay is connected afterwards because
    // connectColorThemeSignal reads the member.
    m_colorTheme = std::move(theme);
    connectColorThemeSignal();
}

void ArithmeticTableItem::connectColorThemeSignal()
{
    // The new connection takes the place of the old one, so a repeated call does not relay a
    // change twice.
    if (m_colorTheme)
        m_colorThemeConnection = forwardChanges(m_colorTheme->changedSignal(), *this);
    else
        m_colorThemeConnection.disconnect();
}

bool ArithmeticTableItem::equals(const AbstractNode& other) const
{
    if (!BaseItem::equals(other))
        return false;
    const auto* table = dynamic_cast<const ArithmeticTableItem*>(&other);
    if (!table)
        return false;
    // Two themes are compared by value and two missing ones count as equal. With just one present
    // the items differ, as with a directly constructed table and one from the factory.
    const bool sameTheme = m_colorTheme && table->m_colorTheme ? *m_colorTheme == *table->m_colorTheme
                                                               : !m_colorTheme && !table->m_colorTheme;
    return sameTheme && m_arithmeticOperation == table->m_arithmeticOperation &&
           m_xValueCount == table->m_xValueCount && m_yValueCount == table->m_yValueCount &&
           m_showSolutionInManualMode == table->m_showSolutionInManualMode;
}

} // namespace JXV::worksheet::model
