// AdvancedToolTipPreviewWidget, the popup of one control's advanced tooltip.
#pragma once

#include <Vistrel/AdvancedToolTips/impl/IAdvancedToolTipPreviewWidget.h>
#include <Vistrel/VistrelExport.h>

#include <Core/Signals/Signal.h>

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

class QLabel;
class QWidget;

namespace JXV {

class ILocalization;
class IAdvancedToolTipWidget;
class MouseOverEventFilter;
namespace FileSystem {
class IPath;
}

// The popup of one control: the preview picture, the control's tooltip in bold, the link line and,
// for some output targets, a hint row. Not a widget itself: it owns the popup window.
class JXV_VISTREL_EXPORT AdvancedToolTipPreviewWidget : public virtual IAdvancedToolTipPreviewWidget
{
public:
    // The largest box a preview is scaled into, a side in device pixels.
    static constexpr int MAX_PREVIEW_SIDE = 4096;

    // parent is the control, which also has the advanced tooltip interface.
    AdvancedToolTipPreviewWidget(QWidget* parent, std::shared_ptr<FileSystem::IPath> imagePath, const QSize& maxSize,
                                 std::shared_ptr<ILocalization> localization);
    ~AdvancedToolTipPreviewWidget() override;

    void show(const QPoint& globalRequestPosition) override;
    void hide() override;
    bool isVisible() const override;
    void setMessage(const QString& text) override;
    bool mouseIsOver() const override;
    nod::connection connectMouseIsOver(std::function<void(bool)> slot) const override;
    nod::connection connectTriggered(std::function<void()> slot) const override;

    const QPixmap& previewPixmap() const { return m_pixmap; }
    QWidget* container() const { return m_container; }

    // Where a popup of the size goes for a request at p, kept on the available area.
    static QPoint placement(const QPoint& p, const QSize& popupSize, const QRect& area);

private:
    void rebuildTooltipContainer();
    void ensureTooltipShowsInsideVisibleArea(const QPoint& p);
    QString translate(const char* source) const;

    QWidget* m_control = nullptr;
    IAdvancedToolTipWidget* m_toolTipControl = nullptr;
    QPointer<QWidget> m_container;
    QPointer<QLabel> m_imageLabel;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_hintIconLabel;
    QPointer<QLabel> m_hintTextLabel;
    bool m_mouseOver = false;
    std::unique_ptr<MouseOverEventFilter> m_filter;
    nod::scoped_connection m_clickedConnection;
    nod::scoped_connection m_enteredConnection;
    nod::scoped_connection m_leftConnection;
    nod::scoped_connection m_outputTargetConnection;
    QPixmap m_pixmap;
    Signals::Signal<bool> m_mouseIsOver;
    Signals::Signal<> m_triggered;
    std::weak_ptr<ILocalization> m_localization;
};

} // namespace JXV
