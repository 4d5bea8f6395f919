// AdvancedToolTipWidgetController, one control's advanced tooltip.
#pragma once

#include <Vistrel/AdvancedToolTips/impl/IAdvancedToolTipWidgetController.h>
#include <Vistrel/VistrelExport.h>

#include <QPoint>
#include <QString>

#include <nod/nod.hpp>

#include <functional>
#include <memory>

namespace JXV {

class IAdvancedToolTipWidget;
class IAdvancedToolTipPreviewWidget;
class ILocalization;
class ITimer;
namespace FileSystem {
class IPathFactory;
}

// One control's tooltip: shows the preview popup while the pointer rests on the control or the
// popup, runs the video or link on a click, and colours the control by kind in edit mode.
class JXV_VISTREL_EXPORT AdvancedToolTipWidgetController : public virtual IAdvancedToolTipWidgetController
{
public:
    // The state starts as Idle, so a controller that has had no pointer event yet reports the same
    // state as one the pointer has left.
    enum State : int
    {
        Idle = 0,
        OverWidget = 1,
        OverPreview = 2
    };
    // The pause before the popup closes once the pointer left control and popup.
    static constexpr int LEAVE_INTERVAL_MS = 250;

    // The control is held as a bare pointer and is not owned, so it has to outlive the controller.
    // The timer can be null: the manager passes null when its timer factory is gone.
    AdvancedToolTipWidgetController(IAdvancedToolTipWidget* control, std::shared_ptr<ITimer> timer,
                                    std::function<void(const QString&)> videoCallback,
                                    std::function<void(const QString&)> webLinkCallback,
                                    std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                                    std::shared_ptr<ILocalization> localization);
    // Needs a body where IAdvancedToolTipPreviewWidget is a complete type, because m_popup deletes
    // one and this header only forward declares it.
    ~AdvancedToolTipWidgetController() override;

    void setToolTipConfig(const AdvancedToolTipConfig& config) override;
    // An empty optional means the control has no advanced tooltip; the manager passes it when a
    // record is removed or a change without a committed record is reverted.
    void setToolTipData(const std::optional<AdvancedToolTipData>& record) override;
    void setEditMode(bool editMode) override;
    bool editMode() const;

    void updateWidget() const;
    void updateToolTip();
    void resetToolTip();

    QString toolTipBase() const;
    QString extendedToolTipBase() const;
    State state() const { return m_state; }
    void setState(State state);
    void showToolTipText(const QString& text);
    void advancedToolTipTriggered();

    const AdvancedToolTipConfig& config() const { return m_config; }
    const std::optional<AdvancedToolTipData>& record() const { return m_record; }
    // The controller keeps ownership; the result is null while there is no popup.
    IAdvancedToolTipPreviewWidget* popup() const { return m_popup.get(); }

private:
    void onToolTipRequested(const QPoint& globalPosition);
    void onHovered(bool entered);
    void onPopupMouseOver(bool over);
    void onTimeout();
    void onPopupTriggered();
    bool hasPreview() const;

    IAdvancedToolTipWidget* m_control;
    // Held weakly, so a controller does not keep the host's services alive; each use has to lock
    // the pointer and cope with null.
    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::weak_ptr<ILocalization> m_localization;
    AdvancedToolTipConfig m_config;
    State m_state = Idle;
    // Mutable so that const methods can fill it; the optional tells a base not yet taken from one
    // that is an empty text.
    mutable std::optional<QString> m_toolTipBase;
    nod::scoped_connection m_requestedConnection;
    nod::scoped_connection m_hoveredConnection;
    nod::scoped_connection m_pressedConnection;
    QPoint m_requestPosition;
    std::shared_ptr<ITimer> m_timer;
    std::optional<AdvancedToolTipData> m_record;
    std::function<void(const QString&)> m_videoCallback;
    std::function<void(const QString&)> m_webLinkCallback;
    std::unique_ptr<IAdvancedToolTipPreviewWidget> m_popup;
    // Declared after m_popup, so both popup connections are destroyed, and thereby cut, before the
    // popup itself goes.
    nod::scoped_connection m_popupMouseOverConnection;
    nod::scoped_connection m_popupTriggeredConnection;
    bool m_editMode = false;
};

} // namespace JXV
