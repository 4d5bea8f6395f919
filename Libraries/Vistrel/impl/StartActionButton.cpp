/*
 * Builds a tool button whose icon and wrapped caption are drawn by two child labels in a layout.
 * initialize() stores the icon and its size, sets the caption and connects the click.
 * updatePixmap() renders the stored icon again whenever the scale changes.
 */
#include <Vistrel/impl/StartActionButton.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/Utils.h>
#include <Vistrel/impl/Callbacks.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

namespace JXV::uibase {

StartActionButton::StartActionButton(QWidget* parent)
    : QToolButton(parent), m_iconLabel(new QLabel(this)), m_captionLabel(new QLabel(this))
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QString radius = StartLayerStyle::borderRadiusCssString;
    utils::appendStyleSheet(
        this, QStringList{QStringLiteral("QToolButton { border: %1; background: %2; border-radius: %3; }")
                              .arg(QStringLiteral("1px solid transparent"), QStringLiteral("transparent"), radius),
                          QStringLiteral("QToolButton:focus, QToolButton:hover { background: %1; border-radius: %2; }")
                              .arg(QStringLiteral("#2F608CBA"), radius),
                          QStringLiteral("QToolButton:pressed, QToolButton:checked { background: %1; border-radius: %2; }")
                              .arg(QStringLiteral("#2F608CBA"), radius)}
                  .join(QLatin1Char(' ')));
    setCursor(Qt::PointingHandCursor);

    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setMouseTracking(false);
    // Without text interaction the label ignores mouse presses, so they go on to the button below
    // it.
    m_iconLabel->setTextInteractionFlags(Qt::NoTextInteraction);

    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_captionLabel->setWordWrap(true);
    m_captionLabel->setMouseTracking(false);
    m_captionLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    utils::setWidgetFontSize(m_captionLabel, 13);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_captionLabel);
    setLayout(layout);
}

void StartActionButton::initialize(QString text, QString iconPath, int iconSize, std::function<void()> onClicked)
{
    // The icon is kept as a member so that updatePixmap() can render it again at another pixel
    // ratio.
    m_icon.addFile(iconPath, QSize(), QIcon::Normal, QIcon::Off);
    m_iconSize = iconSize;
    updatePixmap();
    setText(text);
    connect(this, &QToolButton::clicked, this,
            [action = callableOrNoOp(std::move(onClicked), "start action")] { action(); });
}

void StartActionButton::updatePixmap()
{
    const QSize size(m_iconSize, m_iconSize);
    // The window handle is null until the native window exists; QIcon then uses the application's
    // pixel ratio.
    QWindow* handle = window() != nullptr ? window()->windowHandle() : nullptr;
    m_iconLabel->setPixmap(m_icon.pixmap(handle, size, QIcon::Normal, QIcon::Off));
}

// Hides the non-virtual setText() of QAbstractButton: a call through a base pointer would set the
// button's own text, not the caption.
void StartActionButton::setText(const QString& text) { m_captionLabel->setText(text); }

QString StartActionButton::text() const { return m_captionLabel->text(); }

void StartActionButton::onDpiScaleChanged() { updatePixmap(); }

// The base class would measure the button's own icon and text, which are not set here.
QSize StartActionButton::sizeHint() const { return layout()->sizeHint(); }

} // namespace JXV::uibase
