/*
 * Declares a colour theme that can be serialized, and the factory that builds it. The theme owns a
 * base colour and a flag, each exposed under a key through a FieldProperty bound to the field,
 * while the pen thickness is only observed and is not a property. The factory takes its
 * construction from PenBoundFactory and adds a typed create call.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/IItemColorTheme.h>
#include <Tessel/IItemColorThemeFactory.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/PenBoundFactory.h>

#include <Serialization/PropertyValue.h>

#include <Core/IAppStateParam.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT ItemColorTheme : public serialization::PropertyValue<IItemColorTheme>
{
public:
    static const std::string s_objectTypeID;

    // Transparent (uncoloured), no forced white; refers to the pen parameter without owning it.
    explicit ItemColorTheme(const std::shared_ptr<Hostwork::IAppStateParam<int>>& penThickness = nullptr);
    // Forwards to the interface assignment, which copies the two values through the setters; this
    // theme keeps its own pen parameter.
    ItemColorTheme& operator=(const ItemColorTheme& other) { return *this = static_cast<const IItemColorTheme&>(other); }
    ~ItemColorTheme() override;

    const std::string& objectTypeID() const override;

    ItemColorTheme& operator=(const IItemColorTheme& other) override;
    QColor baseColor() const override;
    void setBaseColor(const QColor& color) override;
    bool forceWhiteResultBackground() const override;
    void setForceWhiteResultBackground(bool force) override;
    bool isColored() const override;
    QColor fillColor(FillColor kind) const override;
    QColor lineColor() const override;
    int lineWidth(LineWidth kind) const override;

private:
    // Weak, so a theme does not keep the parameter alive; lineWidth() reads it through
    // penThicknessValue at each call.
    std::weak_ptr<Hostwork::IAppStateParam<int>> m_penThickness;
    Color m_baseColor{0, 0, 0, 0};
    // Declared after the field it refers to, so the field is initialised first.
    FieldProperty<Color> m_baseColorProperty{this, "baseColor", m_baseColor};
    bool m_forceWhiteResultBackground = false;
    FieldProperty<bool> m_forceWhiteProperty{this, "forceWhiteResultBackground", m_forceWhiteResultBackground};
};

// "ITEM_COLOR_THEME_FACTORY", and the serialization factory of "ItemColorTheme".
class JXV_TESSEL_EXPORT ItemColorThemeFactory
    : public PenBoundFactory<ItemColorTheme, IItemColorTheme, IItemColorThemeFactory>
{
public:
    using PenBoundFactory::PenBoundFactory;

    std::shared_ptr<ItemColorTheme> createItemColorTheme() const { return createObject(); }
};

} // namespace JXV::worksheet::model
