// The input events the host hands the simulator per step: clicks, drags and page controls.
#pragma once

#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

// Made by the host and handed to the simulator per step; the nodes that receive an event test its
// dynamic type.
class IInputEvent
{
public:
    virtual ~IInputEvent() = default;
};

// For the sensors of the input-event handler node.
class ISensorInputEvent : public virtual IInputEvent
{
public:
    // The pointer position; for a drag, where it began.
    explicit ISensorInputEvent(const Vec2& position) : m_position(position) {}

    Vec2 position() const { return m_position; }

private:
    Vec2 m_position;
};

class ClickInputEvent : public virtual ISensorInputEvent
{
public:
    explicit ClickInputEvent(const Vec2& position) : ISensorInputEvent(position) {}
};

class DragInputEvent : public virtual ISensorInputEvent
{
public:
    // trans: the displacement since the drag began; started on its first event, finished on its last.
    DragInputEvent(const Vec2& position, const Vec2& trans, bool started, bool finished)
        : ISensorInputEvent(position), m_trans(trans), m_started(started), m_finished(finished)
    {
    }

    Vec2 trans() const { return m_trans; }
    bool started() const { return m_started; }
    bool finished() const { return m_finished; }

private:
    Vec2 m_trans;
    bool m_started = false;
    bool m_finished = false;
};

// For the camera node.
class ICameraInputEvent : public virtual IInputEvent
{
};

// Asks the camera to show the page at the index.
class PageControlEvent : public virtual ICameraInputEvent
{
public:
    explicit PageControlEvent(int pageIndex) : m_pageIndex(pageIndex) {}

    int pageIndex() const { return m_pageIndex; }

private:
    int m_pageIndex = 0;
};

} // namespace JXV::Kinetra
