/*
 * Shows a numeric id as text beside a flat copy button. The label is the only place the id is
 * kept, so text() and the clipboard get exactly what is displayed.
 */
#include "DocumentIdWidget.h"

#include <Vistrel/Utils.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace JXV::marketplace::ui {

DocumentIdWidget::DocumentIdWidget(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_copyButton(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_copyButton);
    m_copyButton->setIcon(QIcon(QStringLiteral(":/icons/common/copy_16px.png")));
    uibase::utils::applyFlatButtonStyle(m_copyButton, true, QStringLiteral("transparent"), QString(), QString());
    m_copyButton->setToolTip(QCoreApplication::translate("JXV::marketplace::ui::DocumentIdWidget",
                                                         "Copy worksheet id to clipboard"));
    connect(m_copyButton, &QToolButton::clicked, this, [this] { copyIdToClipboard(); });
}

// Id 0 counts as "no id" and empties the label; 4711 becomes "#4711".
void DocumentIdWidget::setId(unsigned long id)
{
    m_label->setText(id == 0 ? QString() : QStringLiteral("#%1").arg(id));
}

// The "#" is copied along with the number, and with id 0 the clipboard receives an empty string.
// The Clipboard mode is the ordinary clipboard, not the X11 mouse selection.
void DocumentIdWidget::copyIdToClipboard() const
{
    QGuiApplication::clipboard()->setText(m_label->text(), QClipboard::Clipboard);
}

QString DocumentIdWidget::text() const
{
    return m_label->text();
}

} // namespace JXV::marketplace::ui
