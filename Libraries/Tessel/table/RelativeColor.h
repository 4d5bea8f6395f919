// RelativeColor, a colour designed relative to a reference colour, recomputed when that changes.
#pragma once

#include <Tessel/table/AbstractColor.h>
#include <Tessel/table/ReferenceColor.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model::tableX {

// A colour designed relative to a reference colour: its base colour shifted by the reference colour's
// offsets, recomputed whenever the reference colour changes. Without a reference colour it is the
// base colour itself.
class JXV_TESSEL_EXPORT RelativeColor : public AbstractColor
{
public:
    static const std::string s_objectTypeID;

    RelativeColor();
    explicit RelativeColor(const Color& baseColor);
    RelativeColor(const std::string& id, const Color& baseColor, const std::shared_ptr<ReferenceColor>& refColor);
    // Shares the other's reference colour and subscribes to it.
    RelativeColor(const RelativeColor& other);
    // The other's id and base colour, bound to refColor (or to the other's reference colour when null).
    RelativeColor(const RelativeColor& other, const std::shared_ptr<ReferenceColor>& refColor);
    // The id, the base colour and the binding; the result is recomputed.
    RelativeColor& operator=(const RelativeColor& other);
    ~RelativeColor() override;

    const std::string& objectTypeID() const override;

    operator Color() const override;

    Color baseColor() const { return m_baseColor; }
    std::shared_ptr<ReferenceColor> refColor() const { return m_refColor; }
    // Rebinds (nothing for the pointer already held); the result is not recomputed.
    void setRefColor(const std::shared_ptr<ReferenceColor>& refColor);
    void updateResultingColor();
    // x scaled by a factor f > 0, or pulled towards 1 by f < 0.
    static double applyOffset(double x, double f);

    void initAfterDeserialization() override;

private:
    Color m_baseColor{0, 0, 0, 255};
    serialization::SerializationProperty<Color, serialization::FieldAccess<Color>> m_baseColorProperty{
        this, "baseColor", serialization::FieldAccess<Color>(m_baseColor)};
    std::shared_ptr<ReferenceColor> m_refColor;
    // Reading stores the pointer only; the binding is made by setRefColor.
    serialization::SerializationProperty<std::shared_ptr<ReferenceColor>,
                                         serialization::FieldAccess<std::shared_ptr<ReferenceColor>>>
        m_refColorProperty{this, "refColor", serialization::FieldAccess<std::shared_ptr<ReferenceColor>>(m_refColor)};
    nod::scoped_connection m_refColorConnection;
    Color m_resultingColor{0, 0, 0, 255};
};

} // namespace JXV::worksheet::model::tableX
