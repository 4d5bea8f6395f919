/*
 * Takes up room in a layout with a preferred size given at construction.
 */
#include <Tessel/layout/SpacerLayoutItem.h>

namespace JXV::worksheet::model::layout {

SpacerLayoutItem::SpacerLayoutItem(QSize size) : m_size(size) {}

SpacerLayoutItem::~SpacerLayoutItem() = default;

QSize SpacerLayoutItem::preferredSize() const
{
    return m_size;
}

void SpacerLayoutItem::setGeometry(const QRect& rect)
{
    // Kept as given, even when its size differs from m_size.
    m_geometry = rect;
}

QRect SpacerLayoutItem::geometry() const
{
    return m_geometry;
}

} // namespace JXV::worksheet::model::layout
