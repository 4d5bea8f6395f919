/*
 * Hosts one widget made by a caller's factory and keeps the toolbar sized to it and placed where a
 * caller's function says. A content trigger swaps the widget, and a position trigger only moves
 * the toolbar. Size changes flow one way: the content's layout request leads to adjustSize, the
 * resize event that follows places the close button, and then the positioner is asked again with
 * the new size.
 */
#include <Vistrel/Toolbar.h>

#include "Callbacks.h"
#include "ToolbarStyle.h"

#include <Core/BaseException.h>
#include <Vistrel/Utils.h>

#include <QGraphicsDropShadowEffect>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace JXV::uibase {

namespace {

// Checked before the widget base is built, so a bad toolbar never gets as far as the event loop.
QWidget* checkedParent(const std::function<QWidget*()>& contentFactory,
                       const std::function<QPoint(QSize)>& positioner, QWidget* parent)
{
    if (!contentFactory)
        JXV_THROW(BaseException, "The toolbar's content factory is empty.");
    if (!positioner)
        JXV_THROW(BaseException, "The toolbar's positioner is empty.");
    return parent;
}

} // namespace

Toolbar::Toolbar(const std::function<QWidget*()>& contentFactory, const std::function<QPoint(QSize)>& positioner,
                 const Signals::Signal<>& positionTrigger, bool hasShadow, std::function<void()> closeCallback,
                 QWidget* parent)
    : QWidget(checkedParent(contentFactory, positioner, parent))
    , m_closeCallback(std::move(closeCallback))
    , m_contentFactory(contentFactory)
    , m_positioner(positioner)
{
    setAttribute(Qt::WA_TranslucentBackground);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    if (hasShadow) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto* wrapper = new QWidget;
        wrapper->setLayout(m_contentLayout);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(ToolbarStyle::shadowColor);
        shadow->setOffset(4.0, 4.0);
        shadow->setBlurRadius(6.0 * devicePixelRatioF());
        wrapper->setGraphicsEffect(shadow);
        // Room for the shadow on the right and at the bottom.
        wrapper->setContentsMargins(0, 0, 7, 7);
        // The close button is placed from the toolbar's right edge, which now includes the 7 pixel
        // shadow margin; the larger offset keeps it over the content.
        m_closeButtonRightOffset += 7;
        outer->addWidget(wrapper);
    } else {
        setLayout(m_contentLayout);
    }
    setContentsMargins(0, 0, 0, 0);

    if (m_closeCallback) {
        // The button belongs to no layout, so resizeEvent has to place it.
        m_closeButton = new QToolButton(this);
        m_closeButton->setIcon(QIcon(QStringLiteral(":/icons/common/close.png")));
        m_closeButton->setIconSize(QSize(12, 12));
        m_closeButton->setFixedSize(20, 20);
        m_closeButton->setCursor(Qt::PointingHandCursor);
        utils::applyFlatButtonStyle(m_closeButton, false, QStringLiteral("transparent"), QString(), QString());
        connect(m_closeButton, &QToolButton::clicked, this,
                [this] { callGuarded("closeCallback", m_closeCallback); });
        m_closeButton->show();
        m_closeButton->raise();
    }

    updateContent();
    m_positionTriggerConnection = positionTrigger.connect([this] { updatePosition(); });
}

Toolbar::Toolbar(const std::function<QWidget*()>& contentFactory, const std::function<QPoint(QSize)>& positioner,
                 const Signals::Signal<>& positionTrigger, const Signals::Signal<>& contentTrigger, bool hasShadow,
                 std::function<void()> closeCallback, QWidget* parent)
    : Toolbar(contentFactory, positioner, positionTrigger, hasShadow, std::move(closeCallback), parent)
{
    m_contentTriggerConnection = contentTrigger.connect([this] { updateContent(); });
}

Toolbar::~Toolbar()
{
    if (m_content)
        m_content->removeEventFilter(this);
    // Both slots capture this, so they must not be callable once the toolbar is gone.
    m_positionTriggerConnection.disconnect();
    m_contentTriggerConnection.disconnect();
}

// Asks the factory first and drops the old widget only once a new one exists, so a null result
// leaves the toolbar as it was. The factory must build a new widget on each call, because the
// previous one is deleted here.
void Toolbar::updateContent()
{
    QWidget* fresh = nullptr;
    callGuarded("contentFactory", [&] { fresh = m_contentFactory(); });
    if (!fresh) {
        JXV_WARN("The toolbar's content factory gave no widget; the content stays.");
        return;
    }
    QWidget* old = m_content;
    m_content = fresh;
    m_content->installEventFilter(this);

    if (old) {
        old->removeEventFilter(this);
        old->hide();
        m_contentLayout->removeWidget(old);
        old->setParent(nullptr);
        // Deletion waits for the event loop, since the update may have been started by a signal
        // from the old content itself.
        old->deleteLater();
    }
    m_contentLayout->addWidget(m_content);

    // Sizing waits one turn of the event loop. The explicit updatePosition is needed because
    // adjustSize sends no resize event when the new content has the same size as the old.
    QTimer::singleShot(0, this, [this] {
        adjustSize();
        updatePosition();
    });
}

void Toolbar::updatePosition()
{
    moveToPositionerPoint(size());
}

void Toolbar::moveToPositionerPoint(QSize size)
{
    callGuarded("positioner", [&] { move(m_positioner(size)); });
}

const std::function<QPoint(QSize)>& Toolbar::positioner() const
{
    return m_positioner;
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the request before the content handles it, so the resize is deferred until
    // the new layout is known. Returning false lets the content still receive the event.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { adjustSize(); });
    return false;
}

void Toolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_closeButton) {
        QRect geometry = m_closeButton->geometry();
        geometry.moveTop(m_closeButtonTopOffset);
        // QRect's right edge is left + width - 1: at width 200 and offset 10, a 20 pixel button
        // covers x 171 to 190.
        geometry.moveRight(width() - m_closeButtonRightOffset);
        m_closeButton->setGeometry(geometry);
    }
    updatePosition();
}

} // namespace JXV::uibase
