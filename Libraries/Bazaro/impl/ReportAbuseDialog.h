#pragma once

#include <Bazaro/BazaroExport.h>

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace JXV::content {
class IZadozudevContent;
}

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

// The form "ReportAbuseDialogForm": title row, explanation, the worksheet, what is wrong with it, a mail
// address, Send and Cancel.
struct ReportAbuseDialogForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lblIcon = nullptr;
    QLabel* lblDialogTitle = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* lblZadozudevId = nullptr;
    QLabel* label_4 = nullptr;
    QPlainTextEdit* teReport = nullptr;
    QLabel* label_5 = nullptr;
    QLineEdit* leMailAddress = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// A top-level modal window in which the teacher reports a worksheet. It sends nothing itself: the
// caller reads the message and the address after Send, which stays disabled until both are usable.
class JXV_BAZARO_EXPORT ReportAbuseDialog : public QDialog
{
    Q_OBJECT

public:
    ReportAbuseDialog(std::shared_ptr<const IMarketplaceAL> serverClient,
                      std::shared_ptr<const content::IZadozudevContent> document, const QWidget* parent);
    ~ReportAbuseDialog() override;

    QString abuseMessage() const;
    QString mailAddress() const;
    // The whole mail field is one address whose last part has two to four letters.
    bool hasValidMailAddress() const;

    const ReportAbuseDialogForm& form() const { return *m_form; }

public Q_SLOTS:
    // Send only with a report and a valid address; an address typed but not valid gets a red border.
    void updateUiStatus();

private:
    void fillDocumentLine();

    std::unique_ptr<ReportAbuseDialogForm> m_form;
    std::weak_ptr<const IMarketplaceAL> m_serverClient;
    std::shared_ptr<const content::IZadozudevContent> m_document;
};

} // namespace JXV::marketplace::ui
