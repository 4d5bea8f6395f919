/*
 * Declares the abstract popup that a tooltip controller can show, hide, fill with a message and
 * observe for hovering and clicks through signal connections.
 */
#pragma once

#include <nod/nod.hpp>

#include <QPoint>
#include <QString>

#include <functional>

namespace JXV {

// The popup an advanced tooltip shows beside its control.
class IAdvancedToolTipPreviewWidget
{
public:
    virtual ~IAdvancedToolTipPreviewWidget() = default;

    // The position is in screen coordinates, not relative to the control.
    virtual void show(const QPoint& globalRequestPosition) = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void setMessage(const QString& text) = 0;
    virtual bool mouseIsOver() const = 0;
    virtual nod::connection connectMouseIsOver(std::function<void(bool)> slot) const = 0;
    virtual nod::connection connectTriggered(std::function<void()> slot) const = 0;
};

} // namespace JXV
