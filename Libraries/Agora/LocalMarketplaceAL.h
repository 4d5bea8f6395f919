// LocalMarketplaceAL, the marketplace client over a local catalogue folder.
#pragma once

#include <Agora/AgoraExport.h>
#include <Agora/IMarketplaceAL.h>
#include <Agora/MarketplaceCatalogue.h>

#include <QObject>
#include <QPointer>
#include <QSize>

#include <map>
#include <set>

namespace JXV {
// Serves the marketplace interface from a catalogue held in memory, which has to be loaded before
// groups and worksheets can be found. A request either returns what is already kept or starts an
// answer that arrives later through a signal, so callers connect first and ask second. Loaded
// pictures, running loads and failed gallery previews are tracked per worksheet id, pages also per
// width. The scripting setters change delays and failures, and the upload and report records let a
// test check what the client received.
class IApplicationConfiguration;
}

namespace JXV::marketplace {

// The marketplace client over a local catalogue folder. It answers like a server: asynchronously on
// the GUI thread after delays a test can script, with failures and out-of-order delivery on request.
class JXV_AGORA_EXPORT LocalMarketplaceAL : public IMarketplaceAL, public AbstractRegisteredObject
{
public:
    // Configuration values naming the catalogue folder and the environment ("production" without).
    static constexpr const char* CATALOGUE_PATH_KEY = "MARKETPLACE_CATALOGUE_PATH";
    static constexpr const char* ENVIRONMENT_KEY = "MARKETPLACE_SERVER_ENVIRONMENT";

    // Delays in milliseconds of the answers.
    struct Delays
    {
        int groups = 0;
        int search = 0;
        // With 50 here and setPreviewDelay(7, 200), the preview of worksheet 7 arrives after that
        // of worksheet 8 when both are asked for together.
        int preview = 0;
        int page = 0;
        // A worksheet looked up by number, a worksheet's file and an upload.
        int document = 0;
        int download = 0;
        int upload = 0;
    };

    // How the worksheet transfers answer: failing with a server error, or never reporting at all
    // (they end only when cancelled).
    struct TransferScript
    {
        // The three failure flags are independent, so a worksheet request can succeed while the
        // transfer of its file fails.
        bool failDocuments = false;
        bool failDownloads = false;
        bool failUploads = false;
        // An upload under this setting needs a cancelUpload() from code that runs meanwhile, such
        // as an event handler, because nothing else ends it.
        bool neverReport = false;
    };

    // An upload the client took, with what the producers gave.
    struct Upload
    {
        unsigned long id = 0;
        DocumentUploadResult record;
        QByteArray data;
        // The name that the documentData producer hands back through its QString reference, next
        // to the bytes it returns.
        QString dataName;
        int previewBytes = 0;
        // A default QSize is -1 by -1, so isValid() is false until a size is stored.
        QSize previewSize;
    };

    // The folder and environment are read from the configuration when loading starts.
    explicit LocalMarketplaceAL(std::shared_ptr<IApplicationConfiguration> configuration);
    // Takes both values directly, so no configuration object is involved.
    LocalMarketplaceAL(QString catalogueFolder, QString environment);
    ~LocalMarketplaceAL() override;

    // Scripting.
    void setDelays(const Delays& delays) { m_delays = delays; }
    // A later delay for one document's gallery preview, so answers can overtake each other.
    void setPreviewDelay(unsigned long documentId, int milliseconds) { m_previewDelays[documentId] = milliseconds; }
    void setFailGroups(bool fail) { m_failGroups = fail; }
    // Assigns into the shared script instead of replacing the pointer. Download paths handed out
    // earlier hold the same object and see the new settings; a new pointer would leave them on the
    // old ones.
    void setTransferScript(const TransferScript& script) { *m_transfers = script; }
    // Uploads that reached the end, in order, and how many were cancelled.
    const std::vector<Upload>& uploads() const { return m_uploads; }
    int cancelledUploads() const { return m_cancelledUploads; }
    // Ids collect in a set: marking another worksheet keeps the earlier ones, and marking one
    // twice changes nothing.
    void setFailPreview(unsigned long documentId) { m_failedOnPurpose.insert(documentId); }
    void setWarning(const QString& text);
    int reportCount() const { return m_reports; }
    // The catalogue's documents as worksheets, after loading.
    const MarketplaceDocumentList& allDocuments() const { return m_allDocuments; }

    QString serverEnvironment() const override;
    std::vector<LanguageInfo> availableLanguages() const override;
    QString currentLanguageName() const override;
    LanguageInfo currentLanguage() const override;
    void setCurrentLanguage(const QString& code) override;
    std::vector<OutputTargetInfo> availableOutputTargets() const override;
    void setCurrentOutputTarget(worksheet::model::OutputTarget target) override;
    OutputTargetInfo currentOutputTarget() const override;

    // Dropping a nod::connection does not disconnect it. A listener that dies before the client
    // has to disconnect explicitly or hold a nod::scoped_connection, or its callback runs on a
    // dead object.
    nod::connection connectGroupsChangedSignal(
        std::function<void(const std::vector<MarketplaceGroup>&)> callback) const override;
    const std::vector<MarketplaceGroup>& groups() const override;
    nod::connection connectGroupsLoadingProgressSignal(std::function<void(double)> callback) const override;
    // Since 0 reports that no category matched, it cannot serve as the id of a real category.
    unsigned long groupIdByPath(const std::vector<QString>& names) const override;

    // Returned by value: the caller's list and the worksheets in it stay valid when a later search
    // replaces the results.
    MarketplaceDocumentList documents() const override;
    nod::connection connectDocumentsChangedSignal(
        std::function<void(const MarketplaceDocumentList&)> callback) const override;
    // A caller that gets false must read documents() itself, as waiting for the signal would leave
    // it with its old list.
    bool requestSearch(const QString& text, bool globalScope, SortMode sortMode, unsigned long categoryId) override;
    QString lastSearchText() const override;

    bool isBusy() const override;
    nod::connection connectBusyChangedSignal(std::function<void(bool)> callback) const override;

    QImage galleryPreview(const MarketplaceDocument& document) override;
    nod::connection connectGalleryPreviewLoadedSignal(
        std::function<void(unsigned long, const QImage&)> callback) const override;
    bool galleryPreviewFailed(const MarketplaceDocument& document) const override;
    nod::connection connectGalleryPreviewFailedSignal(std::function<void(unsigned long)> callback) const override;

    bool previewsAvailable(const MarketplaceDocument& document) const override;
    std::vector<QImage> previewImages(unsigned long documentId, int width, int page) override;
    // The arguments carry width and page but no worksheet id, here and in the failure signal. A
    // listener that moves from one worksheet to another must itself keep track of which one it
    // asked about.
    nod::connection connectPreviewImageLoadedSignal(
        std::function<void(const std::vector<QImage>&, int, int)> callback) const override;
    nod::connection connectPreviewImageFailedSignal(std::function<void(int, int)> callback) const override;

    int documentRestrictions(const MarketplaceDocument& document) const override;
    bool requestDocumentDownload(const MarketplaceDocument& document) override;
    bool canDownloadDocument(const MarketplaceDocument& document, QString& reason) const override;
    nod::connection connectWarningChangedSignal(std::function<void(const QString&)> callback) const override;
    bool reportAbuse(const MarketplaceDocument& document, const QString& message, const QString& mailAddress) override;

    bool supportsOutputTarget(worksheet::model::OutputTarget target) const override;
    nod::connection loadGroups(std::function<void(double)> progress) override;
    // The pointer does not own the group, so look the id up again after the groups change instead
    // of keeping it.
    const MarketplaceGroup* groupById(unsigned long id) const override;
    std::shared_ptr<FileSystem::IAsyncRequest> requestDocument(
        unsigned long id, std::function<void(std::shared_ptr<content::IZadozudevContent>)> received) override;
    // The size in front of the zlib stream is little-endian, while qUncompress() expects it
    // big-endian. For 1000 bytes the frame starts E8 03 00 00 and Qt wants 00 00 03 E8, so the
    // header must be converted first.
    bool isDocumentCompressed(const MarketplaceDocument& document) const override;
    std::shared_ptr<FileSystem::IPath> documentDataPath(std::shared_ptr<FileSystem::IPath> dataPath) const override;
    QString lastError() const override;
    bool upload(unsigned long& newId, const DocumentUploadResult& record,
                std::function<std::shared_ptr<QByteArray>(QString&)> documentData,
                std::function<std::shared_ptr<QByteArray>()> previewData, std::function<QImage()> previewImage,
                std::shared_ptr<worksheet::model::IDocumentNode> document) override;
    // upload() reports its outcome by returning, so a cancellation can only come from code that
    // runs during it, such as a progress callback.
    void cancelUpload() override;
    nod::connection connectUploadProgress(std::function<void(double)> callback) const override;

private:
    struct PageKey
    {
        unsigned long id;
        int width;
        int page;
        // Gives the ordering that std::map and std::set need, comparing id, then width, then page:
        // {7, 200, 1} sorts before {7, 400, 0}. Reordering the fields changes the sort order.
        auto operator<=>(const PageKey&) const = default;
    };

    QString catalogueFolder() const;
    // Pending actions end with m_context, which is a member, so they cannot outlast the client.
    // Other objects an action captures need their own protection.
    void later(int milliseconds, std::function<void()> action);
    void finishLoading();
    // Takes a difference, not a state, so that overlapping operations can be counted: +1, +1, -1
    // leaves 1, which is still busy.
    void setBusy(int change);
    const CatalogueDocument* entry(unsigned long id) const;
    static unsigned long idOf(const MarketplaceDocument& document);
    MarketplaceDocumentList search(const QString& text, bool globalScope, SortMode sortMode,
                                   unsigned long categoryId) const;
    void loadPreview(unsigned long id);
    void loadPage(const PageKey& key);

    // Weak, so the client does not keep the configuration alive; it has to be locked and tested
    // before each use.
    std::weak_ptr<IApplicationConfiguration> m_configuration;
    // Shared with the download paths this client hands out, which may outlive it.
    std::shared_ptr<TransferScript> m_transfers = std::make_shared<TransferScript>();
    std::vector<Upload> m_uploads;
    int m_cancelledUploads = 0;
    std::uint64_t m_uploadSerial = 0;
    QString m_folder;
    QString m_environment;
    Delays m_delays;
    std::map<unsigned long, int> m_previewDelays;
    bool m_failGroups = false;
    std::set<unsigned long> m_failedOnPurpose;

    // Owns the pending answers: they are dropped with the client.
    QObject m_context;
    LanguageInfo m_language{QStringLiteral("Deutsch"), QStringLiteral("de")};
    OutputTargetInfo m_target;
    MarketplaceCatalogue m_catalogue;
    std::vector<MarketplaceGroup> m_groups;
    MarketplaceDocumentList m_allDocuments;
    // Maps ids to positions, which hold only while the indexed list keeps its order; rebuild the
    // two together.
    std::map<unsigned long, std::size_t> m_documentIndex;
    bool m_loading = false;
    MarketplaceDocumentList m_results;
    QString m_lastSearchText;
    struct SearchKey
    {
        QString text;
        bool global = false;
        int sort = 0;
        unsigned long category = 0;
        // Two searches are equal only if text, scope, sort mode and category all match, so a new
        // search parameter belongs in this struct too.
        bool operator==(const SearchKey&) const = default;
    };
    // Empty means that no search is recorded, which differs from a recorded search with empty text
    // and category 0.
    std::optional<SearchKey> m_lastSearch;
    std::uint64_t m_searchSerial = 0;
    int m_busyCount = 0;
    std::map<unsigned long, QImage> m_previews;
    std::set<unsigned long> m_previewsLoading;
    std::set<unsigned long> m_previewsFailed;
    // Width is part of the key, so one page at 200 and at 400 pixels takes two entries.
    std::map<PageKey, QImage> m_pages;
    std::set<PageKey> m_pagesLoading;
    QString m_warning;
    QString m_lastError;
    int m_reports = 0;

    // The signals are mutable because the connect methods are const, yet connecting adds a slot to
    // the signal.
    mutable nod::signal<void(const std::vector<MarketplaceGroup>&)> m_groupsChanged;
    mutable nod::signal<void(double)> m_progress;
    mutable nod::signal<void(const MarketplaceDocumentList&)> m_documentsChanged;
    mutable nod::signal<void(bool)> m_busyChanged;
    mutable nod::signal<void(unsigned long, const QImage&)> m_previewLoaded;
    mutable nod::signal<void(unsigned long)> m_previewFailed;
    mutable nod::signal<void(const std::vector<QImage>&, int, int)> m_pageLoaded;
    mutable nod::signal<void(int, int)> m_pageFailed;
    mutable nod::signal<void(const QString&)> m_warningChanged;
    mutable nod::signal<void(double)> m_uploadProgress;
};

} // namespace JXV::marketplace
