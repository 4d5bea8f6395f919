/*
 * Lets a test see what painting code asked for without comparing pixels. QPainter sends pen and
 * brush changes to the engine through updateState(), which remembers the latest of each. The
 * drawing calls that follow append a record with copies of that state. A test paints on the device
 * and then reads the lists from engine(). They grow in drawing order and are not cleared here
 * between painters.
 */
#pragma once

// A paint device that keeps what is drawn on it: every filled rectangle and every path, each with
// the pen and brush it was drawn with, in painter coordinates.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace JXV::worksheet::model::test {

// Keeps the brush alone: for rectangles the pen in force is not recorded.
struct DrawnRect
{
    QRectF rect;
    QBrush brush;
};

struct DrawnPath
{
    QPainterPath path;
    QPen pen;
    QBrush brush;
};

class RecordingPaintEngine : public QPaintEngine
{
public:
    // Claiming all features stops QPainter from emulating transforms and the like, so shapes
    // arrive as they were drawn, before any transformation.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Only what is flagged as dirty is read; the rest stays valid from earlier calls.
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brush = state.brush();
    }

    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            rectangles.push_back({QRectF(rects[i]), m_brush});
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            rectangles.push_back({rects[i], m_brush});
    }
    void drawPath(const QPainterPath& path) override { paths.push_back({path, m_pen, m_brush}); }
    // Recorded as a path, without the fill mode. addPolygon() does not close the outline, so it
    // stays open unless the last point repeats the first.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        QPainterPath path;
        path.addPolygon(polygon);
        paths.push_back({path, m_pen, m_brush});
    }
    // Has to be overridden because it is pure virtual in the base class. Pixmaps leave no record.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    std::vector<DrawnRect> rectangles;
    std::vector<DrawnPath> paths;

private:
    QPen m_pen;
    QBrush m_brush;
};

class RecordingPaintDevice : public QPaintDevice
{
public:
    RecordingPaintDevice(int width, int height) : m_width(width), m_height(height) {}
    ~RecordingPaintDevice() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingPaintEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            // Millimetres at 96 dpi, in whole numbers: 960 pixels give 254, and 100 give 26.
            return m_width * 254 / 960;
        case PdmHeightMM:
            return m_height * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width;
    int m_height;
    // Mutable because paintEngine() is const but has to return an engine that can be written to.
    mutable RecordingPaintEngine m_engine;
};

} // namespace JXV::worksheet::model::test
