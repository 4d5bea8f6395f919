// IMathGridItem, a free-standing maths grid of equal cells.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QColor>
#include <QString>

#include <cstdint>

namespace JXV::worksheet::model {

// A free-standing maths grid: equal cells of a set size, drawn in one line colour and one style.
// Sizes and colour components are stored as given; whoever draws the grid bounds them.
class JXV_TESSEL_EXPORT IMathGridItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    enum CellStyle : std::int32_t
    {
        Box = 0,
        Circle = 1,
        Octagon = 2,
        DottedGrid = 3,
        IsometricGrid = 4
    };

    ~IMathGridItem() override = default;

    virtual int cellWidthLP() const = 0;
    virtual void setCellWidthLP(int width) = 0;
    virtual int cellHeightLP() const = 0;
    virtual void setCellHeightLP(int height) = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor lineColor() const = 0;
    virtual void setLineColor(const QColor& color) = 0;
    virtual CellStyle cellStyle() const = 0;
    virtual void setCellStyle(CellStyle style) = 0;
};

JXV_SERIALIZATION_ENUM(IMathGridItem::CellStyle, {{IMathGridItem::Box, "Box"},
                                                  {IMathGridItem::Circle, "Circle"},
                                                  {IMathGridItem::Octagon, "Octagon"},
                                                  {IMathGridItem::DottedGrid, "DottedGrid"},
                                                  {IMathGridItem::IsometricGrid, "IsometricGrid"}})

} // namespace JXV::worksheet::model
