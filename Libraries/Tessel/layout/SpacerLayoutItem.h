// SpacerLayoutItem, which reserves a fixed size.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/layout/ILayoutItem.h>

namespace JXV::worksheet::model::layout {

// Reserves a fixed size.
class JXV_TESSEL_EXPORT SpacerLayoutItem : public ILayoutItem
{
public:
    explicit SpacerLayoutItem(QSize size);
    ~SpacerLayoutItem() override;

    QSize preferredSize() const override;
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;

private:
    QSize m_size;
    QRect m_geometry;
};

} // namespace JXV::worksheet::model::layout
