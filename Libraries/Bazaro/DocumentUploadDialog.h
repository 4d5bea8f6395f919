// DocumentUploadDialog, the upload dialog: what the marketplace lists an upload under.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Agora/MarketplaceTypes.h>

#include <QDialog>

#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace JXV::uibase {
class ClickableLabel;
class HyperlinkList;
class IContextHelp;
class IDocumentItemHelper;
} // namespace JXV::uibase

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

// The form "DocumentUploadDialogForm".
struct DocumentUploadDialogForm
{
    QWidget* topBar = nullptr;
    QLabel* titleBarIcon = nullptr;
    QLabel* labelTitle = nullptr;
    QLabel* labelSurveySubTitle = nullptr;
    QWidget* mainArea = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaContent = nullptr;
    QGroupBox* groupBoxZadozudevDescription = nullptr;
    QLabel* label_5 = nullptr;
    QLineEdit* leName = nullptr;
    QLabel* lblGoodNameHint = nullptr;
    QLabel* label_6 = nullptr;
    QPlainTextEdit* leDescription = nullptr;
    QLabel* label_4 = nullptr;
    uibase::ClickableLabel* labelCategoryName = nullptr;
    QPushButton* cbPickCategory = nullptr;
    QLabel* lbLanguage_2 = nullptr;
    QCheckBox* checkBoxPublication = nullptr;
    QLabel* labelPublication = nullptr;
    uibase::ClickableLabel* iconPublicationExplainer = nullptr;
    QCheckBox* checkBoxTraining = nullptr;
    QLabel* labelTraining = nullptr;
    uibase::ClickableLabel* iconTrainingExplainer = nullptr;
    QLabel* lbLanguage = nullptr;
    QLabel* lbLanguageHint = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tabUnkownItems = nullptr;
    QLabel* labelUnknownItemsWarningIcon = nullptr;
    QLabel* labelUnknownItemsWarningText = nullptr;
    QListWidget* listUnknownItems = nullptr;
    QWidget* tabLinkUrls = nullptr;
    QLabel* labelLinkUrlWarningIcon = nullptr;
    QLabel* labelLinkUrlWarningText = nullptr;
    uibase::HyperlinkList* listLinkUrls = nullptr;
    QGroupBox* groupBoxConfirmUnknownContent = nullptr;
    QCheckBox* cbItemRights = nullptr;
    uibase::ClickableLabel* labelItemRights = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* labelAIContent = nullptr;
    QLabel* labelAIContentHint = nullptr;
    QCheckBox* checkBoxAIContentDeco = nullptr;
    QCheckBox* checkBoxAIContentGraphics = nullptr;
    QCheckBox* checkBoxAIContentText = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// The advertising consent's state when the dialog opens: it allows showing the material, it is no
// consent to processing personal data, and the teacher sees it and can untick it.
inline constexpr bool advertisingConsentInitiallyChecked = true;

// The category path shortened in the middle to fit the width: its first and last characters around
// "…". A cut never splits a surrogate pair.
JXV_BAZARO_EXPORT QString elideCategoryPath(const QString& text, int width, qreal advance);

// Collects what the marketplace lists an upload under: category, name, description, consents, AI
// declarations and the confirmation of content rights; shows items of unknown source and links.
class JXV_BAZARO_EXPORT DocumentUploadDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int helpTopic = 1670;

    DocumentUploadDialog(std::shared_ptr<IMarketplaceAL> serverClient,
                         std::shared_ptr<uibase::IDocumentItemHelper> itemHelper,
                         std::shared_ptr<uibase::IContextHelp> contextHelp, QWidget* parent);
    ~DocumentUploadDialog() override;

    DocumentUploadResult getResult() const;
    bool validateInput(QString& reason) const;

    const DocumentUploadDialogForm& form() const { return *m_form; }

public Q_SLOTS:
    void showHelp();
    void closeDialogWithResult();
    void highlightGoodNameHint();
    void showCorrespondingBaseItemInView(QListWidgetItem* item);
    void pickCategory();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initTranslatableText();
    void initTooltipps();
    void prepareLinkUrlPreview();
    void prepareUnknownItemsPreview();
    void updateMinimumWidth();
    void updateMinimumHeight();

    std::unique_ptr<DocumentUploadDialogForm> m_form;
    std::uint64_t m_groupId = 0;
    bool m_isMiscGroup = false;
    std::weak_ptr<IMarketplaceAL> m_serverClient;
    std::weak_ptr<uibase::IDocumentItemHelper> m_itemHelper;
    std::weak_ptr<uibase::IContextHelp> m_contextHelp;
    bool m_centreAtNextResize = false;
};

} // namespace JXV::marketplace::ui
