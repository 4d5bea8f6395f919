/*
 * Builds and runs the window in which a worksheet is reported. ReportAbuseDialogForm creates the
 * widgets, their layouts and the English source texts; ReportAbuseDialog owns that form, fills in
 * the worksheet line and watches the two input fields. Every edit passes through updateUiStatus,
 * which decides whether Send can be pressed. Send and Cancel just end the dialog through accept
 * and reject, so the texts stay in the widgets and can be read through abuseMessage and
 * mailAddress while the dialog object exists.
 */
#include "ReportAbuseDialog.h"

#include <Agora/IMarketplaceAL.h>
#include <Content/IZadozudevContent.h>
#include <Vistrel/Utils.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace JXV::marketplace::ui {

namespace {

QLabel* formLabel(QDialog* dialog, const char* name, bool bold, Qt::Alignment alignment = {})
{
    auto* label = new QLabel(dialog);
    label->setObjectName(QString::fromLatin1(name));
    if (bold)
        uibase::utils::applyBoldFont(label);
    // An empty flag set tests false, which leaves the label's default alignment in place.
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

// The layout that takes the item through addItem owns and deletes it. One on each side centres a
// row; a single one in front pushes the buttons to the right.
QSpacerItem* expandingSpacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem* gap(int height)
{
    return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

} // namespace

// Has to run before any other use of the form, because all the widget pointers are null until
// then. The dialog becomes the parent of the widgets and deletes them.
void ReportAbuseDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ReportAbuseDialogForm"));
    dialog->resize(421, 443);
    dialog->setMinimumWidth(421);
    dialog->setModal(true);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    // Created without a parent; addLayout below hands it to verticalLayout.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(9);
    horizontalLayout_2->addItem(expandingSpacer());
    lblIcon = formLabel(dialog, "lblIcon", false);
    lblIcon->setFixedSize(32, 32);
    horizontalLayout_2->addWidget(lblIcon);
    lblDialogTitle = formLabel(dialog, "lblDialogTitle", true, Qt::AlignCenter);
    horizontalLayout_2->addWidget(lblDialogTitle);
    horizontalLayout_2->addItem(expandingSpacer());
    verticalLayout->addLayout(horizontalLayout_2);
    verticalLayout->addItem(gap(13));

    label = formLabel(dialog, "label", true, Qt::AlignCenter);
    verticalLayout->addWidget(label);
    verticalLayout->addItem(gap(13));
    label_2 = formLabel(dialog, "label_2", false, Qt::AlignCenter);
    label_2->setWordWrap(true);
    verticalLayout->addWidget(label_2);
    verticalLayout->addItem(gap(17));

    label_3 = formLabel(dialog, "label_3", true);
    verticalLayout->addWidget(label_3);
    // Names come from the marketplace: shown as written, never as markup.
    lblZadozudevId = formLabel(dialog, "lblZadozudevId", false);
    lblZadozudevId->setTextFormat(Qt::PlainText);
    lblZadozudevId->setWordWrap(true);
    verticalLayout->addWidget(lblZadozudevId);
    verticalLayout->addItem(gap(13));

    label_4 = formLabel(dialog, "label_4", true);
    verticalLayout->addWidget(label_4);
    teReport = new QPlainTextEdit(dialog);
    teReport->setObjectName(QStringLiteral("teReport"));
    // Tab moves on to the mail address instead of putting a tab character into the report.
    teReport->setTabChangesFocus(true);
    verticalLayout->addWidget(teReport);
    verticalLayout->addItem(gap(13));

    label_5 = formLabel(dialog, "label_5", true);
    verticalLayout->addWidget(label_5);
    leMailAddress = new QLineEdit(dialog);
    leMailAddress->setObjectName(QStringLiteral("leMailAddress"));
    verticalLayout->addWidget(leMailAddress);
    verticalLayout->addItem(gap(13));

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(expandingSpacer());
    btnSend = new QPushButton(dialog);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    horizontalLayout->addWidget(btnSend);
    btnCancel = new QPushButton(dialog);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    verticalLayout->addLayout(horizontalLayout);

    // Needs every label and both buttons to exist, so it comes after the last widget is created.
    retranslateUi(dialog);
    QObject::connect(btnSend, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// This also puts the placeholder back into lblZadozudevId, so fillDocumentLine must run after it,
// as the constructor does.
void ReportAbuseDialogForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("ReportAbuseDialogForm", text); };
    dialog->setWindowTitle(tr("Report a Zadozudev"));
    lblDialogTitle->setText(tr("Report a Zadozudev"));
    label->setText(tr("Do you want to report this worksheet to us?"));
    label_2->setText(tr("Use this form to tell us if you think that this worksheet has unlicensed or inappropriate "
                        "content, such as illegally used images."));
    label_3->setText(tr("Zadozudev:"));
    lblZadozudevId->setText(tr("<Zadozudev Description>"));
    label_4->setText(tr("What do you want to report us for this worksheet?"));
    label_5->setText(tr("Your mail address (for questions):"));
    btnSend->setText(tr("Send"));
    btnCancel->setText(tr("Cancel"));
}

// The dialog gets no Qt parent: whoever creates it must delete it, and the parent argument serves
// for placement alone. The document is kept alive by the dialog, the server client is held weakly
// and may disappear while the window is open.
ReportAbuseDialog::ReportAbuseDialog(std::shared_ptr<const IMarketplaceAL> serverClient,
                                     std::shared_ptr<const content::IZadozudevContent> document, const QWidget* parent)
    : QDialog(nullptr)
    , m_form(std::make_unique<ReportAbuseDialogForm>())
    , m_serverClient(serverClient)
    , m_document(std::move(document))
{
    m_form->setupUi(this);
    // The change signals are not connected yet and would not fire for untouched fields, so this
    // call is what disables Send at the start.
    updateUiStatus();
    m_form->lblIcon->setPixmap(QIcon(QStringLiteral(":/icons/common/report_abuse_32px.png")).pixmap(32, 32));
    fillDocumentLine();
    uibase::utils::scaleWidgetFontSize(m_form->lblDialogTitle, 2.0f);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_form->teReport, &QPlainTextEdit::textChanged, this, &ReportAbuseDialog::updateUiStatus);
    connect(m_form->leMailAddress, &QLineEdit::textChanged, this, &ReportAbuseDialog::updateUiStatus);
    // A window of its own, placed over the window it was opened from.
    if (parent)
        move(parent->mapToGlobal(parent->rect().center()) - rect().center());
}

ReportAbuseDialog::~ReportAbuseDialog() = default;

// With group "Maths", name "Fractions" and id 17 the line reads "Maths / Fractions (#17)". Without
// a document the placeholder stays.
void ReportAbuseDialog::fillDocumentLine()
{
    if (!m_document)
        return;
    const content::MarketplaceDocumentInfo info = m_document->marketplaceInfo();
    QString category;
    // The lock keeps the client alive while the group is read. If the client is gone or the group
    // is unknown, the category stays empty and the line starts with " / ".
    if (const auto client = m_serverClient.lock()) {
        if (const MarketplaceGroup* group = client->groupById(info.groupId))
            category = group->name();
    }
    // One arg call with all three strings replaces the markers in a single pass, so a "%3" inside
    // a worksheet's name is kept as text.
    m_form->lblZadozudevId->setText(
        QStringLiteral("%1 / %2 (#%3)").arg(category, m_document->getName(), QString::number(info.id)));
}

QString ReportAbuseDialog::abuseMessage() const
{
    return m_form->teReport->toPlainText();
}

QString ReportAbuseDialog::mailAddress() const
{
    return m_form->leMailAddress->text();
}

bool ReportAbuseDialog::hasValidMailAddress() const
{
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = m_form->leMailAddress->text();
    return !text.isEmpty() && address.match(text).hasMatch();
}

void ReportAbuseDialog::updateUiStatus()
{
    const bool validAddress = hasValidMailAddress();
    m_form->btnSend->setEnabled(!m_form->teReport->toPlainText().isEmpty() && validAddress);
    // An empty address keeps Send disabled too, but is not marked as an error.
    const bool typedButInvalid = !m_form->leMailAddress->text().isEmpty() && !validAddress;
    // The empty style sheet takes the red border away once the address is valid or cleared.
    m_form->leMailAddress->setStyleSheet(typedButInvalid ? QStringLiteral("border: 2px solid #AA0000;") : QString());
}

} // namespace JXV::marketplace::ui
