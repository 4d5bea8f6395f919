#include "ReportAbuseDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace JXV::marketplace::ui {

void ReportAbuseDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ReportAbuseDialogForm"));
    dialog->resize(480, 360);
    dialog->setModal(true);
    auto* layout = new QVBoxLayout(dialog);
    labelReport = new QLabel(dialog);
    labelReport->setObjectName(QStringLiteral("labelReport"));
    labelReport->setWordWrap(true);
    layout->addWidget(labelReport);
    teReport = new QPlainTextEdit(dialog);
    teReport->setObjectName(QStringLiteral("teReport"));
    teReport->setTabChangesFocus(true);
    layout->addWidget(teReport);
    labelMailAddress = new QLabel(dialog);
    labelMailAddress->setObjectName(QStringLiteral("labelMailAddress"));
    layout->addWidget(labelMailAddress);
    leMailAddress = new QLineEdit(dialog);
    leMailAddress->setObjectName(QStringLiteral("leMailAddress"));
    layout->addWidget(leMailAddress);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnSend = new QPushButton(dialog);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    buttons->addWidget(btnSend);
    btnCancel = new QPushButton(dialog);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    retranslateUi(dialog);
    QObject::connect(btnSend, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void ReportAbuseDialogForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ReportAbuseDialogForm", text); };
    dialog->setWindowTitle(tr("Report a Zadozudev"));
    labelReport->setText(tr("What is wrong with this worksheet?"));
    labelMailAddress->setText(tr("Your mail address:"));
    btnSend->setText(tr("Send"));
    btnCancel->setText(tr("Cancel"));
}

ReportAbuseDialog::ReportAbuseDialog(std::shared_ptr<const IMarketplaceAL> serverClient,
                                     std::shared_ptr<const content::IZadozudevContent> document, const QWidget* parent)
    : QDialog(nullptr)
    , m_form(std::make_unique<ReportAbuseDialogForm>())
    , m_serverClient(serverClient)
    , m_document(std::move(document))
{
    m_form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A window of its own, placed over the window it was opened from.
    if (parent)
        move(parent->mapToGlobal(parent->rect().center()) - rect().center());
}

ReportAbuseDialog::~ReportAbuseDialog() = default;

QString ReportAbuseDialog::abuseMessage() const
{
    return m_form->teReport->toPlainText();
}

QString ReportAbuseDialog::mailAddress() const
{
    return m_form->leMailAddress->text();
}

} // namespace JXV::marketplace::ui
