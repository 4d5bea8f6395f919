#pragma once

#include <Bazaro/BazaroExport.h>

#include <Trovia/OutputTarget.h>

#include <nod/nod.hpp>

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QHBoxLayout;

namespace JXV::content {
class IZadozudevContent;
}

namespace JXV::uibase {
class WordWrapLabel;
}

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

class DocumentIdWidget;
class DocumentPreviewWidget;

// The form "DocumentDetailsForm": title, preview, description, upload date, id and download button.
struct DocumentDetailsForm
{
    QVBoxLayout* verticalLayout = nullptr;
    uibase::WordWrapLabel* labelTitle = nullptr;
    DocumentPreviewWidget* documentPreview = nullptr;
    QLabel* labelNoDocument = nullptr;
    QWidget* documentDetailsGroup = nullptr;
    QVBoxLayout* detailsGroup = nullptr;
    QLabel* labelDescriptionTitle = nullptr;
    uibase::WordWrapLabel* labelDescription = nullptr;
    QLabel* labelUploadDateTitle = nullptr;
    QLabel* labelUploadDate = nullptr;
    QLabel* labelDocumentIDTitle = nullptr;
    QWidget* documentIDGroup = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    DocumentIdWidget* widgetDocumentID = nullptr;
    QLabel* labelReportAbuse = nullptr;
    QPushButton* btnDownload = nullptr;

    void setupUi(QFrame* panel);
    void retranslateUi(QFrame* panel);
};

// The details of the worksheet selected in the marketplace gallery: title, paged preview,
// description, upload date, id, a report link and the download button. It does no network work of
// its own; download, report and large preview go to functions the dialog registers.
class JXV_BAZARO_EXPORT DocumentDetailsWidget : public QFrame
{
public:
    using DocumentFunction = std::function<void(std::shared_ptr<const content::IZadozudevContent>)>;

    explicit DocumentDetailsWidget(QWidget* parent = nullptr);
    ~DocumentDetailsWidget() override;

    void initialize(std::shared_ptr<IMarketplaceAL> serverClient, double previewScale);
    void setOutputTarget(worksheet::model::OutputTarget target);
    void updatePreviewSize();
    void setDocument(std::shared_ptr<const content::IZadozudevContent> document);
    std::shared_ptr<const content::IZadozudevContent> document() const { return m_document; }

    void registerDownloadFunction(const DocumentFunction& function);
    void registerReportAbuseFunction(const DocumentFunction& function);
    void registerShowLargePreviewFunction(const std::function<void(unsigned long)>& function);

    void onDownloadClicked();
    void onReportAbuseClicked();
    void clearUI();
    void updateSize();
    void adjustWidthToScrollArea();

    const DocumentDetailsForm& form() const { return *m_form; }
    // The preview size asked of the server client: the scale times 350, truncated.
    unsigned long previewSize() const;

    // The long-word rule of title and description: a zero width space after every "_" and "-".
    static QString withBreakOpportunities(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectPreviews(unsigned long documentId);
    void takePageIfShown(unsigned long page);

    std::unique_ptr<DocumentDetailsForm> m_form;
    std::shared_ptr<const content::IZadozudevContent> m_document;
    std::weak_ptr<IMarketplaceAL> m_serverClient;
    DocumentFunction m_download;
    DocumentFunction m_reportAbuse;
    nod::scoped_connection m_pageLoaded;
    nod::scoped_connection m_pageFailed;
    nod::scoped_connection m_pageRequest;
    double m_previewScale = 1.0;
    worksheet::model::OutputTarget m_outputTarget = worksheet::model::OutputTarget::Paper;
};

} // namespace JXV::marketplace::ui
