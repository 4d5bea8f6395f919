// AdvancedToolTipWidget, which adds the advanced tooltip interface to the Qt widget class T.
#pragma once

#include <Vistrel/AdvancedToolTips/IAdvancedToolTipWidget.h>

#include <Core/Signals/Signal.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

#include <optional>
#include <utility>

namespace JXV {

// Adds the advanced tooltip interface to the Qt widget class T. T is a virtual base, so the most
// derived class constructs it; used on its own, the arguments go to T's constructor.
template <class T>
class AdvancedToolTipWidget : public IAdvancedToolTipWidget, public virtual T
{
public:
    // Without arguments this serves as the default constructor, which a further derived class can
    // use while it passes its own arguments to T directly.
    template <class... Args>
    explicit AdvancedToolTipWidget(Args&&... args) : T(std::forward<Args>(args)...)
    {
    }
    ~AdvancedToolTipWidget() override = default;

    // Read from the Qt object name at each call, so the name must be set before the id is used as
    // a key, and renaming the control later changes its id.
    QString widgetId() const override { return this->objectName(); }
    // Captures the tooltip on the first call and keeps it from then on. With "Save" as the
    // tooltip, setToolTipText("A") and then setToolTipText("B") still leave "Save" as the base.
    // The optional lets an empty tooltip count as captured too.
    QString baseToolTip() const override
    {
        if (!m_baseToolTip)
            m_baseToolTip = this->toolTip();
        return *m_baseToolTip;
    }
    void setToolTipText(QString text) override
    {
        // Called for its side effect: it must run before setToolTip, or the new text would be
        // captured as the base.
        baseToolTip();
        this->setToolTip(text);
    }
    void showToolTipText(QPoint globalPosition, QString text) override { QToolTip::showText(globalPosition, text); }
    // Qt hides the tooltip when it is given an empty text, so the position has no meaning here.
    void hideToolTipText() override { QToolTip::showText(QPoint(), QString()); }

    OutputTarget outputTarget() const override { return m_outputTarget; }
    void setOutputTarget(OutputTarget target) override
    {
        // Stored before the signal goes out, so a slot that asks outputTarget() gets the new
        // value. The signal is sent even if the target is the same as before.
        m_outputTarget = target;
        m_outputTargetChanged.emit(target);
    }
    nod::connection connectOutputTargetChanged(std::function<void(OutputTarget)> slot) const override
    {
        return m_outputTargetChanged.connect(std::move(slot));
    }
    bool interactiveOnTablet() const override { return m_interactiveOnTablet; }
    void setInteractiveOnTablet(bool interactive) override { m_interactiveOnTablet = interactive; }
    bool limitedOnBoard() const override { return m_limitedOnBoard; }
    void setLimitedOnBoard(bool limited) override { m_limitedOnBoard = limited; }

    nod::connection connectToolTipRequested(std::function<void(const QPoint&)> slot) const override
    {
        return m_toolTipRequested.connect(std::move(slot));
    }
    bool isUnderMouse() const override { return this->testAttribute(Qt::WA_UnderMouse); }
    nod::connection connectPressed(std::function<void()> slot) const override { return m_pressed.connect(std::move(slot)); }
    nod::connection connectHovered(std::function<void(bool)> slot) const override
    {
        return m_hovered.connect(std::move(slot));
    }
    nod::connection connectUrlDropped(std::function<void(const QString&)> slot) const override
    {
        return m_urlDropped.connect(std::move(slot));
    }
    nod::connection connectRemoveToolTipRequested(std::function<void()> slot) const override
    {
        return m_removeToolTipRequested.connect(std::move(slot));
    }
    nod::connection connectResetLocalToolTipRequested(std::function<void()> slot) const override
    {
        return m_resetLocalToolTipRequested.connect(std::move(slot));
    }

    bool hasAdvancedToolTip() const override { return m_hasAdvancedToolTip; }
    void setHasAdvancedToolTip(bool has) override { m_hasAdvancedToolTip = has; }
    void setToolTipRemovable(bool removable) override { m_toolTipRemovable = removable; }
    void setUrlDropsAccepted(bool accepted) override
    {
        // The flag is what the drag and drop handlers test, while setAcceptDrops decides whether
        // Qt delivers such events to the control. The two are kept equal here.
        m_urlDropsAccepted = accepted;
        this->setAcceptDrops(accepted);
    }
    void setHighlightStyleSheet(QString styleSheet) override
    {
        // A highlight over a highlight keeps the sheet from before the first one.
        if (!m_highlighted) {
            m_savedStyleSheet = this->styleSheet();
            m_highlighted = true;
        }
        this->setStyleSheet(styleSheet);
    }
    // Without a highlight there is nothing to restore: the control keeps the sheet it has.
    void restoreStyleSheet() override
    {
        if (!m_highlighted)
            return;
        m_highlighted = false;
        // Puts back the sheet from before the highlight, so a sheet set directly on the control in
        // the meantime is lost.
        this->setStyleSheet(m_savedStyleSheet);
    }

protected:
    // Sends the signals first and then passes every event on to T, so observing an event never
    // consumes it. Slots must not delete the control, because T::event still runs on it
    // afterwards.
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed.emit();
            break;
        case QEvent::Enter:
            m_hovered.emit(true);
            break;
        case QEvent::Leave:
            m_hovered.emit(false);
            break;
        case QEvent::ToolTip:
            m_toolTipRequested.emit(static_cast<QHelpEvent*>(event)->globalPos());
            break;
        default:
            break;
        }
        return T::event(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu needs both flags. Removal is off by default, so no menu appears until
        // setToolTipRemovable(true) is called.
        if (!m_toolTipRemovable || !m_hasAdvancedToolTip)
            return;
        QMenu menu;
        // The text is looked up in the QPushButton translation context; another context would miss
        // the existing translation.
        QAction* remove = menu.addAction(QCoreApplication::translate("QPushButton", "Remove Tooltip"));
        // Gives the action a name that does not depend on the language, so it can be found
        // whatever its text is.
        remove->setObjectName(QStringLiteral("actionRemoveTooltip"));
        QObject::connect(remove, &QAction::triggered, [this] {
            m_removeToolTipRequested.emit();
            // Runs after the signal, so the base tooltip has the last word even if a slot sets
            // another text.
            setToolTipText(baseToolTip());
        });
        // Blocks until the menu closes, which is why the menu can live on the stack.
        menu.exec(event->globalPos());
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (m_urlDropsAccepted)
            event->acceptProposedAction();
    }
    // Empty, as is the leave handler, so that T's own drag handling does not run.
    void dragMoveEvent(QDragMoveEvent*) override {}
    void dragLeaveEvent(QDragLeaveEvent*) override {}
    void dropEvent(QDropEvent* event) override
    {
        // Entry accepts any drag while drops are on, so the content is checked only here: a drag
        // with text but no URLs ends without a signal.
        if (!m_urlDropsAccepted || !event->mimeData() || !event->mimeData()->hasUrls())
            return;
        const QList<QUrl> urls = event->mimeData()->urls();
        if (urls.isEmpty())
            return;
        event->acceptProposedAction();
        // Only the first URL is sent, even if several are dropped. It is sent in URL form, so a
        // local file does not arrive as a plain path.
        m_urlDropped.emit(urls.first().toString());
    }

private:
    Signals::Signal<const QPoint&> m_toolTipRequested;
    Signals::Signal<bool> m_hovered;
    Signals::Signal<> m_pressed;
    bool m_interactiveOnTablet = false;
    bool m_limitedOnBoard = false;
    OutputTarget m_outputTarget = OutputTarget::Undefined;
    Signals::Signal<OutputTarget> m_outputTargetChanged;
    // Mutable because the const baseToolTip() fills it on first use.
    mutable std::optional<QString> m_baseToolTip;
    Signals::Signal<const QString&> m_urlDropped;
    Signals::Signal<> m_removeToolTipRequested;
    Signals::Signal<> m_resetLocalToolTipRequested;
    bool m_urlDropsAccepted = false;
    // Has meaning only while m_highlighted is true.
    QString m_savedStyleSheet;
    bool m_highlighted = false;
    bool m_hasAdvancedToolTip = true;
    bool m_toolTipRemovable = false;
};

} // namespace JXV
