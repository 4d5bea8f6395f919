/*
 * Decides when a control's preview popup appears and disappears, and what a click on it opens. A
 * tooltip request moves the state from Idle to OverWidget and shows the popup; entering the popup
 * moves it to OverPreview. Leaving either one starts a timer, giving the mouse time to cross the
 * gap, and on timeout the mouse position decides whether the popup stays. The record and
 * configuration also set the control's highlight in edit mode.
 */
#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidgetController.h>

#include <Vistrel/AdvancedToolTips/IAdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipPreviewWidget.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/ILocalization.h>
#include <Core/ITimer.h>

#include <QWidget>

namespace JXV {

// The control must not be null, as it is used at once. The timer and both callbacks may be empty
// and are checked before use.
AdvancedToolTipWidgetController::AdvancedToolTipWidgetController(
    IAdvancedToolTipWidget* control, std::shared_ptr<ITimer> timer, std::function<void(const QString&)> videoCallback,
    std::function<void(const QString&)> webLinkCallback, std::shared_ptr<FileSystem::IPathFactory> pathFactory,
    std::shared_ptr<ILocalization> localization)
    : m_control(control), m_pathFactory(pathFactory), m_localization(localization), m_timer(std::move(timer)),
      m_videoCallback(std::move(videoCallback)), m_webLinkCallback(std::move(webLinkCallback))
{
    if (m_timer)
        m_timer->setCallback([this] { onTimeout(); });
    m_requestedConnection = m_control->connectToolTipRequested([this](const QPoint& at) { onToolTipRequested(at); });
    m_hoveredConnection = m_control->connectHovered([this](bool entered) { onHovered(entered); });
    m_pressedConnection = m_control->connectPressed([this] { resetToolTip(); });
    updateWidget();
}

// The timer is shared and can outlive this object, so it is stopped and its callback, which
// captures this, is removed. The popup's signals are cut before the popup is destroyed.
AdvancedToolTipWidgetController::~AdvancedToolTipWidgetController()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->setCallback({});
    }
    m_popupMouseOverConnection.disconnect();
    m_popupTriggeredConnection.disconnect();
    m_popup.reset();
}

void AdvancedToolTipWidgetController::setToolTipConfig(const AdvancedToolTipConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    updateWidget();
}

void AdvancedToolTipWidgetController::setToolTipData(const std::optional<AdvancedToolTipData>& record)
{
    if (record == m_record)
        return;
    // Stored before the reset, because resetToolTip checks the new record for a preview.
    m_record = record;
    resetToolTip();
    updateWidget();
}

void AdvancedToolTipWidgetController::setEditMode(bool editMode)
{
    if (editMode == m_editMode)
        return;
    m_editMode = editMode;
    updateWidget();
}

bool AdvancedToolTipWidgetController::editMode() const { return m_editMode; }

bool AdvancedToolTipWidgetController::hasPreview() const { return m_record && m_record->previewFile.has_value(); }

void AdvancedToolTipWidgetController::updateWidget() const
{
    m_control->setUrlDropsAccepted(m_editMode);
    m_control->setHasAdvancedToolTip(hasPreview());
    if (!m_editMode) {
        m_control->restoreStyleSheet();
        return;
    }
    // Black marks a control without a record. A local video takes precedence over a web link: a
    // record with both and a preview gets videoWithPreviewColor.
    QString colour = QStringLiteral("black");
    if (m_record) {
        const bool preview = m_record->previewFile.has_value();
        if (m_record->localVideoFile)
            colour = preview ? m_config.videoWithPreviewColor : m_config.videoColor;
        else if (m_record->webLink)
            colour = preview ? m_config.webLinkWithPreviewColor : m_config.webLinkColor;
        else
            colour = m_config.previewOnlyColor;
    }
    m_control->setHighlightStyleSheet(QStringLiteral("background-color: ") + colour);
}

void AdvancedToolTipWidgetController::resetToolTip()
{
    if (m_timer)
        m_timer->stop();
    // Set before hiding, so a leave signal from the popup finds Idle and does not restart the
    // timer. Idle is also what lets the next request through.
    m_state = Idle;
    if (m_popup && m_popup->isVisible())
        m_popup->hide();
    if (hasPreview())
        m_control->setToolTipText(QString());
}

void AdvancedToolTipWidgetController::updateToolTip()
{
    if (!hasPreview())
        return;
    if (!m_popup) {
        const auto factory = m_pathFactory.lock();
        if (!factory)
            return;
        // The constructor throws if the preview file does not exist. The popup is kept in a local
        // until it is connected, so m_popup stays null after a failure.
        auto popup = std::make_unique<AdvancedToolTipPreviewWidget>(
            dynamic_cast<QWidget*>(m_control), factory->createPath(*m_record->previewFile, 0, {}),
            QSize(m_config.maxPreviewWidth, m_config.maxPreviewHeight), m_localization.lock());
        m_popupMouseOverConnection = popup->connectMouseIsOver([this](bool over) { onPopupMouseOver(over); });
        m_popupTriggeredConnection = popup->connectTriggered([this] { onPopupTriggered(); });
        m_popup = std::move(popup);
        m_popup->setMessage(toolTipBase());
    }
    m_popup->show(m_requestPosition);
}

void AdvancedToolTipWidgetController::onToolTipRequested(const QPoint& globalPosition)
{
    if (m_state != Idle)
        return;
    m_requestPosition = globalPosition;
    // Stays in force even if building the popup fails; the next leave then finds no popup and
    // resets to Idle at once.
    m_state = OverWidget;
    // Runs inside the control's event handling: a popup that cannot be built is logged, not thrown.
    try {
        updateToolTip();
    } catch (const std::exception& e) {
        JXV_WARN(std::string("Advanced tooltip popup not shown: ") + e.what());
    }
}

void AdvancedToolTipWidgetController::onHovered(bool entered)
{
    // Coming back from the popup cancels the pending timeout. On a return in state OverWidget the
    // timer runs on, but onTimeout then finds the mouse over the control and keeps the popup.
    if (entered) {
        if (m_state == OverPreview) {
            m_state = OverWidget;
            if (m_timer)
                m_timer->stop();
        }
        return;
    }
    if (m_state != OverWidget)
        return;
    if (m_popup && m_timer)
        m_timer->start(LEAVE_INTERVAL_MS);
    else
        resetToolTip();
}

void AdvancedToolTipWidgetController::onPopupMouseOver(bool over)
{
    // The mouse has reached the popup within the interval, so the timeout started on leaving the
    // control is cancelled.
    if (over && m_state == OverWidget) {
        if (m_timer)
            m_timer->stop();
        m_state = OverPreview;
    } else if (!over && m_state == OverPreview && m_timer) {
        m_timer->start(LEAVE_INTERVAL_MS);
    }
}

void AdvancedToolTipWidgetController::onTimeout()
{
    // The popup is asked first, so it wins if both report the mouse.
    if (m_popup && m_popup->mouseIsOver())
        m_state = OverPreview;
    else if (m_control->isUnderMouse())
        m_state = OverWidget;
    else
        resetToolTip();
}

void AdvancedToolTipWidgetController::onPopupTriggered()
{
    // The popup is hidden and the state is Idle before the callback runs.
    resetToolTip();
    advancedToolTipTriggered();
}

void AdvancedToolTipWidgetController::advancedToolTipTriggered()
{
    if (!m_record)
        return;
    // At most one callback runs. An empty video path counts as none, so the web link gets its
    // turn.
    if (m_record->localVideoFile && !m_record->localVideoFile->isEmpty()) {
        if (m_videoCallback)
            m_videoCallback(*m_record->localVideoFile);
    } else if (m_record->webLink && !m_record->webLink->isEmpty()) {
        if (m_webLinkCallback)
            m_webLinkCallback(*m_record->webLink);
    }
}

QString AdvancedToolTipWidgetController::toolTipBase() const
{
    // The control is asked once, on first use, and the answer is kept.
    if (!m_toolTipBase)
        m_toolTipBase = m_control->baseToolTip();
    return *m_toolTipBase;
}

QString AdvancedToolTipWidgetController::extendedToolTipBase() const
{
    const QString base = toolTipBase();
    // "Pen" becomes "Pen - ", ready for text to follow; an empty base stays empty, so no lone
    // separator appears.
    return base.isEmpty() ? QString() : base + QStringLiteral(" - ");
}

void AdvancedToolTipWidgetController::setState(State state) { m_state = state; }

void AdvancedToolTipWidgetController::showToolTipText(const QString& text)
{
    // Without a popup the control shows the text itself, at the position of the last accepted
    // request.
    if (m_popup)
        m_popup->setMessage(text);
    else
        m_control->showToolTipText(m_requestPosition, text);
}

} // namespace JXV
