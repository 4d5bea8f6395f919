#include <Tessel/table/TableXFormat.h>

#include <Tessel/table/RelativeColor.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <algorithm>
#include <map>

namespace JXV::worksheet::model::tableX {

namespace {

// The copies of one initColors run, keyed by the colour object met. The keys are held, so no
// address is reused while the run lasts.
class ColorCopies
{
public:
    explicit ColorCopies(std::vector<std::shared_ptr<ReferenceColor>>& referenceColors)
        : m_referenceColors(referenceColors)
    {
    }

    std::shared_ptr<ReferenceColor> copyOf(const std::shared_ptr<ReferenceColor>& color)
    {
        auto& copy = m_references[color];
        if (!copy) {
            copy = std::make_shared<ReferenceColor>(*color);
            m_referenceColors.push_back(copy);
        }
        return copy;
    }

    std::shared_ptr<RelativeColor> copyOf(const std::shared_ptr<RelativeColor>& color)
    {
        auto& copy = m_relatives[color];
        if (!copy) {
            const auto reference = color->refColor();
            copy = std::make_shared<RelativeColor>(*color, reference ? copyOf(reference) : nullptr);
        }
        return copy;
    }

    // The colour's copy when it is a C, else null.
    template <class C>
    std::shared_ptr<AbstractColor> replacement(const std::shared_ptr<AbstractColor>& color)
    {
        if (const auto typed = std::dynamic_pointer_cast<C>(color))
            return copyOf(typed);
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<ReferenceColor>>& m_referenceColors;
    std::map<std::shared_ptr<ReferenceColor>, std::shared_ptr<ReferenceColor>> m_references;
    std::map<std::shared_ptr<RelativeColor>, std::shared_ptr<RelativeColor>> m_relatives;
};

// The cell formats of the entries, each once, in list order; entries without one are skipped.
std::vector<std::shared_ptr<CellFormat>> distinctFormats(const TableXFormat::Entries& entries)
{
    std::vector<std::shared_ptr<CellFormat>> formats;
    for (const auto& [key, format] : entries)
        if (format && std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    return formats;
}

// Replaces the background (own, or the first the fallback yields) and the colours of the own frame
// lines that are a C by their copies.
template <class C>
void replaceColors(CellFormat& format, ColorCopies& copies)
{
    if (const auto background = format.backgroundColor())
        if (const auto copy = copies.replacement<C>(*background))
            format.setBackgroundColor(copy);
    for (const Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
        auto& frame = format.baseFrame(side);
        if (!frame)
            continue;
        // Reading the drawn lines brings them up to date first.
        const std::size_t lineCount = frame->scaledLineFormats().size();
        for (std::size_t line = 0; line < lineCount; ++line)
            if (const auto copy = copies.replacement<C>(frame->scaledLineFormats().at(line).color()))
                frame->setLineColor(copy, line);
    }
}

} // namespace

TableXFormat::TableXFormat() = default;

TableXFormat::TableXFormat(const std::string& id, const Entries& formats, double previewCellWidth,
                           double previewCellHeight)
    : m_id(id), m_formats(formats), m_previewCellWidth(previewCellWidth), m_previewCellHeight(previewCellHeight)
{
    initColors();
}

TableXFormat::TableXFormat(const TableXFormat& other)
    : AbstractSerializationPropContainer(other),
      m_id(other.m_id),
      m_previewCellWidth(other.m_previewCellWidth),
      m_previewCellHeight(other.m_previewCellHeight)
{
    m_formats.reserve(other.m_formats.size());
    for (const auto& [key, format] : other.m_formats)
        m_formats.emplace_back(key, format ? std::make_shared<CellFormat>(*format) : nullptr);
    initColors();
}

TableXFormat::~TableXFormat() = default;

CellFormatStack TableXFormat::formatStack(int attributes) const
{
    CellFormatStack::Formats stack;
    for (const auto& [key, format] : m_formats)
        if (format && (key & ~attributes) == 0)
            stack.push_back(format);
    return CellFormatStack(stack);
}

void TableXFormat::initColors()
{
    m_referenceColors.clear();
    ColorCopies copies(m_referenceColors);
    const auto formats = distinctFormats(m_formats);
    for (const auto& format : formats)
        replaceColors<ReferenceColor>(*format, copies);
    for (const auto& format : formats)
        replaceColors<RelativeColor>(*format, copies);
}

void TableXFormat::initAfterDeserialization()
{
    initColors();
}

static const serialization::SerializationFactoryRegistrator<FrameFormat> FrameFormatSerializationFactoryRegistrator;
static const serialization::SerializationFactoryRegistrator<CellFormat> CellFormatSerializationFactoryRegistrator;
static const serialization::SerializationFactoryRegistrator<TableXFormat> TableXFormatSerializationFactoryRegistrator;

} // namespace JXV::worksheet::model::tableX
