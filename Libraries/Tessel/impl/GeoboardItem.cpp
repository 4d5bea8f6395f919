/*
 * Implements a worksheet node around an owned geoboard and font; its setters hand field, new value
 * and change signal to setAndNotify, so storing and reporting stay together.
 */
#include <Tessel/impl/GeoboardItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

GeoboardItem::GeoboardItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedGeoboard(this),
      OwnedFontItem(this)
{
}

GeoboardItem::~GeoboardItem() = default;

const QString& GeoboardItem::type() const
{
    return IGeoboardItem::NODE_TYPE_ID;
}

bool GeoboardItem::showUnitSubLabel() const
{
    return m_showUnitSubLabel;
}

void GeoboardItem::setShowUnitSubLabel(bool value)
{
    setAndNotify(m_showUnitSubLabel, value, changedSignal());
}

bool GeoboardItem::showValueSubLabel() const
{
    return m_showValueSubLabel;
}

void GeoboardItem::setShowValueSubLabel(bool value)
{
    setAndNotify(m_showValueSubLabel, value, changedSignal());
}

QSize GeoboardItem::boardSize() const
{
    return m_boardSize;
}

void GeoboardItem::setBoardSize(const QSize& size)
{
    setAndNotify(m_boardSize, size, changedSignal());
}

// Both parts must agree: what the node base compares, and the serialized properties, which is
// where the sub-label switches and the board size come in.
bool GeoboardItem::equals(const AbstractNode& other) const
{
    return AbstractNode::equals(other) && AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::worksheet::model
