#pragma once

#include <Tessel/IItemShape.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

// The rotation angle is always finite, so that every shape can be saved: non-finite angles are
// refused where they would enter.
class JXV_TESSEL_EXPORT ItemShape : public serialization::PropertyValue<IItemShape>
{
public:
    static const std::string s_objectTypeID;

    // (0, 0, 6300, 2960), angle 0.
    ItemShape();
    // Fields set directly; a non-finite angle gives 0.
    ItemShape(const QRect& rect, const float& angle);
    // Corner coordinates: left a, top b, right c, bottom d.
    ItemShape(int a, int b, int c, int d);
    explicit ItemShape(const IItemShape& other);
    // other must not be null.
    explicit ItemShape(const IItemShape* other);
    ItemShape(const ItemShape& other) : ItemShape(static_cast<const IItemShape&>(other)) {}
    // As the assignment from the interface: the shape keeps its identity and its signal.
    ItemShape& operator=(const ItemShape& other) { return *this = static_cast<const IItemShape&>(other); }
    ~ItemShape() override;

    const std::string& objectTypeID() const override;

    ItemShape& operator=(const IItemShape& other) override;
    bool operator==(const IItemShape& other) const override;
    using PropertyValue::operator==;
    // Two concrete shapes compare geometrically, without the reversed-operand ambiguity of C++20.
    bool operator==(const ItemShape& other) const { return *this == static_cast<const IItemShape&>(other); }
    bool equalsIgnoringPosition(const IItemShape& other) const override;
    bool equals(const IItemShape& other, const int& tolerance, const float& angleTolerance) const override;
    void apply(const QRect& rect, float angle) override;

    int x() const override;
    void setX(int x) override;
    int y() const override;
    void setY(int y) override;
    int width() const override;
    void setWidth(int width) override;
    int height() const override;
    void setHeight(int height) override;
    QList<QPoint> vertices() const override;
    float rotationAngle() const override;
    // A non-finite angle is not stored; as it never equals the stored angle, the call still counts
    // as a change and emits.
    void setRotationAngle(float angle) override;
    bool hasRotation() const override;
    QRect boundingRectangle() const override;
    QRect rectangle() const override;
    void setRectangle(QRect rect) override;
    // Offsets that would take the shape outside the integer range change nothing.
    void move(QSize offset) override;
    // A non-finite angle, or a result outside the integer range, changes nothing.
    void rotateAroundPoint(const QPoint& centre, const float& angle) override;
    // Non-finite factors, or results outside the integer range, change nothing.
    void scaleInParentSpace(float xFactor, float yFactor, const IItemShape& parent) override;
    QTransform transformToRotatedSpace() const override;
    QTransform transformToNonRotatedSpace() const override;

    // Reads json as reading a new shape and assigning it would: keys it lacks get a new shape's
    // values, a change emits once, and a failure leaves the shape as it was.
    void readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                     serialization::DeSerializer* reader);

private:
    static constexpr int kDefaultWidth = 6300;
    static constexpr int kDefaultHeight = 2960;

    QTransform rotationAboutCentre(float angle) const;
    void moveTo(int x, int y);

    int m_x = 0;
    FieldProperty<int> m_propYx{this, "x", m_x};
    int m_y = 0;
    FieldProperty<int> m_propYy{this, "y", m_y};
    int m_width = kDefaultWidth;
    FieldProperty<int> m_propYwidth{this, "width", m_width};
    int m_height = kDefaultHeight;
    FieldProperty<int> m_propYheight{this, "height", m_height};
    float m_rotationAngle = 0.0f;
    FieldProperty<float> m_propYrotationAngle{this, "rotationAngle", m_rotationAngle};
};

} // namespace JXV::worksheet::model
