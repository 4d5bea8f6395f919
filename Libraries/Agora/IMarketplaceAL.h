// IMarketplaceAL, the marketplace server client.
#pragma once

#include <Agora/MarketplaceGroup.h>
#include <Agora/MarketplaceTypes.h>

#include <Content/IZadozudevContent.h>
#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace JXV::worksheet::model {
class IDocumentNode;
}

namespace JXV::marketplace {

using MarketplaceDocument = std::shared_ptr<const content::IZadozudevContent>;
using MarketplaceDocumentList = std::vector<MarketplaceDocument>;

// The marketplace server client. Every operation is called on the GUI thread and every signal is
// emitted there. Each connect operation returns a handle that the caller keeps and disconnects.
class IMarketplaceAL : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "MARKETPLACE_AL_ID";

    // "production" or another environment's name.
    virtual QString serverEnvironment() const = 0;

    virtual std::vector<LanguageInfo> availableLanguages() const = 0;
    virtual QString currentLanguageName() const = 0;
    virtual LanguageInfo currentLanguage() const = 0;
    virtual void setCurrentLanguage(const QString& code) = 0;

    virtual std::vector<OutputTargetInfo> availableOutputTargets() const = 0;
    virtual void setCurrentOutputTarget(worksheet::model::OutputTarget target) = 0;
    virtual OutputTargetInfo currentOutputTarget() const = 0;

    virtual nod::connection connectGroupsChangedSignal(
        std::function<void(const std::vector<MarketplaceGroup>&)> callback) const = 0;
    // The root categories; empty until loaded.
    virtual const std::vector<MarketplaceGroup>& groups() const = 0;
    // Percent 0 to 100; negative when loading failed.
    virtual nod::connection connectGroupsLoadingProgressSignal(std::function<void(double)> callback) const = 0;
    // The id of the category reached by the names from a root category down; 0 when none.
    virtual unsigned long groupIdByPath(const std::vector<QString>& names) const = 0;

    // The results of the last search.
    virtual MarketplaceDocumentList documents() const = 0;
    virtual nod::connection connectDocumentsChangedSignal(
        std::function<void(const MarketplaceDocumentList&)> callback) const = 0;
    // True when new results will come through the documents-changed signal, false when documents() is
    // already current. A text "#<id>" asks for the worksheet with that id.
    virtual bool requestSearch(const QString& text, bool globalScope, SortMode sortMode, unsigned long categoryId) = 0;
    virtual QString lastSearchText() const = 0;

    virtual bool isBusy() const = 0;
    virtual nod::connection connectBusyChangedSignal(std::function<void(bool)> callback) const = 0;

    // Null until loaded; asking starts the loading. Loaded previews are kept.
    virtual QImage galleryPreview(const MarketplaceDocument& document) = 0;
    virtual nod::connection connectGalleryPreviewLoadedSignal(
        std::function<void(unsigned long documentId, const QImage& image)> callback) const = 0;
    virtual bool galleryPreviewFailed(const MarketplaceDocument& document) const = 0;
    virtual nod::connection connectGalleryPreviewFailedSignal(std::function<void(unsigned long documentId)> callback) const = 0;

    // False: the worksheet has a single legacy preview only.
    virtual bool previewsAvailable(const MarketplaceDocument& document) const = 0;
    // One image per page at the width in pixels, null where not loaded yet; asking starts loading page.
    virtual std::vector<QImage> previewImages(unsigned long documentId, int width, int page) = 0;
    virtual nod::connection connectPreviewImageLoadedSignal(
        std::function<void(const std::vector<QImage>& images, int width, int page)> callback) const = 0;
    virtual nod::connection connectPreviewImageFailedSignal(std::function<void(int width, int page)> callback) const = 0;

    // DocumentRestriction flags.
    virtual int documentRestrictions(const MarketplaceDocument& document) const = 0;
    virtual bool requestDocumentDownload(const MarketplaceDocument& document) = 0;
    // False with a reason text when the worksheet may not be downloaded.
    virtual bool canDownloadDocument(const MarketplaceDocument& document, QString& reason) const = 0;
    // An empty text means no warning.
    virtual nod::connection connectWarningChangedSignal(std::function<void(const QString&)> callback) const = 0;
    virtual bool reportAbuse(const MarketplaceDocument& document, const QString& message, const QString& mailAddress) = 0;

    // The same as setCurrentOutputTarget.
    void setOutputTarget(worksheet::model::OutputTarget target) { setCurrentOutputTarget(target); }
    // False refuses uploads for the target.
    virtual bool supportsOutputTarget(worksheet::model::OutputTarget target) const = 0;
    // Loads the category tree: progress in percent, negative on failure, 100 or more when done, after
    // which the groups-changed signal fires.
    virtual nod::connection loadGroups(std::function<void(double)> progress) = 0;
    // Null when no category has the id.
    virtual const MarketplaceGroup* groupById(unsigned long id) const = 0;
    // The callback has the content before the request reports success.
    virtual std::shared_ptr<FileSystem::IAsyncRequest> requestDocument(
        unsigned long id, std::function<void(std::shared_ptr<content::IZadozudevContent>)> received) = 0;
    // True: the downloaded data is framed and compressed.
    virtual bool isDocumentCompressed(const MarketplaceDocument& document) const = 0;
    // The path to read instead of the given data path.
    virtual std::shared_ptr<FileSystem::IPath> documentDataPath(std::shared_ptr<FileSystem::IPath> dataPath) const = 0;
    // The last failure's text; may be empty.
    virtual QString lastError() const = 0;
    // Sets the new worksheet's id; progress goes to connectUploadProgress. False when it failed.
    virtual bool upload(unsigned long& newId, const DocumentUploadResult& record,
                        std::function<std::shared_ptr<QByteArray>(QString&)> documentData,
                        std::function<std::shared_ptr<QByteArray>()> previewData, std::function<QImage()> previewImage,
                        std::shared_ptr<worksheet::model::IDocumentNode> document) = 0;
    virtual void cancelUpload() = 0;
    virtual nod::connection connectUploadProgress(std::function<void(double)> callback) const = 0;
};

} // namespace JXV::marketplace
