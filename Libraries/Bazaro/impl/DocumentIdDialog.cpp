/*
 * Builds a small dialog with a message on top, a row holding a worksheet id below it and an OK
 * button at the bottom. The constructor does all the work: the id goes to a DocumentIdWidget,
 * which formats it and offers to copy it, and OK closes the dialog through accept().
 */
#include "DocumentIdDialog.h"

#include "DocumentIdWidget.h"

#include <Vistrel/Utils.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace JXV::marketplace::ui {

DocumentIdDialog::DocumentIdDialog(unsigned long documentId, QString message, QWidget* parent)
    : QDialog(parent)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("JXV::marketplace::ui::DocumentIdDialog", text);
    };
    setWindowTitle(tr("Upload finished"));
    uibase::utils::scaleWidgetFontSize(this, 1.2f);

    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel(message, this);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 12, 0, 12);
    auto* title = new QLabel(tr("Zadozudev ID:"), row);
    uibase::utils::applyBoldFont(title);
    rowLayout->addWidget(title);
    m_idWidget = new DocumentIdWidget(row);
    m_idWidget->setId(documentId);
    rowLayout->addWidget(m_idWidget);
    // The stretch takes the spare width, so title and id stay together at the left.
    rowLayout->addStretch();
    layout->addWidget(row);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Drops only the question mark button of the title bar; the other window flags stay.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    uibase::utils::adjustSizeDelayed(this);
}

} // namespace JXV::marketplace::ui
