/*
 * Declares a small serializable value made of a visibility flag and a colour. Each field is paired
 * with a FieldProperty that gives it its key in the serialized form, and both kinds of assignment
 * end in the same setters.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/IItemFrame.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT ItemFrame : public serialization::PropertyValue<IItemFrame>
{
public:
    static const std::string s_objectTypeID;

    // Hidden, opaque grey.
    ItemFrame();
    // As the assignment from the interface: the frame keeps its identity and its signal.
    ItemFrame& operator=(const ItemFrame& other) { return *this = static_cast<const IItemFrame&>(other); }
    ~ItemFrame() override;

    const std::string& objectTypeID() const override;

    ItemFrame& operator=(const IItemFrame& other) override;
    bool isVisible() const override;
    void setIsVisible(bool visible) override;
    QColor color() const override;
    void setColor(const QColor& color) override;

private:
    bool m_isVisible = false;
    // Bound to the member above it and declared after it, so the flag has its value first.
    FieldProperty<bool> m_propYisVisible{this, "isVisible", m_isVisible};
    Color m_color = colors::gray;
    FieldProperty<Color> m_propYcolor{this, "color", m_color};
};

} // namespace JXV::worksheet::model
