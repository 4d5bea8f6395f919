// MarketplaceDialog, the window in which a teacher browses the marketplace.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Agora/MarketplaceTypes.h>

#include <nod/nod.hpp>

#include <QDialog>
#include <QFont>
#include <QIcon>

#include <array>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace JXV {
class IApplicationMemory;
class IFeatureRegistry;
} // namespace JXV

namespace JXV::content {
class IZadozudevContent;
}

namespace JXV::uibase {
class WarningBarWidget;
}

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

class DocumentDetailsWidget;
class FilterWidget;
class GalleryWidget;
class GroupTreeWidget;
class LargeDocumentPreviewOverlay;

// The form "MarketplaceDialogForm": warning bar; tree, filter and gallery, language and details.
struct JXV_BAZARO_EXPORT MarketplaceDialogForm
{
    QVBoxLayout* verticalLayout_3 = nullptr;
    uibase::WarningBarWidget* warningBox = nullptr;
    QWidget* verticalWidget = nullptr;
    QWidget* titleGroup = nullptr;
    QLabel* lbLogo = nullptr;
    QLabel* lbTitle = nullptr;
    QComboBox* cbOutputTarget = nullptr;
    GroupTreeWidget* groupTree = nullptr;
    FilterWidget* filterWidget = nullptr;
    GalleryWidget* galleryWidget = nullptr;
    QWidget* rightGroup = nullptr;
    QWidget* languageGroup = nullptr;
    QComboBox* cbLanguage = nullptr;
    QScrollArea* scrollArea = nullptr;
    DocumentDetailsWidget* documentDetailsWidget = nullptr;
    QPushButton* btnClose = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// The window in which a teacher browses the marketplace. It owns no marketplace data: it wires the
// tree, filter, gallery, details panel and large preview to the server client and to each other,
// decides when a search is sent and runs the download and report flows.
class JXV_BAZARO_EXPORT MarketplaceDialog : public QDialog
{
public:
    static constexpr const char* lastUsedOutputTargetKey = "App.Marketplace.LastUsed.OutputTarget";

    MarketplaceDialog(std::shared_ptr<IMarketplaceAL> serverClient, std::shared_ptr<IApplicationMemory> appMemory,
                      std::shared_ptr<IFeatureRegistry> features, QWidget* parent);
    ~MarketplaceDialog() override;

    std::shared_ptr<const content::IZadozudevContent> selectedDocument() const;
    void triggerSearchRequest();
    QIcon outputTargetDropdownIcon(const OutputTargetInfo& target) const;
    QIcon countryFlagIcon(const QString& code) const;
    std::shared_ptr<IApplicationMemory> appMem() const;

    const MarketplaceDialogForm& form() const { return *m_form; }
    LargeDocumentPreviewOverlay* largePreview() const { return m_overlay; }
    unsigned long largePreviewSize() const { return m_largePreviewSize; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectHandlers(double ratio);
    void fillOutputTargets(IMarketplaceAL& client, bool offerChoice);
    void fillLanguages(IMarketplaceAL& client);
    void selectDefaultGroup(IMarketplaceAL& client);
    void downloadShownDocument();
    void reportAbuse(std::shared_ptr<const content::IZadozudevContent> document);
    void showLargePreview(unsigned long page);
    void changeOutputTarget(int index);
    void changeLanguage(int index);
    void firstLayout();
    void setTreeWidth(int width);
    void fitTitle(int width);
    void keepTreeMinimumWidth();
    void scrollBodyWhereTheScreenIsTooSmall();
    void passOutputTarget(IMarketplaceAL& client);

    std::unique_ptr<MarketplaceDialogForm> m_form;
    std::weak_ptr<IApplicationMemory> m_appMemory;
    std::weak_ptr<IMarketplaceAL> m_serverClient;
    LargeDocumentPreviewOverlay* m_overlay = nullptr;
    unsigned long m_largePreviewSize = 0;
    bool m_laidOut = false;
    QFont m_titleFont;
    std::array<nod::scoped_connection, 11> m_connections;
};

} // namespace JXV::marketplace::ui
