// BazaroController, the marketplace controller the host builds once and keeps.
#pragma once

#include <Bazaro/BazaroExport.h>
#include <Bazaro/IBazaroController.h>

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace JXV {
class IApplicationMemory;
class IFeatureRegistry;
class IObjectRegistry;
class ITimerFactory;
} // namespace JXV

namespace JXV::uibase {
class IContextHelp;
class IDocumentItemHelper;
} // namespace JXV::uibase

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

// The marketplace controller the host builds once and keeps. It holds its services weakly and owns no
// dialog between calls: each operation builds what it shows, runs it and drops it.
class JXV_BAZARO_EXPORT BazaroController : public AbstractRegisteredObject, public virtual IBazaroController
{
public:
    static constexpr const char* loadedDocumentsKey = "App.Marketplace.LoadedDocuments";
    static constexpr int contextHelpTopic = 39;

    // Fetches the application memory, context help, document item helper, feature registry and
    // marketplace client, in that order; a missing one throws BaseException. The time limits run on
    // the registered timer factory when there is one.
    BazaroController(std::shared_ptr<IObjectRegistry> registry,
                     std::function<void(std::shared_ptr<const content::IZadozudevContent>)> openDocument,
                     QPointer<QWidget> parent);
    ~BazaroController() override;

    void openMarketplace() override;
    void openMarketplaceSamplesGroup() override;
    void openMarketplaceSamplesGroup(worksheet::model::OutputTarget target) override;
    void openMarketplaceTemplatesGroup() override;
    bool ensureGroupsInitialized(bool silent) override;
    std::shared_ptr<content::IZadozudevContent> documentById(unsigned long id) override;
    std::shared_ptr<QByteArray> downloadDocument(std::shared_ptr<const content::IZadozudevContent> content, bool silent,
                                                 bool keepDataPath) override;
    void uploadDocument(std::shared_ptr<worksheet::model::IDocumentNode> document,
                        std::function<std::shared_ptr<QByteArray>(QString&)> documentData,
                        std::function<std::shared_ptr<QByteArray>()> previewData,
                        std::function<QImage()> previewImage) override;

    // Opens the browsing dialog at the category with that path (none when empty), for the target
    // when given, else for the remembered one.
    void openMarketplace(std::vector<QString> groupPath, std::optional<worksheet::model::OutputTarget> outputTarget);
    // Makes the category with that path the one the category tree selects next; an empty or unknown
    // path changes nothing.
    void setDefaultGroup(std::vector<QString> groupPath);

    void showErrorMessage(QString title, QString text, QString details) const;
    // A rich-text sentence linking the help page about connection problems.
    QString connectionIssueFaqHint() const;

    // The document a zlib stream inflates to, or an empty array unless it is exactly expectedSize long.
    static QByteArray decompressDocument(const QByteArray& payload, int expectedSize);

    // How long the category download and the upload may take before they count as failed.
    unsigned long groupsTimeLimitMs = 10000;
    unsigned long uploadTimeLimitMs = 2000000;

private:
    // The parent of every dialog and box: the guarded widget while it exists, else none.
    QWidget* parentWindow() const;
    // The output target the browsing dialog used last; Paper when nothing is remembered.
    worksheet::model::OutputTarget rememberedOutputTarget() const;

    QPointer<QWidget> m_parent;
    std::weak_ptr<IApplicationMemory> m_appMemory;
    std::weak_ptr<uibase::IContextHelp> m_contextHelp;
    std::weak_ptr<uibase::IDocumentItemHelper> m_itemHelper;
    std::weak_ptr<IFeatureRegistry> m_features;
    std::weak_ptr<IMarketplaceAL> m_client;
    std::weak_ptr<ITimerFactory> m_timers;
    std::function<void(std::shared_ptr<const content::IZadozudevContent>)> m_openDocument;
};

} // namespace JXV::marketplace::ui
