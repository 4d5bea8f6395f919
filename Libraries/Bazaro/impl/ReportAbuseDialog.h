#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace JXV::content {
class IZadozudevContent;
}

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

// The form "ReportAbuseDialogForm": what is wrong with the worksheet, a mail address, Send and Cancel.
struct ReportAbuseDialogForm
{
    QLabel* labelReport = nullptr;
    QPlainTextEdit* teReport = nullptr;
    QLabel* labelMailAddress = nullptr;
    QLineEdit* leMailAddress = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// A top-level modal window in which the teacher reports a worksheet. It sends nothing itself: the
// caller reads the message and the address after Send.
class ReportAbuseDialog : public QDialog
{
public:
    ReportAbuseDialog(std::shared_ptr<const IMarketplaceAL> serverClient,
                      std::shared_ptr<const content::IZadozudevContent> document, const QWidget* parent);
    ~ReportAbuseDialog() override;

    QString abuseMessage() const;
    QString mailAddress() const;

    const ReportAbuseDialogForm& form() const { return *m_form; }

private:
    std::unique_ptr<ReportAbuseDialogForm> m_form;
    std::weak_ptr<const IMarketplaceAL> m_serverClient;
    std::shared_ptr<const content::IZadozudevContent> m_document;
};

} // namespace JXV::marketplace::ui
