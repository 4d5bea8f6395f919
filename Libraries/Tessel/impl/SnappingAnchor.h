#pragma once

#include <Tessel/ISnappingAnchor.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Drillforge/GeometryTypes.h>

#include <Serialization/PropertyValue.h>

#include <Lexica/UniString.h>

#include <QMap>
#include <QVariant>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT SnappingAnchor : public serialization::PropertyValue<ISnappingAnchor>
{
public:
    static const std::string s_objectTypeID;

    // Not valid, at (0, 0), no tag, "combined".
    SnappingAnchor();
    // A valid anchor.
    SnappingAnchor(const QPointF& position, const QString& tag, ConnectionType type);
    // From host data with the keys "x", "y", "tag" and optionally "type" ("dragonly" or "dropzone");
    // without all three of the first keys the default anchor. A coordinate that is no finite number
    // reads as 0, so the anchor can always be saved.
    explicit SnappingAnchor(const QMap<QString, QVariant>& map);
    // The other's values with a signal of its own: no connection is copied.
    SnappingAnchor(const SnappingAnchor& other);
    // As the assignment from the interface: the anchor keeps its identity and its signal.
    SnappingAnchor& operator=(const SnappingAnchor& other)
    {
        return *this = static_cast<const ISnappingAnchor&>(other);
    }
    ~SnappingAnchor() override;

    const std::string& objectTypeID() const override;

    SnappingAnchor& operator=(const ISnappingAnchor& other) override;
    bool isValid() const override;
    void setIsValid(bool isValid) override;
    QPointF posPercentage() const override;
    void setPosPercentage(const QPointF& position) override;
    QString tag() const override;
    void setTag(const QString& tag) override;
    ConnectionType connectionType() const override;
    void setConnectionType(ConnectionType type) override;
    QPoint resolvePosition(QRect rect) const override;
    bool isDropZone() const override;
    bool isDragPoint() const override;
    std::shared_ptr<ISnappingAnchor> mirroredAndScaled(bool mirrorHorizontally, bool mirrorVertically,
                                                       double horizontalFactor, double verticalFactor) const override;

private:
    bool m_isValid = false;
    FieldProperty<bool> m_isValidProperty{this, "isValid", m_isValid};
    exercise::PointF m_posPercentage;
    FieldProperty<exercise::PointF> m_posPercentageProperty{this, "posPercentage", m_posPercentage};
    UniString m_tag;
    FieldProperty<UniString> m_tagProperty{this, "tag", m_tag};
    ConnectionType m_connectionType = combined;
    FieldProperty<ConnectionType> m_connectionTypeProperty{this, "connectionType", m_connectionType};
};

} // namespace JXV::worksheet::model
