/*
 * Declares a frame value made of a style, a line colour and a thickness, along with the factory
 * that creates it. Each of these values is a field paired with a property that serializes it,
 * while the LP thicknesses are computed on request. The effective thickness also depends on the
 * pen parameter given at construction, which is not part of the serialized values.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/IVisualFrame.h>
#include <Tessel/IVisualFrameFactory.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/PenBoundFactory.h>

#include <Serialization/PropertyValue.h>

#include <Core/IAppStateParam.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT VisualFrame : public serialization::PropertyValue<IVisualFrame>
{
public:
    static const std::string s_objectTypeID;

    // No frame, opaque black, 1 LM; refers to the pen parameter without owning it.
    explicit VisualFrame(const std::shared_ptr<Hostwork::IAppStateParam<int>>& penThickness = nullptr);
    // Without this overload the implicitly declared copy assignment would be the better match
    // between two VisualFrames and would bypass the setters. The cast selects the interface
    // overload instead.
    VisualFrame& operator=(const VisualFrame& other) { return *this = static_cast<const IVisualFrame&>(other); }
    ~VisualFrame() override;

    const std::string& objectTypeID() const override;

    VisualFrame& operator=(const IVisualFrame& other) override;
    Style style() const override;
    void setStyle(Style style) override;
    QColor lineColor() const override;
    void setLineColor(const QColor& color) override;
    int lineThicknessLM() const override;
    void setLineThicknessLM(int thickness) override;
    bool hasFrame() const override;
    int lineThicknessLP() const override;
    int effectiveLineThicknessLP() const override;

    // Empty when the frame has none or it is gone.
    std::shared_ptr<Hostwork::IAppStateParam<int>> penThicknessParam() const { return m_penThickness.lock(); }

private:
    // Neither assignment touches this, so a frame that takes over another's look keeps the pen it
    // was built with.
    std::weak_ptr<Hostwork::IAppStateParam<int>> m_penThickness;
    Style m_style = None;
    // The property refers to the field above it, so reading a document writes straight into
    // m_style. The key string is part of the stored format: after a rename, values saved under the
    // old key are no longer found.
    FieldProperty<Style> m_styleProperty{this, "style", m_style};
    Color m_lineColor = colors::black;
    FieldProperty<Color> m_lineColorProperty{this, "lineColor", m_lineColor};
    int m_lineThicknessLM = 1;
    FieldProperty<int> m_lineThicknessProperty{this, "lineThicknessLM", m_lineThicknessLM};
};

// "VISUAL_FRAME_FACTORY", and the serialization factory of "VisualFrame".
class JXV_TESSEL_EXPORT VisualFrameFactory : public PenBoundFactory<VisualFrame, IVisualFrame, IVisualFrameFactory>
{
public:
    using PenBoundFactory::PenBoundFactory;

    std::shared_ptr<VisualFrame> createVisualFrame() const { return createObject(); }
};

} // namespace JXV::worksheet::model
