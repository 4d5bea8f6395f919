#pragma once

#include <Tessel/IPainter.h>

namespace JXV::worksheet::model::diagram {

// Keeps every save paired with its restore, also when painting throws.
class SavedPainterState
{
public:
    explicit SavedPainterState(IPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~SavedPainterState() { m_painter.restore(); }
    SavedPainterState(const SavedPainterState&) = delete;
    SavedPainterState& operator=(const SavedPainterState&) = delete;

private:
    IPainter& m_painter;
};

} // namespace JXV::worksheet::model::diagram
