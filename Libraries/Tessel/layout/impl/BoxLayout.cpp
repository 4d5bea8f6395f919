/*
 * Lines items up along one direction and stretches them to a common extent across it. Sizes are
 * asked from the items anew on each call, so after an item's preferred size changes, setGeometry
 * has to run again to move its neighbours.
 */
#include <Tessel/layout/BoxLayout.h>

#include <algorithm>

namespace JXV::worksheet::model::layout {

BoxLayout::BoxLayout(Direction direction) : m_direction(direction) {}

BoxLayout::~BoxLayout() = default;

void BoxLayout::addItem(std::unique_ptr<ILayoutItem> item)
{
    // An empty pointer is ignored, which lets the loops below use every item unchecked.
    if (item)
        m_items.push_back(std::move(item));
}

void BoxLayout::setSpacing(int spacing)
{
    m_spacing = spacing;
}

int BoxLayout::spacing() const
{
    return m_spacing;
}

void BoxLayout::setMargin(int margin)
{
    m_margin = margin;
}

int BoxLayout::margin() const
{
    return m_margin;
}

int BoxLayout::maxOrthogonalExtent() const
{
    int extent = 0;
    for (const auto& item : m_items) {
        const QSize size = item->preferredSize();
        extent = std::max(extent, isHorizontal() ? size.height() : size.width());
    }
    return extent;
}

QSize BoxLayout::preferredSize() const
{
    const int margins = 2 * m_margin;
    // Without items there are no gaps; size() - 1 below would wrap around.
    if (m_items.empty())
        return QSize(margins, margins);
    int along = margins + static_cast<int>(m_items.size() - 1) * m_spacing;
    for (const auto& item : m_items) {
        const QSize size = item->preferredSize();
        along += isHorizontal() ? size.width() : size.height();
    }
    const int across = margins + maxOrthogonalExtent();
    return isHorizontal() ? QSize(along, across) : QSize(across, along);
}

// Example: a horizontal box at (0, 0) with margin 10, spacing 5 and items of 30 x 8 and 20 x 12
// puts them at x = 10 and x = 45, both 12 high; preferredSize() gives 75 x 32.
void BoxLayout::setGeometry(const QRect& rect)
{
    m_geometry = rect;
    const int across = maxOrthogonalExtent();
    QPoint cursor(rect.x() + m_margin, rect.y() + m_margin);
    for (const auto& item : m_items) {
        const QSize size = item->preferredSize();
        if (isHorizontal()) {
            item->setGeometry(QRect(cursor.x(), cursor.y(), size.width(), across));
            cursor.rx() += size.width() + m_spacing;
        } else {
            item->setGeometry(QRect(cursor.x(), cursor.y(), across, size.height()));
            cursor.ry() += size.height() + m_spacing;
        }
    }
}

QRect BoxLayout::geometry() const
{
    return m_geometry;
}

} // namespace JXV::worksheet::model::layout
