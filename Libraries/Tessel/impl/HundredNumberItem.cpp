/*
 * Implements the hundred number item as a set of stored grid and display settings. Setters hand
 * the field, the new value and the item's change signal to setAndNotify, so every setting reports
 * through the same signal.
 */
#include <Tessel/impl/HundredNumberItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

HundredNumberItem::HundredNumberItem() : BaseItem(ManualModeAndResultGenerator) {}

HundredNumberItem::~HundredNumberItem() = default;

const QString& HundredNumberItem::type() const
{
    return IHundredNumberItem::NODE_TYPE_ID;
}

QSize HundredNumberItem::gridSize() const
{
    return m_gridSize;
}

void HundredNumberItem::setGridSize(const QSize& size)
{
    setAndNotify(m_gridSize, size, changedSignal());
}

bool HundredNumberItem::forceQuadraticCellSize() const
{
    return m_forceQuadraticCellSize;
}

void HundredNumberItem::setForceQuadraticCellSize(bool value)
{
    setAndNotify(m_forceQuadraticCellSize, value, changedSignal());
}

bool HundredNumberItem::showSolutionInManualMode() const
{
    return m_showSolutionInManualMode;
}

void HundredNumberItem::setShowSolutionInManualMode(bool value)
{
    setAndNotify(m_showSolutionInManualMode, value, changedSignal());
}

bool HundredNumberItem::grayOutHiddenCells() const
{
    return m_grayOutHiddenCells;
}

void HundredNumberItem::setGrayOutHiddenCells(bool value)
{
    setAndNotify(m_grayOutHiddenCells, value, changedSignal());
}

std::vector<RowCol> HundredNumberItem::hiddenCells() const
{
    return m_hiddenCells;
}

void HundredNumberItem::setHiddenCells(const std::vector<RowCol>& cells)
{
    // The cells are passed on as given: they are not checked against the grid size, sorted or
    // freed of duplicates here.
    setAndNotify(m_hiddenCells, cells, changedSignal());
}

bool HundredNumberItem::equals(const AbstractNode& other) const
{
    // Both parts must match: the node state and the registered properties. A new setting therefore
    // joins the comparison through its property, with no edit here.
    return AbstractNode::equals(other) && AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::worksheet::model
