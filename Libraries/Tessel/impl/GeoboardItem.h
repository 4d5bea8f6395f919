/*
 * Declares the worksheet node that combines the common item behaviour with an owned geoboard and
 * an owned font. Its own state is two switches and a size, each bound to a named property through
 * which it is written, read and compared. Reading goes straight to the fields, while the setters
 * also notify.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IGeoboardItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>
#include <Tessel/impl/OwnedGeoboard.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Drillforge/Size.h>

#include <QSize>

namespace JXV::worksheet::model {

// Writes no "$(type)": after the base item's keys its geoboard, its font, the two sub-label switches
// and its board size as [width, height]. Compared property by property, the geoboard by value.
class JXV_TESSEL_EXPORT GeoboardItem : public virtual IGeoboardItem,
                                       public BaseItem,
                                       public OwnedGeoboard,
                                       public OwnedFontItem<IGeoboardItem>,
                                       public Comparable<GeoboardItem, INode>
{
public:
    GeoboardItem();
    ~GeoboardItem() override;

    const QString& type() const override;

    bool showUnitSubLabel() const override;
    void setShowUnitSubLabel(bool value) override;
    bool showValueSubLabel() const override;
    void setShowValueSubLabel(bool value) override;
    QSize boardSize() const override;
    void setBoardSize(const QSize& size) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<GeoboardItem, INode>::operator==;
    using Comparable<GeoboardItem, INode>::operator!=;

private:
    // Each field stands before the property that refers to it, because members are initialised in
    // the order of their declaration.
    bool m_showUnitSubLabel = false;
    FieldProperty<bool> m_propYshowUnitSubLabel{this, "showUnitSubLabel", m_showUnitSubLabel};
    bool m_showValueSubLabel = false;
    FieldProperty<bool> m_propYshowValueSubLabel{this, "showValueSubLabel", m_showValueSubLabel};
    QSize m_boardSize{5, 5};
    // Converts between QSize and the serializable size type, which a plain field property could
    // not do. The setter stores the value without emitting the change signal, unlike
    // setBoardSize().
    serialization::SerializationProperty<exercise::Size> m_propYboardSize{
        this, "boardSize", [this] { return exercise::Size{m_boardSize.width(), m_boardSize.height()}; },
        [this](const exercise::Size& size) { m_boardSize = QSize(size.width, size.height); }};
};

} // namespace JXV::worksheet::model
