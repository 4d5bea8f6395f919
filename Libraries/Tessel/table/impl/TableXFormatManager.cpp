/*
 * Builds the built-in table formats and keeps the pictures that show them. The constructor runs
 * each entry function of builtInFormats once and stores the result; format() looks one up by id,
 * and createFormat() hands out a copy. createPreview() draws a sample table with such a copy and
 * keeps the full-size image, from which preview() derives a set of scaled images per height on
 * first demand. That set stays as it was made, so createPreview() has to run for an id before
 * preview() is first asked for a given height.
 */
#include <Tessel/table/TableXFormatManager.h>

#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ITableXItem.h>
#include <Tessel/table/RelativeColor.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTableFormatRenderer.h>

#include <Plinth/INodeFactory.h>

#include <Core/BaseException.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace JXV::worksheet::model::tableX {

namespace {

constexpr int sampleCells = 4;

std::shared_ptr<CellFormat> cellFormat() { return std::make_shared<CellFormat>(); }

void setPaddingAround(CellFormat& format, double padding) { format.setPadding(padding, padding, padding, padding); }

void setFrameAround(CellFormat& format, FrameFormat (*frame)())
{
    format.setFrame(frame(), frame(), frame(), frame());
}

// The entries of the table's outer sides, in the order given: each the frame of its side and, when
// given, that side's padding.
void appendOuterSides(TableXFormat::Entries& entries, std::initializer_list<std::pair<int, Side>> sides,
                      const std::function<FrameFormat(Side)>& frame, std::optional<double> padding = std::nullopt)
{
    // Each side gets a cell format of its own because a corner cell matches two keys.
    // formatStack() takes an entry when no bit of its key is missing from the attributes, so
    // attributes 17 take both key 16 (top) and key 1 (left).
    for (const auto& [key, side] : sides) {
        auto format = cellFormat();
        format->setFrame(side, frame(side));
        if (padding)
            format->setPadding(side, *padding);
        entries.emplace_back(key, format);
    }
}

constexpr std::initializer_list<std::pair<int, Side>> allOuterSides = {
    {16, Side::Top}, {128, Side::Bottom}, {1, Side::Left}, {8, Side::Right}};

// Thick lines on the outer sides, thin ones between the cells.
TableXFormat::Entries framedEntries(FrameFormat (*outer)(), FrameFormat (*inner)())
{
    TableXFormat::Entries entries;
    appendOuterSides(entries, allOuterSides, [outer](Side) { return outer(); });
    auto rest = cellFormat();
    setPaddingAround(*rest, 0.2);
    setFrameAround(*rest, inner);
    // Key 0 has no bit that could be missing, so this entry applies to every cell. It has to stay
    // the last one: chessEntries() takes it from the end of the list.
    entries.emplace_back(0, rest);
    return entries;
}

TableXFormat::Entries defaultEntries()
{
    return framedEntries(frameMedium, frameThin);
}

TableXFormat::Entries emptyEntries()
{
    auto format = cellFormat();
    setPaddingAround(*format, 0.2);
    setFrameAround(*format, frameNone);
    return {{0, format}};
}

TableXFormat::Entries standard01Entries()
{
    // Both row shades are relative to this one colour. TableXFormat::initColors() therefore lists
    // a single reference colour and ties its copies of the two shades to the same copy of the
    // base.
    const auto base = std::make_shared<ReferenceColor>("Background Base", Color(80, 80, 170, 255));
    const auto background01 = std::make_shared<RelativeColor>("Background 01", Color(185, 185, 230, 255), base);
    const auto background02 = std::make_shared<RelativeColor>("Background 02", Color(220, 220, 250, 255), base);

    auto firstRow = cellFormat();
    firstRow->setBackgroundColor(base);
    firstRow->setPadding(Side::Top, 0.3);
    firstRow->setFrame(Side::Top, frameDoubleBold());
    firstRow->setFrame(Side::Bottom, frameDoubleThin());
    auto oddRow = cellFormat();
    oddRow->setBackgroundColor(background01);
    auto evenRow = cellFormat();
    evenRow->setBackgroundColor(background02);
    // The order counts, since formatStack() keeps it: where a cell of the first row also matches
    // key 64 or 32, firstRow stands ahead of the shaded row.
    TableXFormat::Entries entries{{16, firstRow}, {64, oddRow}, {32, evenRow}};
    appendOuterSides(entries, {{128, Side::Bottom}, {1, Side::Left}, {8, Side::Right}},
                     [](Side) { return frameDoubleBold(); }, 0.3);
    auto rest = cellFormat();
    setPaddingAround(*rest, 0.2);
    setFrameAround(*rest, frameThin);
    entries.emplace_back(0, rest);
    return entries;
}

TableXFormat::Entries chessEntries()
{
    const auto black = std::make_shared<ReferenceColor>("Black field", Color(60, 60, 60, 255));
    const auto white = std::make_shared<ReferenceColor>("White field", Color(240, 240, 240, 255));

    TableXFormat::Entries entries = framedEntries(frameMedium, frameThin);
    // The catch-all entry is taken off the end and put back after the black fields. Otherwise its
    // white background would stand ahead of theirs in the stack.
    auto rest = entries.back().second;
    entries.pop_back();
    auto blackField = cellFormat();
    blackField->setBackgroundColor(black);
    // Even row and even column, odd row and odd column: one format for both.
    entries.emplace_back(34, blackField);
    // 34 is 32 + 2 and 68 is 64 + 4, and a key matches only with both bits set, so an even row in
    // an odd column takes neither entry. As both hold the same object, distinctFormats() finds it
    // once.
    entries.emplace_back(68, blackField);
    rest->setBackgroundColor(white);
    rest->setHAlignment(HAlignment::Center);
    rest->setVAlignment(VAlignment::Center);
    entries.emplace_back(0, rest);
    return entries;
}

TableXFormat::Entries cassettesEntries()
{
    const auto front = std::make_shared<ReferenceColor>("Front", Color(80, 80, 170, 255));
    const auto bottom = std::make_shared<ReferenceColor>("Bottom", Color(185, 185, 230, 255));
    const auto side = std::make_shared<ReferenceColor>("Side", Color(240, 240, 240, 255));
    const std::pair<Side, std::shared_ptr<AbstractColor>> sideColors[] = {
        {Side::Top, std::make_shared<RelativeColor>("Side Top", Color(240, 240, 240, 255), side)},
        {Side::Right, std::make_shared<RelativeColor>("Side Right", Color(120, 120, 120, 255), side)},
        {Side::Bottom, std::make_shared<RelativeColor>("Side Bottom", Color(60, 60, 60, 255), side)},
        {Side::Left, std::make_shared<RelativeColor>("Side Left", Color(180, 180, 180, 255), side)},
    };
    // A front line and a side line, both without distance.
    const auto cassetteFrame = [&front](double frontWidth, const std::shared_ptr<AbstractColor>& sideColor) {
        return FrameFormat({FrameLineFormat(front, frontWidth, 0.0), FrameLineFormat(sideColor, 0.25, 0.0)});
    };

    const auto sideColor = [&sideColors](Side side) {
        // The result is dereferenced untested, so each side asked for needs an entry in
        // sideColors.
        return std::find_if(std::begin(sideColors), std::end(sideColors),
                            [side](const auto& entry) { return entry.first == side; })
            ->second;
    };
    TableXFormat::Entries entries;
    appendOuterSides(entries, allOuterSides, [&](Side side) { return cassetteFrame(0.25, sideColor(side)); }, 0.7);
    auto rest = cellFormat();
    rest->setBackgroundColor(bottom);
    for (const auto& [innerSide, sideColor] : sideColors)
        rest->setFrame(innerSide, cassetteFrame(0.125, sideColor));
    // Padding is the frame's width plus 0.2: the inner lines take 0.125 + 0.25 = 0.375, which
    // gives 0.575, and the outer ones 0.25 + 0.25 = 0.5, which gives the 0.7 above.
    setPaddingAround(*rest, 0.575);
    entries.emplace_back(0, rest);
    return entries;
}

struct BuiltInFormat
{
    const char* id;
    // A function instead of a finished list, so that each manager builds its own colours and cell
    // formats.
    TableXFormat::Entries (*entries)();
    // Cell size of the sample table in table units. It has to leave room for the padding:
    // Cassettes needs 2 x 0.575 = 1.15 across a cell, more than the 0.6 that the others use.
    double previewCellWidth;
    double previewCellHeight;
};

constexpr BuiltInFormat builtInFormats[] = {
    {"Default", defaultEntries, 0.6, 0.45},   {"Empty", emptyEntries, 0.6, 0.45},
    {"Standard 01", standard01Entries, 0.6, 0.45}, {"Chess", chessEntries, 0.6, 0.45},
    {"Cassettes", cassettesEntries, 3.6, 2.7},
};

} // namespace

// The reserve belongs to this too: growing m_formats could copy the formats already in it, and
// then the chess keys 34 and 68 would no longer share one cell format.
TableXFormatManager::TableXFormatManager()
{
    // Made in place: a copy would give each entry a cell format of its own.
    m_formats.reserve(std::size(builtInFormats));
    for (const BuiltInFormat& format : builtInFormats)
        m_formats.emplace_back(format.id, format.entries(), format.previewCellWidth, format.previewCellHeight);
}

TableXFormatManager::~TableXFormatManager() = default;

std::vector<std::string> TableXFormatManager::formatIDList() const
{
    std::vector<std::string> ids;
    ids.reserve(m_formats.size());
    for (const TableXFormat& format : m_formats)
        ids.push_back(format.id());
    return ids;
}

// No id means "Default"; an unknown one throws. The reference points into m_formats, so it must
// not outlive the manager.
const TableXFormat& TableXFormatManager::format(const std::optional<std::string>& id) const
{
    const std::string key = id.value_or("Default");
    for (const TableXFormat& format : m_formats)
        if (format.id() == key)
            return format;
    JXV_THROW(BaseException, "Format '" + key + "' not found");
}

std::shared_ptr<TableXFormat> TableXFormatManager::createFormat(const std::optional<std::string>& id) const
{
    // The copy constructor clones the cell format of each entry and runs initColors() again, so
    // the result shares no cell format object with the stored format.
    return std::make_shared<TableXFormat>(format(id));
}

// Throws when the set for this height has no image for the id. The image returned is the cached
// one itself, so painting on it would show in later calls.
std::shared_ptr<QImage> TableXFormatManager::preview(const std::string& id, int height) const
{
    auto set = m_scaledPreviews.find(height);
    if (set == m_scaledPreviews.end()) {
        createScaledPreviews(height);
        set = m_scaledPreviews.find(height);
        if (set == m_scaledPreviews.end())
            JXV_THROW(BaseException, "Unable to create scaled previews for height '" + std::to_string(height) + "'");
    }
    const auto image = set->second.find(id);
    if (image == set->second.end())
        JXV_THROW(BaseException, "Preview for format '" + id + "' not found");
    return image->second;
}

void TableXFormatManager::createScaledPreviews(int height) const
{
    Previews scaled;
    // The width follows the aspect ratio: 2400 x 1800 becomes 160 x 120 at height 120. A height of
    // zero or less yields null images, which are cached like the others.
    for (const auto& [id, image] : m_previews)
        scaled.emplace(id, std::make_shared<QImage>(image->scaledToHeight(height, Qt::SmoothTransformation)));
    m_scaledPreviews[height] = std::move(scaled);
}

// The sample table spans 4 x 4 preview cells at 1000 pixels per table unit; a larger picture is
// drawn scaled down to s_maxPreviewSide, so no preview takes more than 2400 x 2400 pixels.
void TableXFormatManager::createPreview(const std::string& id)
{
    const TableXItemFactory factory;
    const TableXFormat& chosen = format(id);
    const double cellWidth = chosen.previewCellWidth();
    const double cellHeight = chosen.previewCellHeight();
    const auto table = INodeFactory::create<ITableXItem>(&factory, ITableXItem::NODE_TYPE_ID);
    table->setFormat(createFormat(id));
    table->setGrid(std::vector<double>(sampleCells, cellWidth), std::vector<double>(sampleCells, cellHeight));

    const int fullWidth = static_cast<int>(cellWidth * sampleCells * 1000.0);
    const int fullHeight = static_cast<int>(cellHeight * sampleCells * 1000.0);
    const int longest = std::max(fullWidth, fullHeight);
    // Cells of 3.6 x 2.7 give 14400 x 10800 pixels; with a limit of 2400 the scale is 1/6 and the
    // image 2400 x 1800, the same size that cells of 0.6 x 0.45 reach unscaled.
    const double scale = longest > s_maxPreviewSide ? static_cast<double>(s_maxPreviewSide) / longest : 1.0;
    auto image = std::make_shared<QImage>(qRound(fullWidth * scale), qRound(fullHeight * scale), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image->fill(Qt::white);
    {
        // The block ends the painter before the image is stored and handed on.
        QPainter painter(image.get());
        painter.scale(scale, scale);
        TableXTableFormatRenderer(&painter, table).render(Color(255, 255, 255, 255));
    }
    // Stored last, so an exception on the way leaves an earlier picture in place.
    m_previews[id] = std::move(image);
}

std::shared_ptr<QImage> TableXFormatManager::fullSizePreview(const std::string& id) const
{
    const auto found = m_previews.find(id);
    // An id without a picture gives null here, whereas preview() throws.
    return found == m_previews.end() ? nullptr : found->second;
}

} // namespace JXV::worksheet::model::tableX
