// CellFormat, the optional look of a cell: frames, paddings, alignments and a background.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/AbstractColor.h>
#include <Tessel/table/Alignment.h>
#include <Tessel/table/CellFormatStack.h>
#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/Side.h>
#include <Tessel/table/impl/IdentityComparedProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationPropertyArray.h>

#include <Core/Signals/Signal.h>

#include <array>
#include <memory>
#include <optional>

namespace JXV::worksheet::model::tableX {

// The optional look of a cell: a frame and a padding per side, the two alignments and a background.
// What it leaves unset is looked up in its fallback stack, which is never stored, copied or compared.
class JXV_TESSEL_EXPORT CellFormat : public serialization::AbstractSerializationPropContainer
{
public:
    using OptionalColor = std::optional<std::shared_ptr<AbstractColor>>;

    CellFormat();
    // The values with new signals and an empty fallback; nothing is emitted.
    CellFormat(const CellFormat& other);
    // set: the values only; the signals, their connections and the fallback stay.
    CellFormat& operator=(const CellFormat& other);
    ~CellFormat() override;

    void set(const CellFormat& other);

    std::optional<FrameFormat> frame(Side side) const;
    std::optional<FrameFormat>& baseFrame(Side side);
    const std::optional<FrameFormat>& baseFrame(Side side) const;
    // Without a signal.
    void setFrame(const FrameFormat& top, const FrameFormat& right, const FrameFormat& bottom, const FrameFormat& left);
    void setFrame(Side side, const FrameFormat& frame);
    void resetFrame(Side side);
    void resetFrame();

    std::optional<double> padding(Side side) const;
    // Emits once at most, after all four sides are set.
    void setPadding(double top, double right, double bottom, double left);
    void setPadding(Side side, double padding);
    // Emits also when the side was unset.
    void resetPadding(Side side);

    std::optional<HAlignment> hAlignment() const;
    std::optional<VAlignment> vAlignment() const;
    void setHAlignment(HAlignment alignment);
    void setVAlignment(VAlignment alignment);
    // Without a signal.
    void resetHAlignment();
    void resetVAlignment();

    // Set to a null colour means no background, and still hides the fallback.
    OptionalColor backgroundColor() const;
    // Stores without comparing and without a signal.
    void setBackgroundColor(const std::shared_ptr<AbstractColor>& color);
    void resetBackgroundColor();

    const CellFormatStack& fallback() const { return m_fallback; }
    void setFallback(const CellFormatStack& fallback);

    // The format's own values, without the fallback.
    std::optional<double> basePadding(Side side) const;
    std::optional<HAlignment> baseHAlignment() const { return m_hAlignment; }
    std::optional<VAlignment> baseVAlignment() const { return m_vAlignment; }
    const OptionalColor& baseBackgroundColor() const { return m_backgroundColor; }

    // The cell whose format this is, told of padding and alignment changes before the signals'
    // listeners are: a cell would otherwise need two connections of its own. Copies have none.
    class Listener
    {
    public:
        virtual void formatPaddingChanged() = 0;
        virtual void formatAlignmentChanged() = 0;

    protected:
        ~Listener() = default;
    };
    void setListener(Listener* listener) { m_listener = listener; }

    // Made at the first ask: most formats are copies nobody listens to.
    Signals::Signal<>& paddingChangedSignal() const { return made(m_paddingChangedSignal); }
    Signals::Signal<>& alignmentChangedSignal() const { return made(m_alignmentChangedSignal); }

private:
    void storeFrame(std::size_t index, const std::optional<FrameFormat>& frame);
    const std::optional<FrameFormat>& frameAt(std::size_t index) const;
    std::optional<FrameFormat>& frameSlot(std::size_t index);

    using Frames = std::array<std::optional<FrameFormat>, sideCount>;

    static Signals::Signal<>& made(std::shared_ptr<Signals::Signal<>>& signal)
    {
        if (!signal)
            signal = std::make_shared<Signals::Signal<>>();
        return *signal;
    }
    static void emit(const std::shared_ptr<Signals::Signal<>>& signal)
    {
        if (signal)
            signal->emit();
    }
    void paddingChanged();
    void alignmentChanged();

    // What a cell's layout looks up, first and together: a large table's edits touch few cache lines
    // per cell.
    std::array<std::optional<double>, sideCount> m_padding;
    std::optional<HAlignment> m_hAlignment;
    std::optional<VAlignment> m_vAlignment;
    CellFormatStack m_fallback;

    Listener* m_listener = nullptr;
    // While all four paddings are set, the listener hears once at the end.
    bool m_settingAllPaddings = false;
    bool m_paddingChangedMeanwhile = false;

    mutable std::shared_ptr<Signals::Signal<>> m_paddingChangedSignal;
    mutable std::shared_ptr<Signals::Signal<>> m_alignmentChangedSignal;

    // Made when a side gets a frame of its own: most cells take every frame from their fallback, and
    // a table's many cells stay small.
    std::unique_ptr<Frames> m_frame;
    serialization::SerializationPropertyArray<FrameFormat, sideCount> m_frameProperty{
        this, "frame", [this](std::size_t index) -> const std::optional<FrameFormat>& { return frameAt(index); },
        [this](std::size_t index, const std::optional<FrameFormat>& frame) { storeFrame(index, frame); }};
    serialization::SerializationPropertyArray<double, sideCount> m_paddingProperty{
        this, "padding", [this](std::size_t index) -> const std::optional<double>& { return m_padding.at(index); },
        [this](std::size_t index, const std::optional<double>& padding) { m_padding.at(index) = padding; }};
    serialization::SerializationProperty<std::optional<HAlignment>,
                                         serialization::FieldAccess<std::optional<HAlignment>>>
        m_hAlignmentProperty{this, "hAlignment", serialization::FieldAccess<std::optional<HAlignment>>(m_hAlignment)};
    serialization::SerializationProperty<std::optional<VAlignment>,
                                         serialization::FieldAccess<std::optional<VAlignment>>>
        m_vAlignmentProperty{this, "vAlignment", serialization::FieldAccess<std::optional<VAlignment>>(m_vAlignment)};
    OptionalColor m_backgroundColor;
    OptionalSharedObjectProperty<AbstractColor> m_backgroundColorProperty{this, "backgroundColor", m_backgroundColor};
};

} // namespace JXV::worksheet::model::tableX
