/*
 * Declares the margin value as a serializable object whose four integers are each paired with a
 * named property. Both assignment operators lead to the one taking the interface, so any
 * implementation of it can be the source.
 */
#pragma once

#include <Tessel/IMarginComponent.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT MarginComponent : public serialization::PropertyValue<IMarginComponent>
{
public:
    static const std::string s_objectTypeID;

    // All four margins 0.
    MarginComponent();
    // As the assignment from the interface: the component keeps its identity and its signal.
    MarginComponent& operator=(const MarginComponent& other)
    {
        // The cast picks the overload for the interface. Without it the call would choose this
        // very operator again and recurse without end.
        return *this = static_cast<const IMarginComponent&>(other);
    }
    ~MarginComponent() override;

    const std::string& objectTypeID() const override;

    MarginComponent& operator=(const IMarginComponent& other) override;
    int left() const override;
    void setLeft(int left) override;
    int right() const override;
    void setRight(int right) override;
    int top() const override;
    void setTop(int top) override;
    int bottom() const override;
    void setBottom(int bottom) override;
    void set(const Margin& margin) override;
    Margin get() const override;
    QMargins toMargins() const override;

private:
    // Each margin stands directly before the property that names it in its initialiser; members
    // are initialised in declaration order, so a property must not move above its value.
    int m_left = 0;
    FieldProperty<int> m_propYleft{this, "left", m_left};
    int m_right = 0;
    FieldProperty<int> m_propYright{this, "right", m_right};
    int m_top = 0;
    FieldProperty<int> m_propYtop{this, "top", m_top};
    int m_bottom = 0;
    FieldProperty<int> m_propYbottom{this, "bottom", m_bottom};
};

} // namespace JXV::worksheet::model
