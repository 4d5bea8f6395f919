/*
 * Keeps the settings of one chart and computes its layout on demand. Setters store a value, mark
 * the layout dirty where it depends on that value, and then emit a signal; layout() recomputes
 * when the record is absent, dirty or out of step with the rows. Type, axes and grid lines depend
 * on one another, so a change to one may switch off another, and such changes are collected into
 * one set before they are emitted. Rows and pen thickness belong to others and are locked on use.
 * Their signals, like the font's, mark the layout dirty through connections that initConnections()
 * sets up.
 */
#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/impl/DiagramArithmetic.h>
#include <Tessel/diagram/impl/DiagramGraph.h>
#include <Tessel/diagram/impl/ChartLinks.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace JXV::worksheet::model::diagram {

namespace {

using arithmetic::clampToInt;

// An invalid colour stands for "none chosen"; valueTextColor then picks one by itself.
bool colorIsSet(const Color& color)
{
    return color.isValid();
}

} // namespace

const std::string DiagramGraph::s_objectTypeID = "DiagramGraph";

// The rows and the pen setting are not kept alive by the graph, so the caller must hold on to
// them. Once they are gone, the graph works with no rows and a thickness of 0.
DiagramGraph::DiagramGraph(const std::shared_ptr<DiagramData>& data,
                           std::shared_ptr<IViewFontMetricsProvider> fontMetrics,
                           std::shared_ptr<Hostwork::IAppStateParam<int>> penThickness)
    : m_changedPropertiesSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>()),
      m_shapeChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_fontChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_fontColorChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_data(data),
      m_fontMetrics(fontMetrics),
      m_penThickness(penThickness)
{
    // The casts give the list one common element type, as the signals are of different classes.
    for (Signals::AbstractSignal* signal : {static_cast<Signals::AbstractSignal*>(m_changedPropertiesSignal.get()),
                                            static_cast<Signals::AbstractSignal*>(m_shapeChangedSignal.get()),
                                            static_cast<Signals::AbstractSignal*>(m_fontChangedSignal.get()),
                                            static_cast<Signals::AbstractSignal*>(m_fontColorChangedSignal.get())})
        signal->setOwnerType(typeid(DiagramGraph));
    initConnections();
}

// The copy is bound to the same DiagramData as the source, unlike assignment, which copies the
// rows. Signals are new, so listeners stay with the source, and no layout is taken over: the first
// request computes one.
DiagramGraph::DiagramGraph(const DiagramGraph& other)
    : serialization::ISerializationObject(),
      IDiagramGraph(),
      serialization::AbstractSerializationPropContainer(other),
      m_changedPropertiesSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>()),
      m_shapeChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_fontChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_fontColorChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_diagramType(other.m_diagramType),
      m_valueLabelsPosition(other.m_valueLabelsPosition),
      m_axes(other.m_axes),
      m_gridLines(other.m_gridLines),
      m_valueAxisLabel(other.m_valueAxisLabel),
      m_nameAxisLabel(other.m_nameAxisLabel),
      m_shape(other.m_shape),
      m_font(other.m_font),
      m_fontColor(other.m_fontColor),
      m_data(other.m_data),
      m_fontMetrics(other.m_fontMetrics),
      m_penThickness(other.m_penThickness)
{
    // Connections cannot be copied, because their lambdas capture the this pointer of the graph
    // that made them.
    initConnections();
}

DiagramGraph& DiagramGraph::operator=(const DiagramGraph& other)
{
    if (this == &other)
        return *this;
    {
        // The delayer covers the property signal for the whole block. Shape, font and font colour
        // have signals of their own, which it does not cover.
        const auto delayer = Signals::SignalDelayer::create(*m_changedPropertiesSignal);
        // The order counts: the type decides which axes are accepted, and type and axes together
        // decide whether grid lines are. Setting grid lines first could see them refused.
        setDiagramType(other.diagramType());
        setValueLabelsPosition(other.valueLabelsPosition());
        setAxes(other.axes());
        setGridLines(other.gridLines());
        setValueAxisLabel(other.valueAxisLabel());
        setNameAxisLabel(other.nameAxisLabel());
        // A source whose rows are gone has nothing to give: the bound rows stay.
        const std::shared_ptr<DiagramData> mine = m_data.lock();
        const std::shared_ptr<DiagramData> theirs = other.m_data.lock();
        // Graphs that share one data object need no copy. Otherwise the contents are copied and
        // this graph stays bound to its own object, so others using that object see the new rows
        // too.
        if (mine && theirs && mine != theirs)
            *mine = *theirs;
        m_fontMetrics = other.m_fontMetrics;
        m_penThickness = other.m_penThickness;
        // The pen setting may be another object now, so the old connection must be replaced. Done
        // before setFont, whose signal relies on the font connection to mark the layout dirty.
        initConnections();
        setShape(other.shape());
        setFont(other.font());
        setFontColor(other.fontColor());
    }
    return *this;
}

DiagramGraph::~DiagramGraph() = default;

const std::string& DiagramGraph::objectTypeID() const
{
    return s_objectTypeID;
}

void DiagramGraph::initAfterDeserialization()
{
    // The loaded chart type may differ from the one the old record was made for, and
    // updateLayout() never replaces an existing record by another kind.
    m_layout.reset();
    initConnections();
}

bool DiagramGraph::operator==(const IDiagramGraph& other) const
{
    if (!serialization::AbstractSerializationPropContainer::operator==(other))
        return false;
    // Compares the contents of the rows, not the pointers: graphs bound to separate data objects
    // are equal if their settings and rows are.
    const std::shared_ptr<DiagramData> mine = diagramData();
    const std::shared_ptr<DiagramData> theirs = other.diagramData();
    return static_cast<const serialization::AbstractSerializationPropContainer&>(*mine) == *theirs;
}

void DiagramGraph::emitChanges(const ChangedProperties& changed)
{
    // Callers may pass the set unchecked; an empty one means nothing visible changed and sends no
    // signal.
    if (!changed.empty())
        m_changedPropertiesSignal->emit(changed);
}

void DiagramGraph::setDiagramType(DiagramType type)
{
    if (type == m_diagramType)
        return;
    ChangedProperties changed{ChangedProperty::DiagramType};
    const DiagramType oldType = m_diagramType;
    // Must be stored before the checks below, which have to judge the new type.
    m_diagramType = type;
    if (!axesAllowed() && m_axes != Axes::None)
        internalSetAxes(Axes::None, changed);
    // Catches grid lines that lose their axis although the axes stay. A column chart with just the
    // Y axis may have them; turned into a bar chart it may not, as that needs X.
    if (!gridLinesAllowed() && m_gridLines != GridLines::None) {
        m_gridLines = GridLines::None;
        changed.insert(ChangedProperty::GridLines);
        m_layoutDirty = true;
    }
    // Between bar and column chart the value and name axes trade places, so the X and Y labels
    // change although neither stored text did.
    if (type != DiagramType::PieChart && oldType != DiagramType::PieChart)
        addXYSwapChangedProperies(changed);
    // The next request makes the record of the new kind.
    m_layout.reset();
    emitChanges(changed);
}

void DiagramGraph::setValueLabelsPosition(ValueLabelsPosition position)
{
    if (position == m_valueLabelsPosition)
        return;
    m_valueLabelsPosition = position;
    // Marked before the emit, so a listener that asks for the layout at once gets a fresh one.
    m_layoutDirty = true;
    emitChanges({ChangedProperty::ValueLabelsPosition});
}

// Adds what it changed to the caller's set instead of emitting, so that setDiagramType can report
// everything in one signal. Axes::None is accepted for any type; other values are dropped silently
// where axes are not allowed.
void DiagramGraph::internalSetAxes(Axes axes, ChangedProperties& changed)
{
    if (axes == m_axes)
        return;
    if (axes != Axes::None && !axesAllowed())
        return;
    changed.insert(ChangedProperty::Axes);
    m_axes = axes;
    // Reads the new m_axes, so it has to follow the assignment. Going from XY to Y on a bar chart,
    // for example, also removes the grid lines.
    if (!gridLinesAllowed() && m_gridLines != GridLines::None) {
        m_gridLines = GridLines::None;
        changed.insert(ChangedProperty::GridLines);
    }
    m_layoutDirty = true;
}

void DiagramGraph::setAxes(Axes axes)
{
    ChangedProperties changed;
    internalSetAxes(axes, changed);
    emitChanges(changed);
}

// Grid lines need the value axis, which is X on a bar chart and Y on a column chart. With both
// axes shown the type makes no difference.
bool DiagramGraph::gridLinesAllowed() const
{
    return m_axes == Axes::XY || (m_diagramType == DiagramType::BarChart && m_axes == Axes::X) ||
           (m_diagramType == DiagramType::ColumnChart && m_axes == Axes::Y);
}

void DiagramGraph::internalSetGridLines(GridLines gridLines, ChangedProperties& changed)
{
    if (gridLines == m_gridLines)
        return;
    // Refused silently; switching grid lines off is always possible.
    if (gridLines != GridLines::None && !gridLinesAllowed())
        return;
    changed.insert(ChangedProperty::GridLines);
    m_gridLines = gridLines;
    m_layoutDirty = true;
}

void DiagramGraph::setGridLines(GridLines gridLines)
{
    ChangedProperties changed;
    internalSetGridLines(gridLines, changed);
    emitChanges(changed);
}

void DiagramGraph::addXYSwapChangedProperies(ChangedProperties& changed)
{
    // Swapping two equal texts changes nothing to be seen.
    if (m_valueAxisLabel == m_nameAxisLabel)
        return;
    if (xAxisLabelVisible())
        changed.insert(ChangedProperty::XAxisLabel);
    if (yAxisLabelVisible())
        changed.insert(ChangedProperty::YAxisLabel);
}

// Labels are stored by role, value or name, and mapped to X and Y by chart type. A text therefore
// stays with its meaning when a bar chart becomes a column chart. A pie chart has no axes and
// yields an empty label.
UniString DiagramGraph::xAxisLabel() const
{
    switch (m_diagramType) {
    case DiagramType::BarChart:
        return m_valueAxisLabel;
    case DiagramType::ColumnChart:
        return m_nameAxisLabel;
    case DiagramType::PieChart:
        break;
    }
    return {};
}

// On a pie chart the call does nothing, as no stored label corresponds to X.
void DiagramGraph::setXAxisLabel(const UniString& label)
{
    if (m_diagramType == DiagramType::BarChart)
        setValueAxisLabel(label);
    else if (m_diagramType == DiagramType::ColumnChart)
        setNameAxisLabel(label);
}

UniString DiagramGraph::yAxisLabel() const
{
    switch (m_diagramType) {
    case DiagramType::BarChart:
        return m_nameAxisLabel;
    case DiagramType::ColumnChart:
        return m_valueAxisLabel;
    case DiagramType::PieChart:
        break;
    }
    return {};
}

void DiagramGraph::setYAxisLabel(const UniString& label)
{
    if (m_diagramType == DiagramType::BarChart)
        setNameAxisLabel(label);
    else if (m_diagramType == DiagramType::ColumnChart)
        setValueAxisLabel(label);
}

void DiagramGraph::setValueAxisLabel(const UniString& label)
{
    if (label == m_valueAxisLabel)
        return;
    // On a pie chart the set stays empty: the text is stored without a signal and appears once the
    // type changes to one with axes.
    ChangedProperties changed;
    if (m_diagramType == DiagramType::BarChart)
        changed.insert(ChangedProperty::XAxisLabel);
    else if (m_diagramType == DiagramType::ColumnChart)
        changed.insert(ChangedProperty::YAxisLabel);
    m_valueAxisLabel = label;
    m_layoutDirty = true;
    emitChanges(changed);
}

void DiagramGraph::setNameAxisLabel(const UniString& label)
{
    if (label == m_nameAxisLabel)
        return;
    ChangedProperties changed;
    // The mirror image of setValueAxisLabel: names run along Y on a bar chart and along X on a
    // column chart.
    if (m_diagramType == DiagramType::BarChart)
        changed.insert(ChangedProperty::YAxisLabel);
    else if (m_diagramType == DiagramType::ColumnChart)
        changed.insert(ChangedProperty::XAxisLabel);
    m_nameAxisLabel = label;
    m_layoutDirty = true;
    emitChanges(changed);
}

void DiagramGraph::setShape(const exercise::Rectangle& shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    m_layoutDirty = true;
    m_shapeChangedSignal->emit();
}

void DiagramGraph::setFont(const Font& font)
{
    if (m_font == font)
        return;
    m_font = font;
    // The graph's own connection marks the layout dirty.
    m_fontChangedSignal->emit();
}

Font DiagramGraph::axisFont() const
{
    Font font(m_font);
    // Two points smaller than the chart font, as long as at least 1 remains: 12 gives 10 and 3
    // gives 1, while 2 stays 2.
    if (font.pointSize() >= 3)
        font.setPointSize(font.pointSize() - 2);
    return font;
}

void DiagramGraph::setFontColor(const Color& color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    m_fontColorChangedSignal->emit();
}

void DiagramGraph::resetFontColor()
{
    m_fontColor = colors::invalid;
}

// A font colour that was set wins. Otherwise the text is black, except for labels inside a dark,
// nearly opaque row colour, where it turns white.
Color DiagramGraph::valueTextColor(std::size_t rowIndex) const
{
    if (colorIsSet(m_fontColor))
        return m_fontColor;
    if (m_valueLabelsPosition != ValueLabelsPosition::Inside)
        return colors::black;
    const std::string name = diagramData()->getColorName(rowIndex);
    // A row without a colour name has no colour to stand out from.
    if (name.empty())
        return colors::black;
    const Color rowColor(name);
    // Below an alpha of 201 the row colour is treated as too faint to need white text.
    if (rowColor.a < 201)
        return colors::black;
    // The plain sum of the channels serves as brightness. 237, 0, 0 gives 237 and white text; 255,
    // 187, 0 gives 442 and black.
    const std::int64_t sum = static_cast<std::int64_t>(rowColor.r) + rowColor.g + rowColor.b;
    return sum < 420 ? colors::white : colors::black;
}

std::shared_ptr<DiagramData> DiagramGraph::diagramData() const
{
    return dataOrEmpty(m_data);
}

bool DiagramGraph::layoutMatchesRows() const
{
    const std::shared_ptr<DiagramData> data = m_data.lock();
    // Rows that no longer exist count as zero, so a record with empty lists still matches.
    const std::size_t rows = data ? data->numDataPoints() : 0;
    if (m_diagramType == DiagramType::PieChart) {
        // A record of the wrong kind makes the cast yield null and so counts as not matching.
        const auto* pie = dynamic_cast<const PieChartLayout*>(m_layout.get());
        return pie && pie->spanAngles.size() == rows && pie->startAngles.size() == rows &&
               (!showValueLabels() || pie->valueLabels.size() == rows);
    }
    const auto* bars = dynamic_cast<const BarColumnChartLayout*>(m_layout.get());
    return bars && bars->bars.size() == rows && (!showValueLabels() || bars->valueLabels.size() == rows);
}

std::shared_ptr<const DiagramChartLayout> DiagramGraph::layout() const
{
    // A record whose lists no longer match the rows (rows changed behind a blocked signal) is
    // computed again rather than read past its end.
    if (!m_layout || m_layoutDirty || !layoutMatchesRows())
        updateLayout();
    return m_layout;
}

std::shared_ptr<DiagramChartLayout> DiagramGraph::layout()
{
    // The const overload does the recomputing; this one then hands out the same record for
    // writing.
    std::as_const(*this).layout();
    return m_layout;
}

void DiagramGraph::updateLayout() const
{
    // Cleared first, so a change reported while the layout is being computed marks it dirty again
    // instead of being lost.
    m_layoutDirty = false;
    // An existing record is refilled in place, so holders of the pointer see the new values.
    // Whoever changes the chart type must reset m_layout first, or the old kind would be kept.
    if (!m_layout) {
        if (m_diagramType == DiagramType::PieChart)
            m_layout = std::make_shared<PieChartLayout>();
        else
            m_layout = std::make_shared<BarColumnChartLayout>();
    }
    // A margin of 2 percent on each side, rounded toward zero: a width of 330 gives 6 and leaves
    // 330 - 12 = 318. The sums are done in 64 bits and clamped, since shapes near the int limits
    // would overflow.
    const int mx = static_cast<int>(static_cast<double>(m_shape.width) * 0.02);
    const int my = static_cast<int>(static_cast<double>(m_shape.height) * 0.02);
    m_layout->area = {{clampToInt(static_cast<std::int64_t>(m_shape.topLeft.x) + mx),
                       clampToInt(static_cast<std::int64_t>(m_shape.topLeft.y) + my)},
                      clampToInt(static_cast<std::int64_t>(m_shape.width) - 2 * static_cast<std::int64_t>(mx)),
                      clampToInt(static_cast<std::int64_t>(m_shape.height) - 2 * static_cast<std::int64_t>(my))};
    switch (m_diagramType) {
    case DiagramType::BarChart:
        updateBarChartLayout();
        break;
    case DiagramType::ColumnChart:
        updateColumnChartLayout();
        break;
    case DiagramType::PieChart:
        updatePieChartLayout();
        break;
    }
}

std::optional<DiagramAxisLabel> DiagramGraph::xAxisLabelLayout() const
{
    const UniString title = xAxisLabel();
    if (!xAxisLabelVisible() || title.isEmpty())
        return std::nullopt;
    DiagramAxisLabel label;
    // Gives the size of the text as measured; it is not placed within the chart area here.
    label.rect = fontMetrics()->boundingRect(axisFont(), title);
    label.text = title;
    label.orientation = Orientation::Horizontal;
    return label;
}

std::optional<DiagramAxisLabel> DiagramGraph::yAxisLabelLayout() const
{
    const UniString title = yAxisLabel();
    if (!yAxisLabelVisible() || title.isEmpty())
        return std::nullopt;
    DiagramAxisLabel label;
    label.rect = fontMetrics()->boundingRect(axisFont(), title);
    // The text is measured lying flat but drawn upright, so 80 by 12 becomes 12 by 80.
    std::swap(label.rect.width, label.rect.height);
    label.text = title;
    label.orientation = Orientation::BottomToTop;
    return label;
}

// Width and height are maximised separately, so the result may match no single text: 40 by 10 and
// 30 by 14 give 40 by 14. Without rows the size keeps its default.
exercise::Size DiagramGraph::maxTextSize(const std::function<UniString(const DiagramData&, std::size_t)>& textOf,
                                         const Font& font) const
{
    exercise::Size size;
    const std::shared_ptr<DiagramData> data = diagramData();
    const std::shared_ptr<const IViewFontMetricsProvider> provider = fontMetrics();
    for (std::size_t i = 0; i < data->numDataPoints(); ++i) {
        const exercise::Rectangle rect = provider->boundingRect(font, textOf(*data, i));
        size.width = std::max(size.width, rect.width);
        size.height = std::max(size.height, rect.height);
    }
    return size;
}

// Can be called again at any time: each old connection is dropped before a new one is made, so no
// source stays connected twice or after it was replaced. A source that is gone is left
// unconnected.
void DiagramGraph::initConnections()
{
    m_dataConnection.disconnect();
    if (const std::shared_ptr<DiagramData> data = m_data.lock())
        m_dataConnection = data->changedSignal().connect([this] { m_layoutDirty = true; });
    m_fontConnection.disconnect();
    m_fontConnection = m_fontChangedSignal->connect([this] { m_layoutDirty = true; });
    m_penThicknessConnection.disconnect();
    if (const std::shared_ptr<Hostwork::IAppStateParam<int>> pen = m_penThickness.lock())
        m_penThicknessConnection = pen->connectValueChanged([this](const int&) { m_layoutDirty = true; });
}

std::shared_ptr<const IViewFontMetricsProvider> DiagramGraph::fontMetrics() const
{
    return fontMetricsOrEmpty(m_fontMetrics);
}

int DiagramGraph::penThickness() const
{
    const std::shared_ptr<Hostwork::IAppStateParam<int>> pen = m_penThickness.lock();
    return pen ? pen->value() : 0;
}

} // namespace JXV::worksheet::model::diagram
