/*
 * Owns a root item and answers size and geometry from it; update moves it to a point at its
 * preferred size.
 */
#include <Tessel/layout/LayoutContainer.h>

namespace JXV::worksheet::model::layout {

// The root must not be null, as the methods below dereference it.
LayoutContainer::LayoutContainer(std::unique_ptr<ILayoutItem> root) : m_root(std::move(root)) {}

LayoutContainer::~LayoutContainer() = default;

QSize LayoutContainer::preferredSize() const
{
    return m_root->preferredSize();
}

QRect LayoutContainer::geometry() const
{
    return m_root->geometry();
}

void LayoutContainer::update(const QPoint& point)
{
    m_root->setGeometry(QRect(point, m_root->preferredSize()));
}

} // namespace JXV::worksheet::model::layout
