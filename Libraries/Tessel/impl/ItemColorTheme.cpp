/*
 * Derives an item's fill colour, line colour and line width from one stored base colour, a flag
 * for white result backgrounds and a pen thickness kept outside the object. The setters pass the
 * shared changed signal to setAndNotify, and assignment runs both under one delayer. The derived
 * values are computed on request, so nothing has to be refreshed when an input changes.
 */
#include <Tessel/impl/ItemColorTheme.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>

namespace JXV::worksheet::model {

const std::string ItemColorTheme::s_objectTypeID = "ItemColorTheme";

static const PenBoundFactoryRegistrator<ItemColorThemeFactory> ItemColorThemeSerializationFactoryRegistrator;

ItemColorTheme::ItemColorTheme(const std::shared_ptr<Hostwork::IAppStateParam<int>>& penThickness)
    : m_penThickness(penThickness)
{
}

ItemColorTheme::~ItemColorTheme() = default;

const std::string& ItemColorTheme::objectTypeID() const
{
    return s_objectTypeID;
}

ItemColorTheme& ItemColorTheme::operator=(const IItemColorTheme& other)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setBaseColor(other.baseColor());
    setForceWhiteResultBackground(other.forceWhiteResultBackground());
    return *this;
}

QColor ItemColorTheme::baseColor() const
{
    return m_baseColor.toQColor();
}

void ItemColorTheme::setBaseColor(const QColor& color)
{
    setAndNotify(m_baseColor, Color(color), changedSignal());
}

bool ItemColorTheme::forceWhiteResultBackground() const
{
    return m_forceWhiteResultBackground;
}

void ItemColorTheme::setForceWhiteResultBackground(bool force)
{
    setAndNotify(m_forceWhiteResultBackground, force, changedSignal());
}

// Compares all components with Qt::transparent, not just the alpha, so a red with zero alpha still
// counts as coloured.
bool ItemColorTheme::isColored() const
{
    return baseColor() != QColor(Qt::transparent);
}

QColor ItemColorTheme::fillColor(FillColor kind) const
{
    if (!isColored())
        return QColor(Qt::transparent);
    switch (kind) {
    case Dark:
        return baseColor().darker(130);
    case Light:
        return baseColor().lighter(130);
    case ResultBackground:
        // Forced white reaches only coloured themes, as an uncoloured one has already returned
        // transparent above.
        return m_forceWhiteResultBackground ? QColor(Qt::white) : baseColor().lighter(130);
    default:
        return baseColor();
    }
}

QColor ItemColorTheme::lineColor() const
{
    return isColored() ? baseColor().darker(200) : QColor(Qt::black);
}

int ItemColorTheme::lineWidth(LineWidth kind) const
{
    // The pen thickness is a lower bound for each width: with a pen of 30, a coloured Medium gives
    // max(25, 30) = 30.
    const int minimum = penThicknessValue(m_penThickness);
    int candidate = minimum;
    if (kind == Thick)
        candidate = isColored() ? 50 : 45;
    else if (kind == Medium)
        candidate = isColored() ? 25 : minimum;
    return std::max(candidate, minimum);
}

} // namespace JXV::worksheet::model
