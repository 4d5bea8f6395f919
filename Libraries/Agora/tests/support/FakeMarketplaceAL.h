/*
 * Stands in for the marketplace service so that a test alone decides what a widget sees and when.
 * The widget's calls enter through the interface's overrides, which log first and then read the
 * test-owned members. No override fires a signal itself: a search, preview or upload stays
 * unanswered until the test calls the matching emit method, which runs the connected callbacks.
 * Per-document answers are keyed by document id, with lookups falling back to a neutral answer for
 * ids the test has not scripted. Helpers at both ends build a document to feed in and drop the
 * client to test widgets that outlive it.
 */
#pragma once

// A scriptable marketplace client for widget tests: it answers from the public members below,
// logs every call with its arguments and emits its signals on request.

#include <Agora/IMarketplaceAL.h>
#include <Agora/MarketplaceContent.h>

#include <Core/IRegisteredObject.h>

#include <QStringList>

#include <algorithm>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

namespace JXV::marketplace::test {

// A worksheet of the marketplace with fixed answers.
inline std::shared_ptr<MarketplaceContent> fakeDocument(std::uint64_t id, const QString& title, unsigned int pages = 1,
                                                        QDate uploaded = {}, std::uint64_t popularity = 0)
{
    // Only these three fields are set from the arguments; the rest of the info keeps its defaults.
    // Without an upload date the document carries a null QDate.
    content::MarketplaceDocumentInfo info;
    info.id = id;
    info.uploadDate = uploaded;
    info.popularity = popularity;
    return std::make_shared<MarketplaceContent>(info, title, pages);
}

// The call log and the signals are mutable because many of the interface's methods are const yet
// must still record the call or accept a connection.
class FakeMarketplaceAL : public IMarketplaceAL, public AbstractRegisteredObject
{
public:
    // One call: the operation's name and its arguments as text.
    struct Call
    {
        QString operation;
        QStringList arguments;
        // Compares the name and then the arguments as text in order, so a test can match a whole
        // entry, such as {"groupById", {"7"}}.
        bool operator==(const Call&) const = default;
    };

    // Answers.
    QString environment = QStringLiteral("production");
    std::vector<LanguageInfo> languages{{QStringLiteral("Deutsch"), QStringLiteral("de")}};
    LanguageInfo language{QStringLiteral("Deutsch"), QStringLiteral("de")};
    // The ids skip 2, so an entry's id differs from its position: Boardwork is at index 2 but has
    // id 3.
    std::vector<OutputTargetInfo> targets{{0, QStringLiteral("Paper"), worksheet::model::OutputTarget::Paper},
                                          {1, QStringLiteral("Tablet"), worksheet::model::OutputTarget::Tablet},
                                          {3, QStringLiteral("Boardwork"), worksheet::model::OutputTarget::Boardwork}};
    // A copy, not a link into targets: editing targets later leaves it as it is until
    // setCurrentOutputTarget runs again.
    OutputTargetInfo target{0, QStringLiteral("Paper"), worksheet::model::OutputTarget::Paper};
    // Changing this list, or documentList below, tells nobody; call the matching emit method
    // afterwards to notify the widgets.
    std::vector<MarketplaceGroup> groupList;
    MarketplaceDocumentList documentList;
    bool searchAnswer = true;
    QString searchText;
    bool busy = false;
    // Hashed, so that a preview's arrival costs the fake the same at any result size.
    std::unordered_map<unsigned long, QImage> previews;
    // Kept apart from previews, so one id can be in both; a test that wants a failed preview to
    // recover has to erase the id here.
    std::set<unsigned long> failedPreviews;
    std::map<unsigned long, int> restrictions;
    // Refusal text by document id. Give it a non-empty text: requestDocumentDownload refuses when
    // the id is present, while canDownloadDocument refuses only when the text is not empty.
    std::map<unsigned long, QString> refusals;
    // The answer of previewImages for every document, width and page.
    std::vector<QImage> pages;
    bool legacyPreviewOnly = false;
    QString error;
    // Downloads: the request requestDocument answers (none unless set), whether documents are framed
    // and compressed, and the path documentDataPath maps to (the same path unless set).
    std::function<std::shared_ptr<FileSystem::IAsyncRequest>(
        unsigned long, std::function<void(std::shared_ptr<content::IZadozudevContent>)>)>
        documentRequests;
    bool compressed = false;
    std::function<std::shared_ptr<FileSystem::IPath>(std::shared_ptr<FileSystem::IPath>)> dataPaths;
    // Uploads: the answer, the new id and every record handed over.
    bool uploadAnswer = false;
    // Handed to the caller of upload even when uploadAnswer is false.
    unsigned long newUploadId = 0;
    std::vector<DocumentUploadResult> uploadRecords;

    // Grows for the whole life of the fake; clear it between phases of a test to look at the later
    // calls alone.
    mutable std::vector<Call> calls;

    // Signals.
    void emitGroupsChanged() { m_groupsChanged(groupList); }
    void emitGroupsLoadingProgress(double progress) { m_progress(progress); }
    void emitDocumentsChanged() { m_documentsChanged(documentList); }
    void emitBusyChanged(bool value)
    {
        // Stored before the signal fires, so a callback that asks isBusy already gets the new
        // value.
        busy = value;
        m_busyChanged(value);
    }
    void emitGalleryPreviewLoaded(unsigned long id, const QImage& image)
    {
        // Stored first, so a callback that reacts by calling galleryPreview finds the image rather
        // than a null one.
        previews[id] = image;
        m_previewLoaded(id, image);
    }
    void emitGalleryPreviewFailed(unsigned long id)
    {
        // Recorded first for the same reason: galleryPreviewFailed already answers true inside the
        // callback.
        failedPreviews.insert(id);
        m_previewFailed(id);
    }
    // Delivers the images to the callbacks only. The pages member stays unchanged, so a later
    // previewImages call returns them only if the test sets pages as well.
    void emitPreviewImageLoaded(const std::vector<QImage>& images, int width, int page)
    {
        m_pageLoaded(images, width, page);
    }
    void emitPreviewImageFailed(int width, int page) { m_pageFailed(width, page); }
    void emitWarningChanged(const QString& text) { m_warning(text); }
    void emitUploadProgress(double progress) { m_uploadProgress(progress); }

    // The calls of one operation, in order.
    std::vector<QStringList> callsOf(const QString& operation) const
    {
        // A call without arguments adds an empty list, so the size of the result is the number of
        // calls: two isBusy calls give two empty lists.
        std::vector<QStringList> found;
        for (const Call& call : calls)
            if (call.operation == operation)
                found.push_back(call.arguments);
        return found;
    }
    // Connected callbacks of the signals, for tests that check that a holder disconnected.
    std::size_t progressSlots() const { return m_progress.slot_count(); }
    std::size_t busySlots() const { return m_busyChanged.slot_count(); }
    // Sums two signals: a widget listening for both loaded and failed previews counts as 2, and
    // the result is 0 only once both are disconnected.
    std::size_t previewSlots() const { return m_previewLoaded.slot_count() + m_previewFailed.slot_count(); }

    // The comma operator runs log first and discards it; the member after it is the returned
    // value. The other one-line queries work the same way.
    QString serverEnvironment() const override { return log("serverEnvironment"), environment; }
    std::vector<LanguageInfo> availableLanguages() const override { return log("availableLanguages"), languages; }
    QString currentLanguageName() const override { return log("currentLanguageName"), language.displayName; }
    LanguageInfo currentLanguage() const override { return log("currentLanguage"), language; }
    void setCurrentLanguage(const QString& code) override
    {
        log("setCurrentLanguage", {code});
        // An unknown code leaves the current language as it was. There is no early exit, so among
        // entries with the same code the last one wins.
        for (const LanguageInfo& info : languages)
            if (info.code == code)
                language = info;
    }
    std::vector<OutputTargetInfo> availableOutputTargets() const override
    {
        return log("availableOutputTargets"), targets;
    }
    void setCurrentOutputTarget(worksheet::model::OutputTarget value) override
    {
        log("setCurrentOutputTarget", {QString::number(static_cast<int>(value))});
        // Starts from a nameless entry with id 0, so a target missing from the list still becomes
        // current. With the default list, Tablet ends as id 1 named "Tablet"; after Tablet is
        // removed from targets, it ends as id 0 with an empty name.
        target = {0, {}, value};
        for (const OutputTargetInfo& info : targets)
            if (info.target == value)
                target = info;
    }
    OutputTargetInfo currentOutputTarget() const override { return log("currentOutputTarget"), target; }

    nod::connection connectGroupsChangedSignal(
        std::function<void(const std::vector<MarketplaceGroup>&)> callback) const override
    {
        log("connectGroupsChangedSignal");
        return m_groupsChanged.connect(std::move(callback));
    }
    // Returns a reference to the test's own list, so edits show through it at once, and edits that
    // reallocate the vector invalidate references to its elements.
    const std::vector<MarketplaceGroup>& groups() const override { return log("groups"), groupList; }
    nod::connection connectGroupsLoadingProgressSignal(std::function<void(double)> callback) const override
    {
        log("connectGroupsLoadingProgressSignal");
        return m_progress.connect(std::move(callback));
    }
    unsigned long groupIdByPath(const std::vector<QString>& names) const override
    {
        log("groupIdByPath", QStringList(names.begin(), names.end()));
        // The namespace is required: inside the class the plain name finds this one-argument
        // method, which hides the free function.
        return marketplace::groupIdByPath(groupList, names);
    }

    MarketplaceDocumentList documents() const override { return log("documents"), documentList; }
    nod::connection connectDocumentsChangedSignal(std::function<void(const MarketplaceDocumentList&)> callback) const override
    {
        log("connectDocumentsChangedSignal");
        return m_documentsChanged.connect(std::move(callback));
    }
    bool requestSearch(const QString& text, bool globalScope, SortMode sortMode, unsigned long categoryId) override
    {
        // Flags and enums are logged as numbers: a global search for "abc" in category 5 starts
        // with "abc", "1" and ends with "5".
        log("requestSearch", {text, QString::number(globalScope), QString::number(static_cast<int>(sortMode)),
                              QString::number(categoryId)});
        // Remembered even when searchAnswer is false. The document list is not filtered; the test
        // sets documentList and calls emitDocumentsChanged to deliver results.
        searchText = text;
        return searchAnswer;
    }
    QString lastSearchText() const override { return log("lastSearchText"), searchText; }

    bool isBusy() const override { return log("isBusy"), busy; }
    nod::connection connectBusyChangedSignal(std::function<void(bool)> callback) const override
    {
        log("connectBusyChangedSignal");
        return m_busyChanged.connect(std::move(callback));
    }

    QImage galleryPreview(const MarketplaceDocument& document) override
    {
        log("galleryPreview", {idText(document)});
        // Uses find rather than the index operator, which would insert an empty image for each id
        // asked about.
        const auto found = previews.find(idOf(document));
        return found == previews.end() ? QImage() : found->second;
    }
    nod::connection connectGalleryPreviewLoadedSignal(
        std::function<void(unsigned long, const QImage&)> callback) const override
    {
        log("connectGalleryPreviewLoadedSignal");
        return m_previewLoaded.connect(std::move(callback));
    }
    bool galleryPreviewFailed(const MarketplaceDocument& document) const override
    {
        log("galleryPreviewFailed", {idText(document)});
        return failedPreviews.count(idOf(document)) > 0;
    }
    nod::connection connectGalleryPreviewFailedSignal(std::function<void(unsigned long)> callback) const override
    {
        log("connectGalleryPreviewFailedSignal");
        return m_previewFailed.connect(std::move(callback));
    }
    bool previewsAvailable(const MarketplaceDocument& document) const override
    {
        log("previewsAvailable", {idText(document)});
        return !legacyPreviewOnly;
    }
    std::vector<QImage> previewImages(unsigned long documentId, int width, int page) override
    {
        log("previewImages", {QString::number(documentId), QString::number(width), QString::number(page)});
        return pages;
    }
    nod::connection connectPreviewImageLoadedSignal(
        std::function<void(const std::vector<QImage>&, int, int)> callback) const override
    {
        log("connectPreviewImageLoadedSignal");
        return m_pageLoaded.connect(std::move(callback));
    }
    nod::connection connectPreviewImageFailedSignal(std::function<void(int, int)> callback) const override
    {
        log("connectPreviewImageFailedSignal");
        return m_pageFailed.connect(std::move(callback));
    }
    int documentRestrictions(const MarketplaceDocument& document) const override
    {
        log("documentRestrictions", {idText(document)});
        const auto found = restrictions.find(idOf(document));
        return found == restrictions.end() ? 0 : found->second;
    }
    bool requestDocumentDownload(const MarketplaceDocument& document) override
    {
        log("requestDocumentDownload", {idText(document)});
        return refusals.count(idOf(document)) == 0;
    }
    bool canDownloadDocument(const MarketplaceDocument& document, QString& reason) const override
    {
        log("canDownloadDocument", {idText(document)});
        const auto found = refusals.find(idOf(document));
        // Written on both paths, so text left in the caller's variable from an earlier document
        // does not survive an allowed one.
        reason = found == refusals.end() ? QString() : found->second;
        return reason.isEmpty();
    }
    nod::connection connectWarningChangedSignal(std::function<void(const QString&)> callback) const override
    {
        log("connectWarningChangedSignal");
        return m_warning.connect(std::move(callback));
    }
    bool reportAbuse(const MarketplaceDocument& document, const QString& message, const QString& mailAddress) override
    {
        log("reportAbuse", {idText(document), message, mailAddress});
        return true;
    }

    bool supportsOutputTarget(worksheet::model::OutputTarget value) const override
    {
        log("supportsOutputTarget", {QString::number(static_cast<int>(value))});
        return std::any_of(targets.begin(), targets.end(),
                           [value](const OutputTargetInfo& info) { return info.target == value; });
    }
    nod::connection loadGroups(std::function<void(double)> progress) override
    {
        log("loadGroups");
        // Loads nothing: it only attaches the callback to the shared progress signal, which
        // emitGroupsLoadingProgress drives. The caller can end its interest through the returned
        // connection.
        return m_progress.connect(std::move(progress));
    }
    const MarketplaceGroup* groupById(unsigned long id) const override
    {
        log("groupById", {QString::number(id)});
        return findGroup(groupList, id);
    }
    std::shared_ptr<FileSystem::IAsyncRequest> requestDocument(
        unsigned long id, std::function<void(std::shared_ptr<content::IZadozudevContent>)> received) override
    {
        log("requestDocument", {QString::number(id)});
        // The check matters because calling an empty std::function throws. When unset, the caller
        // gets a null request and its callback is dropped uncalled; otherwise the test's function
        // decides when to run it.
        return documentRequests ? documentRequests(id, std::move(received)) : nullptr;
    }
    bool isDocumentCompressed(const MarketplaceDocument& document) const override
    {
        log("isDocumentCompressed", {idText(document)});
        return compressed;
    }
    std::shared_ptr<FileSystem::IPath> documentDataPath(std::shared_ptr<FileSystem::IPath> dataPath) const override
    {
        // A null path is logged as empty text and still passed on, so a dataPaths function must
        // cope with null.
        log("documentDataPath", {dataPath ? dataPath->toString() : QString()});
        return dataPaths ? dataPaths(dataPath) : dataPath;
    }
    QString lastError() const override { return log("lastError"), error; }
    // The data, preview and image callbacks and the document node are unnamed because they are
    // never used: a test cannot expect them to run. Progress comes only from emitUploadProgress.
    bool upload(unsigned long& newId, const DocumentUploadResult& record,
                std::function<std::shared_ptr<QByteArray>(QString&)>, std::function<std::shared_ptr<QByteArray>()>,
                std::function<QImage()>, std::shared_ptr<worksheet::model::IDocumentNode>) override
    {
        log("upload", {QString::number(record.groupId), record.name});
        // The log holds just the group id and name; the full record is copied here for closer
        // checks.
        uploadRecords.push_back(record);
        newId = newUploadId;
        return uploadAnswer;
    }
    void cancelUpload() override { log("cancelUpload"); }
    nod::connection connectUploadProgress(std::function<void(double)> callback) const override
    {
        log("connectUploadProgress");
        return m_uploadProgress.connect(std::move(callback));
    }

private:
    static unsigned long idOf(const MarketplaceDocument& document)
    {
        // A null document counts as id 0, so answers scripted for id 0 apply to it too. Where
        // unsigned long has 32 bits, as on Windows, larger ids lose their upper bits: 4294967297
        // becomes 1.
        return document ? static_cast<unsigned long>(document->marketplaceInfo().id) : 0;
    }
    static QString idText(const MarketplaceDocument& document) { return QString::number(idOf(document)); }
    void log(const char* operation, QStringList arguments = {}) const
    {
        // The name must be spelled exactly like the method, as callsOf finds entries by comparing
        // this text.
        calls.push_back({QString::fromLatin1(operation), std::move(arguments)});
    }

    mutable nod::signal<void(const std::vector<MarketplaceGroup>&)> m_groupsChanged;
    mutable nod::signal<void(double)> m_progress;
    mutable nod::signal<void(const MarketplaceDocumentList&)> m_documentsChanged;
    mutable nod::signal<void(bool)> m_busyChanged;
    mutable nod::signal<void(unsigned long, const QImage&)> m_previewLoaded;
    mutable nod::signal<void(unsigned long)> m_previewFailed;
    mutable nod::signal<void(const std::vector<QImage>&, int, int)> m_pageLoaded;
    mutable nod::signal<void(int, int)> m_pageFailed;
    mutable nod::signal<void(const QString&)> m_warning;
    mutable nod::signal<void(double)> m_uploadProgress;
};

// Drops the test's owner of the client, which must be the last one: afterwards the widgets that held
// it weakly see it gone. True when the client was destroyed.
inline bool dropLastOwner(std::shared_ptr<FakeMarketplaceAL>& owner)
{
    // Taken before the reset, because afterwards owner no longer refers to the client. If another
    // shared_ptr still holds it, the result is false although owner is now empty; an owner that
    // was already empty gives true.
    std::weak_ptr<FakeMarketplaceAL> watcher = owner;
    owner.reset();
    return watcher.expired();
}

} // namespace JXV::marketplace::test
