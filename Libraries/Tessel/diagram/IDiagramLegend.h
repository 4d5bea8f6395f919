// IDiagramLegend, the legend of a chart: one coloured square and label per row.
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/Font.h>
#include <Tessel/diagram/DiagramLegendLayout.h>

#include <Serialization/ISerializationObject.h>

#include <Drillforge/GeometryTypes.h>

#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::worksheet::model::diagram {

class DiagramData;

// The legend of a chart: one coloured square and label per row, in as many columns as its width
// allows, laid out on request.
class IDiagramLegend : public virtual serialization::ISerializationObject
{
public:
    ~IDiagramLegend() override = default;

    // Rectangle, font, colour and rows.
    virtual bool operator==(const IDiagramLegend& other) const = 0;
    virtual bool operator!=(const IDiagramLegend& other) const = 0;

    virtual Signals::Signal<>& shapeChangedSignal() const = 0;
    virtual Signals::Signal<>& fontChangedSignal() const = 0;
    virtual Signals::Signal<>& fontColorChangedSignal() const = 0;

    virtual const exercise::Rectangle& shape() const = 0;
    // A new width or height lays the legend out again at once; a move keeps the layout.
    virtual void setShape(const exercise::Rectangle& shape) = 0;
    // Keeps x, y and width and takes the height the rows need at that width.
    virtual void setIdealShapeforWidth(const exercise::Rectangle& shape) = 0;
    virtual void setFont(const Font& font) = 0;
    virtual const Font& font() const = 0;
    virtual void setFontColor(const Color& color) = 0;
    virtual const Color& fontColor() const = 0;
    virtual int bulletLineThickness() const = 0;
    // The bound rows; a data object without rows once the chart's data is gone. Never null.
    virtual std::shared_ptr<DiagramData> diagramData() const = 0;
    // Computed when absent. Never null; one rectangle per row in each list.
    virtual std::shared_ptr<const DiagramLegendLayout> layout() const = 0;
    virtual std::shared_ptr<DiagramLegendLayout> layout() = 0;
};

} // namespace JXV::worksheet::model::diagram
