// IAdvancedToolTipWidget, what the tooltip machinery needs of a control that can carry one.
#pragma once

#include <Trovia/OutputTarget.h>

#include <nod/nod.hpp>

#include <QPoint>
#include <QString>

#include <functional>

namespace JXV {

// What the advanced tooltip machinery needs of a control that can carry an advanced tooltip. Not
// owned through this interface: the host keeps its controls.
class IAdvancedToolTipWidget
{
public:
    using OutputTarget = worksheet::model::OutputTarget;

    // The control's Qt object name.
    virtual QString widgetId() const = 0;
    // The control's own Qt tooltip, taken on first use and kept.
    virtual QString baseToolTip() const = 0;
    virtual void setToolTipText(QString text) = 0;
    virtual void showToolTipText(QPoint globalPosition, QString text) = 0;
    virtual void hideToolTipText() = 0;

    virtual OutputTarget outputTarget() const = 0;
    // Emits output-target-changed on every call, changed or not.
    virtual void setOutputTarget(OutputTarget target) = 0;
    virtual nod::connection connectOutputTargetChanged(std::function<void(OutputTarget)> slot) const = 0;
    virtual bool interactiveOnTablet() const = 0;
    virtual void setInteractiveOnTablet(bool interactive) = 0;
    virtual bool limitedOnBoard() const = 0;
    virtual void setLimitedOnBoard(bool limited) = 0;

    virtual nod::connection connectToolTipRequested(std::function<void(const QPoint&)> slot) const = 0;
    virtual bool isUnderMouse() const = 0;
    virtual nod::connection connectPressed(std::function<void()> slot) const = 0;
    virtual nod::connection connectHovered(std::function<void(bool)> slot) const = 0;
    virtual nod::connection connectUrlDropped(std::function<void(const QString&)> slot) const = 0;
    virtual nod::connection connectRemoveToolTipRequested(std::function<void()> slot) const = 0;
    virtual nod::connection connectResetLocalToolTipRequested(std::function<void()> slot) const = 0;

    virtual bool hasAdvancedToolTip() const = 0;
    virtual void setHasAdvancedToolTip(bool has) = 0;
    virtual void setToolTipRemovable(bool removable) = 0;
    virtual void setUrlDropsAccepted(bool accepted) = 0;
    virtual void setHighlightStyleSheet(QString styleSheet) = 0;
    virtual void restoreStyleSheet() = 0;

protected:
    ~IAdvancedToolTipWidget() = default;
};

} // namespace JXV
