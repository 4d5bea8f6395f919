/*
 * A main window that records what the user picks on the start widgets instead of carrying it out:
 * the callbacks append a text to the list behind m_actions. queueStartWidgets finds the start
 * widget queue in the registry and pushes two entries, the start layer and the boardwork
 * introduction. The widgets are created only when the queue runs an entry, and each entry reports
 * back through its shown and closed callbacks.
 */
#include <Host/HostMainWindow.h>

#include <Vistrel/IWidgetPriorityQueue.h>
#include <Vistrel/StartWidgetPriorities.h>
#include <Vistrel/VistrelIds.h>
#include <Vistrel/BoardworkIntroductionDialog.h>
#include <Vistrel/StartLayer.h>

#include <QPointer>

namespace JXV::Host {

HostMainWindow::HostMainWindow(std::shared_ptr<IObjectRegistry> registry)
    : uibase::MainWindow(std::move(registry))
{
    setWindowTitle(QStringLiteral("Velmora"));
    initializeStatusBar();
}

// Creates the layer as a child of this window but does not show it; that is left to the caller.
uibase::StartLayer* HostMainWindow::createStartLayer(std::shared_ptr<content::IContentSearchResult> recent,
                                                     const UpdateNotificationData& update)
{
    // Keeps the bare pointer to the name, so pass only text that outlives the callback, such as
    // the literals below. The callbacks hold their own copy of m_actions and do not touch the
    // window.
    const auto record = [actions = m_actions](const char* name) {
        return [actions, name] { actions->push_back(QString::fromLatin1(name)); };
    };
    const auto openRecent = [actions = m_actions](std::shared_ptr<FileSystem::IPath> path) {
        // A null path is recorded as "open recent " with nothing after it.
        actions->push_back(QStringLiteral("open recent ") + (path ? path->toString() : QString()));
    };
    return new uibase::StartLayer(record("new paper worksheet"), record("new digital worksheet"),
                                  record("new boardwork"), record("new workbook"), record("new from template"),
                                  record("open marketplace"), record("open from file"), openRecent,
                                  record("open samples"), std::move(recent), QStringLiteral("Ada Lovelace"),
                                  QStringLiteral("Velmora 1.0.0"), update, this);
}

bool HostMainWindow::queueStartWidgets(std::shared_ptr<content::IContentSearchResult> recent,
                                       const UpdateNotificationData& update)
{
    using Queue = uibase::IWidgetPriorityQueue<uibase::StartWidgetPriorities>;
    const auto registry = objectRegistry();
    const auto queue = registry ? registry->getObject<Queue>(uibase::START_WIDGET_QUEUE_ID) : nullptr;
    // Without a registry or a queue nothing is pushed and the caller gets false.
    if (!queue)
        return false;
    // The entries may run after the window is gone; a QPointer turns null then, where a captured
    // this would dangle.
    QPointer<HostMainWindow> self(this);
    queue->push(uibase::StartWidgetPriorities::StartLayer,
                [self, recent, update](Queue::Callback shown, Queue::Callback closed) {
                    // With no window there is nothing to show, but closed is still called, so the
                    // queue learns that this entry is over.
                    if (!self) {
                        (*closed)();
                        return;
                    }
                    auto* layer = self->createStartLayer(recent, update);
                    // Connected before show, so that no closing is missed.
                    QObject::connect(layer, &uibase::StartLayer::closed, [closed] { (*closed)(); });
                    layer->show();
                    (*shown)();
                });
    queue->push(uibase::StartWidgetPriorities::BoardworkIntroduction,
                [self, actions = m_actions](Queue::Callback shown, Queue::Callback closed) {
                    if (!self) {
                        (*closed)();
                        return;
                    }
                    auto* dialog = new uibase::boardwork::BoardworkIntroductionDialog(
                        [actions] { actions->push_back(QStringLiteral("open boardwork example")); }, true, self);
                    // finished comes whether the dialog is accepted or rejected, so either way of
                    // ending it reports closed.
                    QObject::connect(dialog, &QDialog::finished, [closed] { (*closed)(); });
                    dialog->show();
                    (*shown)();
                });
    // True means both entries were pushed, not that a widget has been shown.
    return true;
}

} // namespace JXV::Host
