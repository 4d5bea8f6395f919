/*
 * Implements the frame's style, colour and thickness together with the values derived from them.
 * The setters go through setAndNotify with the one changed signal, and assignment from another
 * frame is a run of those setters under a signal delayer.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/VisualFrame.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace JXV::worksheet::model {

const std::string VisualFrame::s_objectTypeID = "VisualFrame";

static const PenBoundFactoryRegistrator<VisualFrameFactory> VisualFrameSerializationFactoryRegistrator;

VisualFrame::VisualFrame(const std::shared_ptr<Hostwork::IAppStateParam<int>>& penThickness)
    : m_penThickness(penThickness)
{
}

VisualFrame::~VisualFrame() = default;

const std::string& VisualFrame::objectTypeID() const
{
    return s_objectTypeID;
}

VisualFrame& VisualFrame::operator=(const IVisualFrame& other)
{
    // Created before the first setter and alive until the return, so a copy that alters style,
    // colour and thickness reaches listeners as one change, after all three are in place.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setStyle(other.style());
    setLineColor(other.lineColor());
    setLineThicknessLM(other.lineThicknessLM());
    return *this;
}

IVisualFrame::Style VisualFrame::style() const
{
    return m_style;
}

void VisualFrame::setStyle(Style style)
{
    setAndNotify(m_style, style, changedSignal());
}

QColor VisualFrame::lineColor() const
{
    return m_lineColor.toQColor();
}

void VisualFrame::setLineColor(const QColor& color)
{
    // Converted first, so that the new colour is compared with the held one in the stored form.
    setAndNotify(m_lineColor, Color(color), changedSignal());
}

int VisualFrame::lineThicknessLM() const
{
    return m_lineThicknessLM;
}

void VisualFrame::setLineThicknessLM(int thickness)
{
    setAndNotify(m_lineThicknessLM, thickness, changedSignal());
}

bool VisualFrame::hasFrame() const
{
    return m_style != None;
}

// Any int is accepted as a thickness, so the product is clamped rather than left to overflow.
int VisualFrame::lineThicknessLP() const
{
    // Widened before multiplying: 300000000 LM gives 3000000000, which exceeds a 32-bit int and is
    // returned as 2147483647.
    const std::int64_t lp = std::int64_t(m_lineThicknessLM) * 10;
    return static_cast<int>(std::clamp<std::int64_t>(lp, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int VisualFrame::effectiveLineThicknessLP() const
{
    // The pen value acts as a lower bound: with 1 LM, which is 10 LP, a pen value of 25 gives 25
    // and one of 5 gives 10. The style is not consulted, so a frame with style None still reports
    // a thickness.
    return std::max(lineThicknessLP(), penThicknessValue(m_penThickness));
}

} // namespace JXV::worksheet::model
