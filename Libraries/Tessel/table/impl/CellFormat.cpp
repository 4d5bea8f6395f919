/*
 * Keeps a cell's own frames, paddings, alignments and background colour, each of which may be
 * unset, and answers reads with the own value or, failing that, with what the fallback stack
 * finds. Frames sit in an array that is made when a side is first stored or handed out for
 * writing, so a format without frames needs none. A padding or alignment change made through a
 * setter goes to the listener first and then to a signal. Copying takes over just the own values,
 * tells nobody, and leaves the target's fallback and listener alone.
 */
#include <Tessel/table/CellFormat.h>

#include "ScopedDelay.h"

#include <optional>

#include <stdexcept>
#include <string>

namespace JXV::worksheet::model::tableX {

namespace {

// As the per-side array's own bounds check would say, before the array is made.
void requireSide(std::size_t index)
{
    if (index >= sideCount)
        throw std::out_of_range("CellFormat: no side " + std::to_string(index));
}

} // namespace

CellFormat::CellFormat() = default;

CellFormat::CellFormat(const CellFormat& other) : AbstractSerializationPropContainer(other)
{
    set(other);
}

CellFormat& CellFormat::operator=(const CellFormat& other)
{
    set(other);
    return *this;
}

CellFormat::~CellFormat() = default;

void CellFormat::set(const CellFormat& other)
{
    if (&other == this)
        return;
    // Copied side by side, so two formats never share an array and sides already set are assigned
    // in place.
    for (std::size_t index = 0; index < sideCount; ++index)
        storeFrame(index, other.frameAt(index));
    m_padding = other.m_padding;
    m_hAlignment = other.m_hAlignment;
    m_vAlignment = other.m_vAlignment;
    m_backgroundColor = other.m_backgroundColor;
}

// A set side is assigned (keeping its run-time values), an unset one constructed as a copy.
void CellFormat::storeFrame(std::size_t index, const std::optional<FrameFormat>& frame)
{
    // Unsetting a side of a format without an array is already done; going on would allocate one
    // just to hold an unset side.
    if (!frame && !m_frame)
        return;
    std::optional<FrameFormat>& side = frameSlot(index);
    if (!frame)
        side.reset();
    else if (side)
        *side = *frame;
    else
        side.emplace(*frame);
}

std::optional<FrameFormat> CellFormat::frame(Side side) const
{
    // The const overload is picked here, so looking up a frame does not make the array.
    if (const auto& own = baseFrame(side))
        return own;
    return m_fallback.frame(side);
}

std::optional<FrameFormat>& CellFormat::baseFrame(Side side)
{
    // Makes the array if there is none, even for a caller that goes on to read only.
    return frameSlot(sideIndex(side));
}

const std::optional<FrameFormat>& CellFormat::baseFrame(Side side) const
{
    return frameAt(sideIndex(side));
}

const std::optional<FrameFormat>& CellFormat::frameAt(std::size_t index) const
{
    // Shared by the formats that have no array, so it must stay unset; a reference to it does not
    // follow a frame stored later.
    static const std::optional<FrameFormat> unset;
    if (m_frame)
        return m_frame->at(index);
    // Without this, a bad index would read as an unset side here, yet throw once the array exists.
    requireSide(index);
    return unset;
}

std::optional<FrameFormat>& CellFormat::frameSlot(std::size_t index)
{
    if (!m_frame) {
        requireSide(index);
        m_frame = std::make_unique<Frames>();
    }
    return m_frame->at(index);
}

void CellFormat::setFrame(const FrameFormat& top, const FrameFormat& right, const FrameFormat& bottom,
                          const FrameFormat& left)
{
    setFrame(Side::Top, top);
    setFrame(Side::Right, right);
    setFrame(Side::Bottom, bottom);
    setFrame(Side::Left, left);
}

void CellFormat::setFrame(Side side, const FrameFormat& frame)
{
    // The frame is first copied into a temporary optional, so it may come from this format's own
    // array, and storeFrame sees it as set.
    storeFrame(sideIndex(side), frame);
}

void CellFormat::resetFrame(Side side)
{
    const std::size_t index = sideIndex(side);
    if (m_frame)
        m_frame->at(index).reset();
    else
        requireSide(index);
}

void CellFormat::resetFrame()
{
    // Sides are reset in place and the array is kept, so references handed out by baseFrame stay
    // valid.
    if (m_frame)
        for (auto& side : *m_frame)
            side.reset();
}

std::optional<double> CellFormat::basePadding(Side side) const
{
    return m_padding.at(sideIndex(side));
}

std::optional<double> CellFormat::padding(Side side) const
{
    if (const auto own = basePadding(side))
        return own;
    return m_fallback.padding(side);
}

void CellFormat::setPadding(double top, double right, double bottom, double left)
{
    // Listeners see one emission, after all four sides are set.
    std::optional<ScopedDelay> delay;
    if (m_paddingChangedSignal)
        delay.emplace(*m_paddingChangedSignal);
    // While this is set, paddingChanged only notes the change, and the listener is called at most
    // once. Over stored paddings 1, 2, 3, 5, setting 1, 2, 3, 4 changes the left side alone and
    // gives one call; setting equal values gives none.
    m_settingAllPaddings = true;
    m_paddingChangedMeanwhile = false;
    setPadding(Side::Top, top);
    setPadding(Side::Right, right);
    setPadding(Side::Bottom, bottom);
    setPadding(Side::Left, left);
    m_settingAllPaddings = false;
    if (m_paddingChangedMeanwhile && m_listener)
        m_listener->formatPaddingChanged();
}

void CellFormat::paddingChanged()
{
    if (m_settingAllPaddings)
        m_paddingChangedMeanwhile = true;
    else if (m_listener)
        m_listener->formatPaddingChanged();
    // Emitted during the four-sided setPadding too, where the ScopedDelay holds it back.
    emit(m_paddingChangedSignal);
}

void CellFormat::alignmentChanged()
{
    if (m_listener)
        m_listener->formatAlignmentChanged();
    emit(m_alignmentChangedSignal);
}

void CellFormat::setPadding(Side side, double padding)
{
    // Compared with the own value alone, so a padding equal to the fallback's is still stored and
    // announced.
    std::optional<double>& own = m_padding.at(sideIndex(side));
    // A NaN always differs.
    if (own && *own == padding)
        return;
    own = padding;
    paddingChanged();
}

void CellFormat::resetPadding(Side side)
{
    m_padding.at(sideIndex(side)).reset();
    paddingChanged();
}

std::optional<HAlignment> CellFormat::hAlignment() const
{
    if (m_hAlignment)
        return m_hAlignment;
    return m_fallback.hAlignment();
}

std::optional<VAlignment> CellFormat::vAlignment() const
{
    if (m_vAlignment)
        return m_vAlignment;
    return m_fallback.vAlignment();
}

void CellFormat::setHAlignment(HAlignment alignment)
{
    // An unset alignment equals no value, so a first set goes through even when it matches the
    // fallback.
    if (m_hAlignment == alignment)
        return;
    m_hAlignment = alignment;
    alignmentChanged();
}

void CellFormat::setVAlignment(VAlignment alignment)
{
    if (m_vAlignment == alignment)
        return;
    m_vAlignment = alignment;
    alignmentChanged();
}

void CellFormat::resetHAlignment()
{
    m_hAlignment.reset();
}

void CellFormat::resetVAlignment()
{
    m_vAlignment.reset();
}

CellFormat::OptionalColor CellFormat::backgroundColor() const
{
    if (m_backgroundColor)
        return m_backgroundColor;
    return m_fallback.backgroundColor();
}

void CellFormat::setBackgroundColor(const std::shared_ptr<AbstractColor>& color)
{
    // Shares the caller's colour object. A null pointer counts as a set value and hides the
    // fallback until resetBackgroundColor.
    m_backgroundColor = color;
}

void CellFormat::resetBackgroundColor()
{
    m_backgroundColor.reset();
}

void CellFormat::setFallback(const CellFormatStack& fallback)
{
    if (&fallback == &m_fallback)
        return;
    m_fallback = fallback;
}

} // namespace JXV::worksheet::model::tableX
