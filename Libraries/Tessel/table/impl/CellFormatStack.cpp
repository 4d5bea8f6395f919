/*
 * Answers one question at a time over an ordered list of cell formats. Each getter gives lookUp
 * one function that reads an entry's own value and one that asks the entry's fallback stack
 * through the same getter. Because of that recursion the formats must not form a cycle, or a value
 * set nowhere would be searched for without end.
 */
#include <Tessel/table/CellFormatStack.h>

#include <Tessel/table/CellFormat.h>

namespace JXV::worksheet::model::tableX {

namespace {

// Depth-first: an entry's own value, else its whole fallback chain, before the next entry.
template <class Own, class Fallback>
auto lookUp(const CellFormatStack::Formats& formats, Own own, Fallback fallback) -> decltype(own(*formats.front()))
{
    for (const auto& format : formats) {
        if (!format)
            continue;
        // Being set is what counts: a set colour that holds a null pointer ends the search too.
        if (auto value = own(*format))
            return value;
        // If A has no padding but its fallback has 0.1, and B after it has 0.2, the result is 0.1.
        if (auto value = fallback(format->fallback()))
            return value;
    }
    // Also the answer for an empty list, as front() is only named in decltype and never called.
    return {};
}

} // namespace

CellFormatStack::CellFormatStack() = default;

CellFormatStack::CellFormatStack(const Formats& formats) : m_formats(formats) {}

std::optional<FrameFormat> CellFormatStack::frame(Side side) const
{
    return lookUp(
        m_formats, [side](const CellFormat& format) { return format.baseFrame(side); },
        [side](const CellFormatStack& stack) { return stack.frame(side); });
}

std::optional<double> CellFormatStack::padding(Side side) const
{
    return lookUp(
        m_formats, [side](const CellFormat& format) { return format.basePadding(side); },
        [side](const CellFormatStack& stack) { return stack.padding(side); });
}

std::optional<HAlignment> CellFormatStack::hAlignment() const
{
    return lookUp(
        m_formats, [](const CellFormat& format) { return format.baseHAlignment(); },
        [](const CellFormatStack& stack) { return stack.hAlignment(); });
}

std::optional<VAlignment> CellFormatStack::vAlignment() const
{
    return lookUp(
        m_formats, [](const CellFormat& format) { return format.baseVAlignment(); },
        [](const CellFormatStack& stack) { return stack.vAlignment(); });
}

std::optional<std::shared_ptr<AbstractColor>> CellFormatStack::backgroundColor() const
{
    return lookUp(
        m_formats, [](const CellFormat& format) { return format.baseBackgroundColor(); },
        [](const CellFormatStack& stack) { return stack.backgroundColor(); });
}

} // namespace JXV::worksheet::model::tableX
