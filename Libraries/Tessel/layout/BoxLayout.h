// BoxLayout, items in a row or a column.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/layout/ILayoutItem.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::layout {

// Items in a row or a column, each at its preferred extent along the direction and all at the
// largest extent across it.
class JXV_TESSEL_EXPORT BoxLayout : public ILayoutItem
{
public:
    // Any value other than Horizontal acts as Vertical.
    enum Direction : int
    {
        Horizontal = 0,
        Vertical = 1
    };

    explicit BoxLayout(Direction direction);
    ~BoxLayout() override;

    void addItem(std::unique_ptr<ILayoutItem> item);
    void setSpacing(int spacing);
    int spacing() const;
    void setMargin(int margin);
    int margin() const;
    int maxOrthogonalExtent() const;

    QSize preferredSize() const override;
    // Only the position of rect is used.
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;

private:
    bool isHorizontal() const { return m_direction == Horizontal; }

    Direction m_direction;
    int m_spacing = 0;
    int m_margin = 0;
    std::vector<std::unique_ptr<ILayoutItem>> m_items;
    QRect m_geometry;
};

} // namespace JXV::worksheet::model::layout
