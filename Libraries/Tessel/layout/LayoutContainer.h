// LayoutContainer, which places a whole layout tree at a point.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/layout/ILayoutItem.h>

#include <QPoint>

#include <memory>

namespace JXV::worksheet::model::layout {

// Places a whole layout tree at a point; owns its root, which must not be empty.
class JXV_TESSEL_EXPORT LayoutContainer
{
public:
    explicit LayoutContainer(std::unique_ptr<ILayoutItem> root);
    ~LayoutContainer();

    QSize preferredSize() const;
    QRect geometry() const;
    // Gives the root its preferred size at point.
    void update(const QPoint& point);

private:
    std::unique_ptr<ILayoutItem> m_root;
};

} // namespace JXV::worksheet::model::layout
