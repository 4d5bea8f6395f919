/*
 * Arranges the chart's row labels and their bullets in a grid that fits the legend's rectangle.
 * The work is lazy: a change of rows or font only discards the layout, and the next call of
 * layout() measures the labels, searches for a column count and places the rectangles. Label sizes
 * and the column widths of each tried arrangement are cached, so a mere resize can place
 * everything again without measuring. The caches and the layout are mutable, since const calls
 * fill them. Rectangles in the layout are relative to the legend's top left corner.
 */
#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/impl/ChartArithmetic.h>
#include <Tessel/diagram/impl/ChartLinks.h>
#include <Tessel/diagram/impl/DiagramLegend.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JXV::worksheet::model::diagram {

namespace {

// Share of the width and height the legend fills; the rest is its margin.
constexpr double kFilledShare = 0.96;
// Bullet side per line height; each bullet and the space after it take two sides.
constexpr double kBulletShare = 0.333;
// Half of what kFilledShare leaves over, (1 - 0.96) / 2, so the margins on opposite sides are
// equal.
constexpr double kMarginShare = 0.02;

// Lengths here are line heights times column counts at most, far inside 64 bits.
std::int64_t truncated64(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

// Cuts one axis of a rectangle to [0, extent]; a rectangle wholly before 0 or past the extent
// keeps its start and gets no length.
void clipAxis(std::int64_t& start, std::int64_t& length, std::int64_t extent)
{
    // With an extent of 100, start -5 and length 20 become 0 and 15, and start 90 and length 20
    // become 90 and 10. Start 120 and length 20 give 100 - 120 = -20, so the start stays 120 and
    // the length becomes 0.
    const std::int64_t clipped = std::min(start + length, extent) - std::max<std::int64_t>(start, 0);
    if (clipped < 0) {
        length = 0;
        return;
    }
    start = std::max<std::int64_t>(start, 0);
    length = clipped;
}

// Only the width and height of the shape count here, not its corner, because x and y are already
// relative to that corner.
exercise::Rectangle clippedRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                const exercise::Rectangle& shape)
{
    clipAxis(x, width, shape.width);
    clipAxis(y, height, shape.height);
    return {{chart::clamped(x), chart::clamped(y)}, chart::clamped(width), chart::clamped(height)};
}

} // namespace

const std::string DiagramLegend::s_objectTypeID = "DiagramLegend";

DiagramLegend::DiagramLegend(const std::shared_ptr<DiagramData>& data,
                             std::shared_ptr<IViewFontMetricsProvider> fontMetrics)
    : m_shapeChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_fontChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_fontColorChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_data(data),
      m_fontMetrics(fontMetrics)
{
    for (Signals::Signal<>* signal : {m_shapeChangedSignal.get(), m_fontChangedSignal.get(), m_fontColorChangedSignal.get()})
        signal->setOwnerType(typeid(DiagramLegend));
    initConnections();
}

DiagramLegend::~DiagramLegend() = default;

const std::string& DiagramLegend::objectTypeID() const
{
    return s_objectTypeID;
}

void DiagramLegend::fromJson(const serialization::JsonPointer& pointer, const serialization::Json& json,
                             serialization::DeSerializer* deserializer)
{
    // The chart item reads its legend in place, without the reading pass's initAfterDeserialization.
    discardLayout();
    serialization::AbstractSerializationPropContainer::fromJson(pointer, json, deserializer);
}

void DiagramLegend::initAfterDeserialization()
{
    // Rows or font may differ after reading, so the old layout is dropped and the connections are
    // made afresh.
    discardLayout();
    initConnections();
}

bool DiagramLegend::operator==(const IDiagramLegend& other) const
{
    if (!serialization::AbstractSerializationPropContainer::operator==(other))
        return false;
    // The rows are not among the legend's own properties, so they are compared separately, by
    // content and not by pointer.
    const std::shared_ptr<DiagramData> mine = diagramData();
    const std::shared_ptr<DiagramData> theirs = other.diagramData();
    return static_cast<const serialization::AbstractSerializationPropContainer&>(*mine) == *theirs;
}

void DiagramLegend::setShape(const exercise::Rectangle& shape)
{
    if (shape == m_shape)
        return;
    // A pure move keeps the layout, since its rectangles do not depend on where the legend stands.
    const bool resized = shape.width != m_shape.width || shape.height != m_shape.height;
    m_shape = shape;
    m_shapeChangedSignal->emit();
    if (resized)
        updateLayout(false);
}

void DiagramLegend::setIdealShapeforWidth(const exercise::Rectangle& shape)
{
    // Measuring comes first because the number of rows and the line height must both belong to the
    // current font and labels. Each row takes one line with one empty line between rows, so 3 rows
    // give 5 line heights; a legend without rows still gets one.
    updateFontMetricCaches();
    const int rows = calculateNumOfRowsAndColumns(shape.width).first;
    const std::int64_t lineHeight = m_lineHeight;
    const std::int64_t height = rows > 0 ? (2 * static_cast<std::int64_t>(rows) - 1) * lineHeight : lineHeight;
    setShape({shape.topLeft, shape.width, chart::clamped(height)});
}

void DiagramLegend::setFont(const Font& font)
{
    if (m_font == font)
        return;
    m_font = font;
    // The legend's own connection discards the layout.
    m_fontChangedSignal->emit();
}

void DiagramLegend::setFontColor(const Color& color)
{
    if (color == m_fontColor)
        return;
    // Colour has no influence on measured sizes, so unlike a new font it leaves the layout in
    // place.
    m_fontColor = color;
    m_fontColorChangedSignal->emit();
}

std::shared_ptr<DiagramData> DiagramLegend::diagramData() const
{
    return dataOrEmpty(m_data);
}

std::shared_ptr<const DiagramLegendLayout> DiagramLegend::layout() const
{
    // A layout made for another number of rows (rows changed behind a blocked signal) is made again
    // rather than read past its end.
    if (!m_layout || m_layout->textRects.size() != rowCount())
        updateLayout(true);
    // The caller shares this object. A later resize rewrites it in place, while after a discard a
    // new object is made and earlier holders keep the old one.
    return m_layout;
}

std::shared_ptr<DiagramLegendLayout> DiagramLegend::layout()
{
    // The cast selects the const overload, which fills m_layout; without it this method would call
    // itself without end.
    std::as_const(*this).layout();
    return m_layout;
}

std::size_t DiagramLegend::rowCount() const
{
    const std::shared_ptr<DiagramData> data = m_data.lock();
    return data ? data->numDataPoints() : 0;
}

std::shared_ptr<const IViewFontMetricsProvider> DiagramLegend::fontMetrics() const
{
    return fontMetricsOrEmpty(m_fontMetrics);
}

void DiagramLegend::updateFontMetricCaches() const
{
    const std::shared_ptr<const IViewFontMetricsProvider> provider = fontMetrics();
    m_lineHeight = provider->height(m_font);
    m_textRects.clear();
    if (const std::shared_ptr<DiagramData> data = m_data.lock()) {
        m_textRects.reserve(data->numDataPoints());
        for (const DiagramDataElement& row : data->data())
            m_textRects.push_back(provider->boundingRect(m_font, row.label()));
    }
    // Column widths derive from the label sizes, so every cached arrangement is dropped with them.
    // One slot per row is enough, as the search never tries more columns than there are rows.
    m_arrangements.assign(m_textRects.size(), std::nullopt);
    m_cachesMeasured = true;
}

void DiagramLegend::ensureCachesMatchRows() const
{
    // Only the number of rows is compared. A changed label with the same count is caught by the
    // data's signal instead, which discards the layout and so forces a new measurement.
    if (!m_cachesMeasured || m_textRects.size() != rowCount())
        updateFontMetricCaches();
}

std::int64_t DiagramLegend::fixedWidth(int columns) const
{
    const std::int64_t lineHeight = m_lineHeight;
    const std::int64_t bullets = lineHeight * columns;
    // Bullets with their spaces, plus one line height between neighbouring columns. For a line
    // height of 30 and 3 columns this is trunc(0.666 * 90) + 2 * 30 = 59 + 60 = 119.
    return truncated64(2 * kBulletShare * static_cast<double>(bullets)) + (columns - 1) * lineHeight;
}

const DiagramLegend::ColumnArrangement& DiagramLegend::arrangement(int columns) const
{
    // The column count must lie between 1 and the number of measured rows; at() throws otherwise.
    // The returned reference holds until the labels are measured again.
    std::optional<ColumnArrangement>& cached = m_arrangements.at(static_cast<std::size_t>(columns) - 1);
    if (!cached) {
        ColumnArrangement made;
        // Starting from the smallest int lets even a negative label width count. None of these
        // start values survives, because with no more columns than rows each column gets at least
        // one label.
        made.columnWidths.assign(static_cast<std::size_t>(columns), std::numeric_limits<int>::min());
        // Rows run across the columns: row i stands in column i mod j.
        for (std::size_t i = 0; i < m_textRects.size(); ++i) {
            int& width = made.columnWidths[i % static_cast<std::size_t>(columns)];
            width = std::max(width, m_textRects[i].width);
        }
        made.totalWidth = fixedWidth(columns);
        for (const int width : made.columnWidths)
            made.totalWidth += width;
        cached = std::move(made);
    }
    return *cached;
}

std::pair<int, int> DiagramLegend::calculateNumOfRowsAndColumns(int width) const
{
    ensureCachesMatchRows();
    const std::size_t rowTotal = m_textRects.size();
    if (rowTotal == 0)
        return {0, 1};
    const double available = kFilledShare * width;
    // With no negative label widths and a line height of at least 0, a column count whose fixed
    // part alone passes the width cannot fit, nor can any larger one: the search ends there.
    const bool canStopEarly =
        m_lineHeight >= 0 && std::all_of(m_textRects.begin(), m_textRects.end(),
                                         [](const exercise::Rectangle& rect) { return rect.width >= 0; });
    const int maxColumns = static_cast<int>(rowTotal);
    int columns = 1;
    for (int j = 1; j <= maxColumns; ++j) {
        if (canStopEarly && static_cast<double>(fixedWidth(j)) > available)
            break;
        // The search goes on after a count that does not fit, because a larger one may. Labels
        // 1000, 10, 10, 1000 at line height 30 need 2069 in 2 columns but only 1139 in 3, so a
        // width of 2000 (1920 usable) gives 3 columns. One column is the fallback even if it is
        // too wide.
        if (static_cast<double>(arrangement(j).totalWidth) <= available)
            columns = j;
    }
    // Division rounded up: 4 labels in 3 columns give (4 + 2) / 3 = 2 rows.
    const int rows = static_cast<int>((rowTotal + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    return {rows, columns};
}

void DiagramLegend::updateLayout(bool refreshCaches) const
{
    // A missing layout means that font or rows may have changed, so the caches are measured again
    // even if the caller did not ask for it.
    if (refreshCaches || !m_layout)
        updateFontMetricCaches();
    else
        ensureCachesMatchRows();
    if (!m_layout)
        m_layout = std::make_shared<DiagramLegendLayout>();

    const std::int64_t width = m_shape.width;
    const std::int64_t height = m_shape.height;
    const std::int64_t lineHeight = m_lineHeight;
    const std::size_t rowTotal = m_textRects.size();
    const auto [rows, columns] = calculateNumOfRowsAndColumns(m_shape.width);

    // Distance between the tops of two rows, chosen so that the last row ends at the filled
    // height. Height 1000, line height 100 and 3 rows give (960 - 100) / 2 = 430. It stays 0 for a
    // single row or when there is no height to share out.
    std::int64_t rowPitch = 0;
    if (rows >= 2 && kFilledShare * static_cast<double>(height) - static_cast<double>(lineHeight) > 0)
        rowPitch = chart::rounded((kFilledShare * static_cast<double>(height) - static_cast<double>(lineHeight)) /
                                  (rows - 1));

    std::int64_t gap = 0;
    if (columns >= 2) {
        const ColumnArrangement& chosen = arrangement(columns);
        // What the labels and bullets leave over is shared between the columns, but never less
        // than a line height each. Width 2000, line height 30 and column widths 1000, 10, 10 leave
        // 1860 - 1020 = 840, so the gap is 420.
        std::int64_t space = truncated64(static_cast<double>(truncated64(kFilledShare * static_cast<double>(width))) -
                                         2 * kBulletShare * static_cast<double>(lineHeight * columns));
        for (const int columnWidth : chosen.columnWidths)
            space -= columnWidth;
        gap = std::max(space / (columns - 1), lineHeight);
    }

    // Both lists always get one entry per measured label; layout() compares that size with the row
    // count to decide whether the layout still fits.
    m_layout->textRects.assign(rowTotal, exercise::Rectangle{});
    m_layout->bulletRects.assign(rowTotal, exercise::Rectangle{});
    if (rows > 0) {
        const std::vector<int>& columnWidths = arrangement(columns).columnWidths;
        const std::int64_t side = chart::truncated(kBulletShare * static_cast<double>(lineHeight));
        const std::int64_t offset = (lineHeight - side) / 2;
        const std::int64_t left = chart::truncated(kMarginShare * static_cast<double>(width));
        std::int64_t y = chart::truncated(kMarginShare * static_cast<double>(height));
        for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
            std::int64_t x = left;
            for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
                const std::size_t i = r * static_cast<std::size_t>(columns) + c;
                // The last row may be short: 4 labels in 3 columns leave only index 3 in the
                // second row.
                if (i >= rowTotal)
                    break;
                const exercise::Rectangle& text = m_textRects[i];
                // The offset centres the bullet in the line. The text starts two bullet sides
                // after x, shifted by the corner of its measured rectangle, which need not be at
                // 0.
                m_layout->bulletRects[i] = clippedRect(x, y + offset, side, side, m_shape);
                m_layout->textRects[i] = clippedRect(static_cast<std::int64_t>(text.topLeft.x) + x + 2 * side,
                                                     static_cast<std::int64_t>(text.topLeft.y) + y, text.width,
                                                     text.height, m_shape);
                x += gap + 2 * side + columnWidths[c];
            }
            y += rowPitch;
        }
    }
}

void DiagramLegend::initConnections()
{
    m_dataConnection.disconnect();
    // The callbacks capture this, so the connections are scoped members that end with the legend.
    // Disconnecting first keeps a repeated call from leaving a second callback behind.
    if (const std::shared_ptr<DiagramData> data = m_data.lock())
        m_dataConnection = data->changedSignal().connect([this] { discardLayout(); });
    m_fontConnection.disconnect();
    m_fontConnection = m_fontChangedSignal->connect([this] { discardLayout(); });
}

} // namespace JXV::worksheet::model::diagram
