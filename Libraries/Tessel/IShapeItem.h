// IShapeItem, what every line, arrow and area shape keeps: box, fill, pen, colours and texture.
#pragma once

#include <Tessel/TesselExport.h>

#include <Plinth/IEditableNode.h>

#include <Serialization/EnumNameTable.h>

#include <QColor>
#include <QString>

#include <cstdint>

namespace JXV::worksheet::model {

// What every line, arrow and area shape keeps: its own box (apart from the item shape), fill and pen
// settings, colours and texture settings. The model only stores them; the views draw. Every change
// is reported through the node's change signal.
class JXV_TESSEL_EXPORT IShapeItem : public virtual IEditableNode
{
public:
    enum class FillStyle : std::int32_t
    {
        Undefined = 99,
        None = 0,
        SingleColor = 1,
        TiledTexture = 2,
        TiledLining = 3
    };

    enum class PenStyle : std::int32_t
    {
        Undefined = 99,
        SolidLine = 0,
        DashLine = 1,
        DotLine = 2
    };

    ~IShapeItem() override = default;

    virtual int x() const = 0;
    virtual void setX(int x) = 0;
    virtual int y() const = 0;
    virtual void setY(int y) = 0;
    virtual int width() const = 0;
    virtual void setWidth(int width) = 0;
    virtual int height() const = 0;
    virtual void setHeight(int height) = 0;
    virtual int scriptVersion() const = 0;
    virtual void setScriptVersion(int version) = 0;
    virtual FillStyle defaultFillStyle() const = 0;
    virtual void setDefaultFillStyle(FillStyle style) = 0;
    virtual int defaultLineThickness() const = 0;
    virtual void setDefaultLineThickness(int thickness) = 0;
    // A stored component outside 0..255 (only a file brings one) gives an invalid colour.
    virtual QColor defaultLineColor() const = 0;
    virtual void setDefaultLineColor(const QColor& color) = 0;
    virtual QColor defaultFillColor() const = 0;
    virtual void setDefaultFillColor(const QColor& color) = 0;
    virtual bool isForcedQuadratic() const = 0;
    virtual void setIsForcedQuadratic(bool forced) = 0;
    // Plain texts: never resolved, checked or counted as content references.
    virtual QString textureFilePath() const = 0;
    virtual void setTextureFilePath(const QString& path) = 0;
    virtual QString fillLiningFilePath() const = 0;
    virtual void setFillLiningFilePath(const QString& path) = 0;
    virtual float fillTextureScale() const = 0;
    virtual void setFillTextureScale(float scale) = 0;
    virtual bool showTextureAsGrayScale() const = 0;
    virtual void setShowTextureAsGrayScale(bool gray) = 0;
    virtual PenStyle defaultPenStyle() const = 0;
    virtual void setDefaultPenStyle(PenStyle style) = 0;
};

// Stored by name; a value without a row is written "undefined", and any other name, a number or
// null reads as "undefined" (99).
JXV_SERIALIZATION_ENUM(IShapeItem::FillStyle, {{IShapeItem::FillStyle::Undefined, "undefined"},
                                               {IShapeItem::FillStyle::None, "none"},
                                               {IShapeItem::FillStyle::SingleColor, "singleColor"},
                                               {IShapeItem::FillStyle::TiledTexture, "tiledTexture"},
                                               {IShapeItem::FillStyle::TiledLining, "tiledLining"}})
JXV_SERIALIZATION_ENUM(IShapeItem::PenStyle, {{IShapeItem::PenStyle::Undefined, "undefined"},
                                              {IShapeItem::PenStyle::SolidLine, "solidLine"},
                                              {IShapeItem::PenStyle::DashLine, "dashLine"},
                                              {IShapeItem::PenStyle::DotLine, "dotLine"}})

} // namespace JXV::worksheet::model
