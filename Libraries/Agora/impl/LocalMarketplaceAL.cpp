/*
 * Plays the marketplace server from a catalogue folder on disk: it loads categories and
 * worksheets, searches them, and hands out pictures, worksheets and upload results after set
 * delays. Slow work goes through later(), so results arrive from the event loop as signals or
 * request callbacks, not from the call that asked. loadGroups has to succeed first, because
 * finishLoading fills the catalogue, the worksheet list and the id index that the other calls look
 * up. Serial numbers drop overtaken searches and uploads, and a count of pending loads and
 * searches drives the busy signal.
 */
#include <Agora/LocalMarketplaceAL.h>
#include <Agora/MarketplaceContent.h>
#include <Agora/impl/CatalogueDownloadPath.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/AsyncRequest.h>
#include <Core/IApplicationConfiguration.h>
#include <Core/Logger.h>
#include <Core/RichTextLinks.h>

#include <QDir>
#include <QImageReader>
#include <QTimer>

#include <algorithm>

namespace JXV::marketplace {

using worksheet::model::OutputTarget;

namespace {

const QString NOT_AVAILABLE = QStringLiteral("not available");

// Pictures larger than this are refused before they are decoded.
constexpr int MAX_PICTURE_SIDE = 16384;
// This is 268,435,456 pixels, exactly 16384 by 16384, so a picture at both side limits still
// passes.
constexpr qint64 MAX_PICTURE_PIXELS = qint64(256) << 20;

const std::vector<OutputTargetInfo>& offeredTargets()
{
    // Built on first use and kept from then on; the first entry is also the target a new client
    // starts with.
    static const std::vector<OutputTargetInfo> targets = {{1, QStringLiteral("Paper"), OutputTarget::Paper},
                                                          {2, QStringLiteral("Tablet"), OutputTarget::Tablet},
                                                          {3, QStringLiteral("Boardwork"), OutputTarget::Boardwork}};
    return targets;
}

const std::vector<LanguageInfo>& offeredLanguages()
{
    static const std::vector<LanguageInfo> languages = {{QStringLiteral("Deutsch"), QStringLiteral("de")},
                                                        {QStringLiteral("English"), QStringLiteral("en")}};
    return languages;
}

// The picture in a catalogue file, checked by its header first; null when missing, unreadable or too large.
QImage readPicture(const QString& folder, const QString& name)
{
    // An entry without a picture has an empty name and ends here without a log line.
    if (name.isEmpty() || !MarketplaceCatalogue::isSafeFileName(name))
        return {};
    QImageReader reader(QDir(folder).filePath(name));
    // The size comes from the header without decoding the pixels; it is invalid for a missing or
    // unknown file, which is then refused below.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MAX_PICTURE_SIDE || size.height() > MAX_PICTURE_SIDE ||
        qint64(size.width()) * size.height() > MAX_PICTURE_PIXELS) {
        JXV_WARN("Marketplace picture refused: " + name.toStdString());
        return {};
    }
    return reader.read();
}

void collectIds(const MarketplaceGroup& group, std::set<unsigned long>& ids)
{
    // The group's own id goes in first, so the set is not empty afterwards, even for a category
    // without children.
    ids.insert(group.id());
    for (const MarketplaceGroup& child : group.children())
        collectIds(child, ids);
}

} // namespace

LocalMarketplaceAL::LocalMarketplaceAL(std::shared_ptr<IApplicationConfiguration> configuration)
    : m_configuration(configuration), m_target(offeredTargets().front())
{
    // A configured value wins over the environment variable of the same name; if the chosen source
    // gives an empty text, the environment is "production".
    if (configuration && configuration->hasValue(QString::fromLatin1(ENVIRONMENT_KEY)))
        m_environment = configuration->value(QString::fromLatin1(ENVIRONMENT_KEY)).toString();
    else
        m_environment = qEnvironmentVariable(ENVIRONMENT_KEY);
    if (m_environment.isEmpty())
        m_environment = QStringLiteral("production");
}

LocalMarketplaceAL::LocalMarketplaceAL(QString catalogueFolder, QString environment)
    : m_folder(std::move(catalogueFolder)), m_environment(std::move(environment)), m_target(offeredTargets().front())
{
}

LocalMarketplaceAL::~LocalMarketplaceAL() = default;

QString LocalMarketplaceAL::catalogueFolder() const
{
    // A folder given to the constructor wins. Otherwise the path is read from the configuration on
    // each call, and it is empty once the configuration is gone.
    if (!m_folder.isEmpty())
        return m_folder;
    if (const auto configuration = m_configuration.lock())
        return configuration->value(QString::fromLatin1(CATALOGUE_PATH_KEY)).toString();
    return {};
}

void LocalMarketplaceAL::later(int milliseconds, std::function<void()> action)
{
    // The timer is tied to m_context, so destroying that object drops the pending actions; this is
    // why they may capture this. A negative delay counts as 0, which still waits for the event
    // loop.
    QTimer::singleShot(std::max(milliseconds, 0), &m_context, std::move(action));
}

void LocalMarketplaceAL::setBusy(int change)
{
    // The signal fires just when the count leaves or reaches zero. With a load and a search
    // overlapping, the count goes 0, 1, 2, 1, 0 and listeners hear true once and false once.
    const bool before = m_busyCount > 0;
    m_busyCount += change;
    const bool after = m_busyCount > 0;
    if (before != after)
        m_busyChanged(after);
}

void LocalMarketplaceAL::setWarning(const QString& text)
{
    // The text is shown as rich text: of its links, only web pages stay.
    m_warning = withWebLinksOnly(text);
    m_warningChanged(m_warning);
}

QString LocalMarketplaceAL::serverEnvironment() const { return m_environment; }
std::vector<LanguageInfo> LocalMarketplaceAL::availableLanguages() const { return offeredLanguages(); }
QString LocalMarketplaceAL::currentLanguageName() const { return m_language.displayName; }
LanguageInfo LocalMarketplaceAL::currentLanguage() const { return m_language; }

void LocalMarketplaceAL::setCurrentLanguage(const QString& code)
{
    // An unknown code leaves the current language as it was.
    for (const LanguageInfo& language : offeredLanguages())
        if (language.code == code)
            m_language = language;
}

std::vector<OutputTargetInfo> LocalMarketplaceAL::availableOutputTargets() const { return offeredTargets(); }

void LocalMarketplaceAL::setCurrentOutputTarget(OutputTarget target)
{
    // A target that is not offered is kept too, but with server id 0 and an empty name.
    m_target = {0, {}, target};
    for (const OutputTargetInfo& info : offeredTargets())
        if (info.target == target)
            m_target = info;
}

OutputTargetInfo LocalMarketplaceAL::currentOutputTarget() const { return m_target; }

nod::connection LocalMarketplaceAL::connectGroupsChangedSignal(
    std::function<void(const std::vector<MarketplaceGroup>&)> callback) const
{
    return m_groupsChanged.connect(std::move(callback));
}

const std::vector<MarketplaceGroup>& LocalMarketplaceAL::groups() const { return m_groups; }

nod::connection LocalMarketplaceAL::connectGroupsLoadingProgressSignal(std::function<void(double)> callback) const
{
    return m_progress.connect(std::move(callback));
}

unsigned long LocalMarketplaceAL::groupIdByPath(const std::vector<QString>& names) const
{
    return marketplace::groupIdByPath(m_groups, names);
}

nod::connection LocalMarketplaceAL::loadGroups(std::function<void(double)> progress)
{
    // Connected before anything is queued, so a caller that joins a running load still hears its
    // remaining progress.
    nod::connection connection = m_progress.connect(std::move(progress));
    // The categories are kept after the first load, so a later call merely reports 100. After a
    // failed first load m_groups is still empty and the next call tries again.
    if (!m_groups.empty() && !m_loading) {
        later(0, [this] { m_progress(100.0); });
        return connection;
    }
    if (m_loading)
        return connection;
    m_loading = true;
    setBusy(+1);
    // Queued rather than called directly, so the caller has its connection before the first report
    // arrives.
    later(0, [this] { m_progress(0.0); });
    later(m_delays.groups, [this] { finishLoading(); });
    return connection;
}

void LocalMarketplaceAL::finishLoading()
{
    // Cleared before any signal goes out, so a listener that hears of a failure can start a new
    // load at once.
    m_loading = false;
    try {
        if (m_failGroups)
            JXV_THROW(BaseException, "Marketplace categories could not be loaded");
        // Read into a local first: when reading throws, m_catalogue keeps its former content.
        MarketplaceCatalogue catalogue = MarketplaceCatalogue::read(catalogueFolder());
        m_progress(50.0);
        m_catalogue = std::move(catalogue);
    } catch (const BaseException& error) {
        m_lastError = QString::fromStdString(error.what());
        JXV_WARN(std::string(error.what()));
        setBusy(-1);
        // A negative progress stands for failure; lastError() already holds the reason when
        // listeners hear it.
        m_progress(-1.0);
        return;
    }
    // m_allDocuments must keep the order and length of m_catalogue.documents, because a position
    // from m_documentIndex is used in both. An entry skipped in this loop would shift the ones
    // after it.
    m_allDocuments.clear();
    m_documentIndex.clear();
    for (const CatalogueDocument& entry : m_catalogue.documents) {
        content::MarketplaceDocumentInfo info;
        info.id = entry.id;
        info.uploadDate = entry.uploadDate;
        info.groupId = entry.groupId;
        info.popularity = entry.popularity;
        // The first of two entries with one id wins.
        m_documentIndex.emplace(static_cast<unsigned long>(entry.id), m_allDocuments.size());
        auto document = std::make_shared<MarketplaceContent>(info, entry.title, entry.pageCount, entry.description);
        // Without a file the worksheet gets no data path, and requestDocumentDownload turns it
        // down.
        if (!entry.file.isEmpty()) {
            const QString file = QDir(catalogueFolder()).filePath(entry.file);
            document->setDataPath(std::make_shared<FileSystem::Path>(file, file, std::weak_ptr<const FileSystem::PathProvider>()));
        }
        m_allDocuments.push_back(std::move(document));
    }
    m_groups = m_catalogue.groups;
    // Everything is in place before the signals below, so a listener may search or look up
    // categories from its callback.
    setBusy(-1);
    m_progress(100.0);
    m_groupsChanged(m_groups);
    if (!m_catalogue.warning.isEmpty())
        setWarning(m_catalogue.warning);
}

const MarketplaceGroup* LocalMarketplaceAL::groupById(unsigned long id) const { return findGroup(m_groups, id); }

MarketplaceDocumentList LocalMarketplaceAL::documents() const { return m_results; }

nod::connection LocalMarketplaceAL::connectDocumentsChangedSignal(
    std::function<void(const MarketplaceDocumentList&)> callback) const
{
    return m_documentsChanged.connect(std::move(callback));
}

MarketplaceDocumentList LocalMarketplaceAL::search(const QString& text, bool globalScope, SortMode sortMode,
                                                  unsigned long categoryId) const
{
    MarketplaceDocumentList found;
    // Three ways lead to a result: "#" with a number finds one worksheet, a text filters titles
    // and descriptions, and an empty text lists a category. For "#100007" the digits "100007" are
    // looked up in the id index.
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('#'))) {
        // A worksheet id: digits only, whatever the scope.
        bool ok = false;
        // The number conversion ignores surrounding spaces, so "# 7" would pass without the digit
        // check; "#" alone fails the conversion. Both give an empty result.
        const QString digits = trimmed.mid(1);
        const qulonglong id = digits.toULongLong(&ok, 10);
        if (ok && !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            if (const auto index = m_documentIndex.find(static_cast<unsigned long>(id)); index != m_documentIndex.end())
                found.push_back(m_allDocuments[index->second]);
        return found;
    }
    std::set<unsigned long> categories;
    // Global scope counts only together with a text: an empty text is limited to the category even
    // when the scope is global. An unknown category gives an empty result.
    if (!globalScope || trimmed.isEmpty()) {
        const MarketplaceGroup* group = findGroup(m_groups, categoryId);
        if (!group)
            return found;
        collectIds(*group, categories);
    }
    for (const auto& document : m_allDocuments) {
        // An empty set means no limit by category, which happens just for a global search with a
        // text.
        if (!categories.empty() && categories.count(document->marketplaceInfo().groupId) == 0)
            continue;
        // The text may stand anywhere in the title or the description, whatever its case.
        if (!trimmed.isEmpty() && !document->getName().contains(trimmed, Qt::CaseInsensitive) &&
            !document->getMetaDataValue(QStringLiteral("Description")).toString().contains(trimmed, Qt::CaseInsensitive))
            continue;
        found.push_back(document);
    }
    const auto byTitle = [](const MarketplaceDocument& left, const MarketplaceDocument& right) {
        return QString::localeAwareCompare(left->getName(), right->getName()) < 0;
    };
    // The sorts are stable, so worksheets with equal popularity, date or title keep their
    // catalogue order. A sort mode outside the table falls through to the title order.
    if (sortMode == CurrentlyPopular)
        std::stable_sort(found.begin(), found.end(), [](const MarketplaceDocument& left, const MarketplaceDocument& right) {
            return left->marketplaceInfo().popularity > right->marketplaceInfo().popularity;
        });
    else if (sortMode == Newest)
        std::stable_sort(found.begin(), found.end(), [](const MarketplaceDocument& left, const MarketplaceDocument& right) {
            // Newest first; an entry without a date holds an invalid date, which compares lowest
            // and so comes last.
            return left->marketplaceInfo().uploadDate > right->marketplaceInfo().uploadDate;
        });
    else
        std::stable_sort(found.begin(), found.end(), byTitle);
    return found;
}

bool LocalMarketplaceAL::requestSearch(const QString& text, bool globalScope, SortMode sortMode, unsigned long categoryId)
{
    // The text is only compared with titles and ids: it never names a file.
    const SearchKey key{text, globalScope, static_cast<int>(sortMode), categoryId};
    // Recorded even when the request turns out to be a repeat.
    m_lastSearchText = text;
    // A request equal to the last one in text, scope, order and category returns false and brings
    // no signal.
    if (m_lastSearch && *m_lastSearch == key)
        return false;
    m_lastSearch = key;
    // Example: requests 1 and 2 are made within the delay. When the answer to 1 comes due,
    // m_searchSerial is 2, so just the second fills m_results.
    const std::uint64_t serial = ++m_searchSerial;
    setBusy(+1);
    later(m_delays.search, [this, serial, key] {
        // Released before the serial check, because an overtaken request has raised the count as
        // well.
        setBusy(-1);
        // An answer overtaken by a newer request is dropped.
        if (serial != m_searchSerial)
            return;
        // The search runs now and not when it was asked for, so it sees the catalogue as it is at
        // the answer.
        m_results = search(key.text, key.global, static_cast<SortMode>(key.sort), key.category);
        m_documentsChanged(m_results);
    });
    return true;
}

QString LocalMarketplaceAL::lastSearchText() const { return m_lastSearchText; }
bool LocalMarketplaceAL::isBusy() const { return m_busyCount > 0; }

nod::connection LocalMarketplaceAL::connectBusyChangedSignal(std::function<void(bool)> callback) const
{
    return m_busyChanged.connect(std::move(callback));
}

unsigned long LocalMarketplaceAL::idOf(const MarketplaceDocument& document)
{
    // A null worksheet has the id 0 here; callers then treat it like one that entry() does or
    // doesn't find under that id.
    return document ? static_cast<unsigned long>(document->marketplaceInfo().id) : 0;
}

const CatalogueDocument* LocalMarketplaceAL::entry(unsigned long id) const
{
    // The pointer goes into m_catalogue and ends with the next successful load. Delayed work
    // therefore captures the id and looks the entry up again.
    const auto index = m_documentIndex.find(id);
    return index == m_documentIndex.end() ? nullptr : &m_catalogue.documents[index->second];
}

QImage LocalMarketplaceAL::galleryPreview(const MarketplaceDocument& document)
{
    const unsigned long id = idOf(document);
    // A loaded picture is returned from the cache. Otherwise the caller gets a null image now, and
    // a signal follows when the load it started has ended.
    if (const auto found = m_previews.find(id); found != m_previews.end())
        return found->second;
    // The insert must stay last: it marks the id as loading, and its result is true just for the
    // first caller, so repeated calls share one load.
    if (entry(id) && !m_previewsFailed.count(id) && m_previewsLoading.insert(id).second) {
        // A delay set for this worksheet replaces the general one.
        const auto delay = m_previewDelays.find(id);
        later(delay == m_previewDelays.end() ? m_delays.preview : delay->second, [this, id] { loadPreview(id); });
    }
    return {};
}

void LocalMarketplaceAL::loadPreview(unsigned long id)
{
    m_previewsLoading.erase(id);
    const CatalogueDocument* document = entry(id);
    QImage image;
    if (document && !m_failedOnPurpose.count(id))
        image = readPicture(catalogueFolder(), document->preview);
    if (image.isNull()) {
        // While the id is in this set, galleryPreview starts no further load for it.
        m_previewsFailed.insert(id);
        m_previewFailed(id);
        return;
    }
    // Cached before the signal, so a listener that calls galleryPreview again gets the picture.
    m_previews[id] = image;
    m_previewLoaded(id, image);
}

nod::connection LocalMarketplaceAL::connectGalleryPreviewLoadedSignal(
    std::function<void(unsigned long, const QImage&)> callback) const
{
    return m_previewLoaded.connect(std::move(callback));
}

bool LocalMarketplaceAL::galleryPreviewFailed(const MarketplaceDocument& document) const
{
    return m_previewsFailed.count(idOf(document)) > 0;
}

nod::connection LocalMarketplaceAL::connectGalleryPreviewFailedSignal(std::function<void(unsigned long)> callback) const
{
    return m_previewFailed.connect(std::move(callback));
}

bool LocalMarketplaceAL::previewsAvailable(const MarketplaceDocument& document) const
{
    const CatalogueDocument* found = entry(idOf(document));
    return found && found->previewsAvailable;
}

std::vector<QImage> LocalMarketplaceAL::previewImages(unsigned long documentId, int width, int page)
{
    const CatalogueDocument* document = entry(documentId);
    if (!document || width <= 0)
        return {};
    // One place for each page, with a null image where no picture of this width is loaded yet. A
    // 5-page worksheet gives 5 images even if a single one is ready.
    std::vector<QImage> images(document->pageCount);
    for (unsigned int index = 0; index < document->pageCount; ++index)
        if (const auto found = m_pages.find({documentId, width, static_cast<int>(index)}); found != m_pages.end())
            images[index] = found->second;
    // The width is part of the key, so the same page at another width is loaded anew. A page
    // outside the worksheet, such as -1, just collects what is there.
    const PageKey key{documentId, width, page};
    if (page >= 0 && static_cast<unsigned int>(page) < document->pageCount && !m_pages.count(key) &&
        m_pagesLoading.insert(key).second)
        later(m_delays.page, [this, key] { loadPage(key); });
    return images;
}

void LocalMarketplaceAL::loadPage(const PageKey& key)
{
    m_pagesLoading.erase(key);
    const CatalogueDocument* document = entry(key.id);
    QImage image;
    // The list of pictures may be shorter than the page count; a page beyond it counts as failed.
    if (document && key.page < document->pages.size())
        image = readPicture(catalogueFolder(), document->pages[key.page]);
    // Unlike a gallery preview, a failed page is not remembered, so asking for it again loads it
    // again.
    if (image.isNull()) {
        m_pageFailed(key.width, key.page);
        return;
    }
    // Stored under the width asked for, even when the picture is held to the largest side: a
    // request for 20000 gives 16384 pixels and is still found under 20000.
    m_pages[key] = image.scaledToWidth(std::min(key.width, MAX_PICTURE_SIDE), Qt::SmoothTransformation);
    // Page -1 collects the loaded pages without starting another load.
    m_pageLoaded(previewImages(key.id, key.width, -1), key.width, key.page);
}

nod::connection LocalMarketplaceAL::connectPreviewImageLoadedSignal(
    std::function<void(const std::vector<QImage>&, int, int)> callback) const
{
    return m_pageLoaded.connect(std::move(callback));
}

nod::connection LocalMarketplaceAL::connectPreviewImageFailedSignal(std::function<void(int, int)> callback) const
{
    return m_pageFailed.connect(std::move(callback));
}

int LocalMarketplaceAL::documentRestrictions(const MarketplaceDocument& document) const
{
    const CatalogueDocument* found = entry(idOf(document));
    // The value combines DocumentRestriction flags, so 3 means both; an unknown worksheet gives 0.
    return found ? found->restrictions : 0;
}

bool LocalMarketplaceAL::requestDocumentDownload(const MarketplaceDocument& document)
{
    QString reason;
    // canDownloadDocument returns true just for a worksheet that entry() finds, so the pointer on
    // the right may be followed. The order of the two conditions matters.
    if (canDownloadDocument(document, reason) && !entry(idOf(document))->file.isEmpty())
        return true;
    // The reason is empty for an unknown worksheet and for one without a file; both get the
    // general text.
    m_lastError = reason.isEmpty() ? NOT_AVAILABLE : reason;
    return false;
}

bool LocalMarketplaceAL::canDownloadDocument(const MarketplaceDocument& document, QString& reason) const
{
    const CatalogueDocument* found = entry(idOf(document));
    // The reason is overwritten in each case, so an old text of the caller does not survive.
    reason = found ? found->refusal : QString();
    return found && reason.isEmpty();
}

nod::connection LocalMarketplaceAL::connectWarningChangedSignal(std::function<void(const QString&)> callback) const
{
    return m_warningChanged.connect(std::move(callback));
}

bool LocalMarketplaceAL::reportAbuse(const MarketplaceDocument& document, const QString&, const QString&)
{
    // The message and the mail address are never logged.
    if (!entry(idOf(document)))
        return false;
    // The report is merely counted.
    ++m_reports;
    return true;
}

bool LocalMarketplaceAL::supportsOutputTarget(OutputTarget target) const
{
    return std::any_of(offeredTargets().begin(), offeredTargets().end(),
                       [target](const OutputTargetInfo& info) { return info.target == target; });
}

std::shared_ptr<FileSystem::IAsyncRequest> LocalMarketplaceAL::requestDocument(
    unsigned long id, std::function<void(std::shared_ptr<content::IZadozudevContent>)> received)
{
    using FileSystem::AsyncRequest;
    auto request = std::make_shared<AsyncRequest>(QStringLiteral("marketplace worksheet #%1").arg(id), 0.0f);
    const std::weak_ptr<AsyncRequest> weak = request;
    // The request holds this lambda, so it is captured weakly here. The lambda runs when start()
    // is called below, after it has been set.
    request->setStartMethod([this, weak, id, received] {
        if (const auto running = weak.lock())
            running->setCancelMethod([] {});
        // The request stays started and without an outcome, like a server that does not answer.
        if (m_transfers->neverReport)
            return;
        later(m_delays.document, [this, weak, id, received] {
            const auto running = weak.lock();
            if (!running || !FileSystem::IAsyncRequest::isUnderWay(running->state()))
                return;
            // The script is read when the answer is due, so a change made during the delay still
            // counts. CatalogueDownloadPath differs: it copies the script when asked.
            if (m_transfers->failDocuments) {
                m_lastError = QStringLiteral("The marketplace server is not available");
                running->setHttpStatus(transferError::unavailableStatus);
                running->setErrorCode(transferError::serviceUnavailable);
                return;
            }
            // Looked up at the answer, so a catalogue loaded in the meantime is used.
            const auto found = m_documentIndex.find(id);
            if (found == m_documentIndex.end()) {
                m_lastError = QStringLiteral("No worksheet has the number %1").arg(id);
                running->setHttpStatus(transferError::notFoundStatus);
                running->setErrorCode(transferError::contentNotFound);
                return;
            }
            // The catalogue made the worksheet as a mutable object; the receiver gets the one shared copy.
            if (received)
                received(std::const_pointer_cast<content::IZadozudevContent>(m_allDocuments[found->second]));
            running->setProgress(100.0);
            running->finishSuccessfully();
        });
    });
    request->start();
    return request;
}

bool LocalMarketplaceAL::isDocumentCompressed(const MarketplaceDocument& document) const
{
    const CatalogueDocument* found = entry(idOf(document));
    return found && found->compressed;
}

std::shared_ptr<FileSystem::IPath> LocalMarketplaceAL::documentDataPath(std::shared_ptr<FileSystem::IPath> dataPath) const
{
    if (!dataPath)
        return nullptr;
    // The path shares the transfer script weakly, while the download delay is fixed at its present
    // value.
    return std::make_shared<CatalogueDownloadPath>(dataPath->toString(), m_transfers, m_delays.download);
}

QString LocalMarketplaceAL::lastError() const { return m_lastError; }

bool LocalMarketplaceAL::upload(unsigned long& newId, const DocumentUploadResult& record,
                                std::function<std::shared_ptr<QByteArray>(QString&)> documentData,
                                std::function<std::shared_ptr<QByteArray>()> previewData,
                                std::function<QImage()> previewImage, std::shared_ptr<worksheet::model::IDocumentNode>)
{
    // newId is set now and never kept: the caller's variable may be gone when the upload ends.
    newId = 0;
    // Counting up drops the pending reports of an earlier upload, even if this one is turned down
    // below.
    const std::uint64_t serial = ++m_uploadSerial;
    // The categories must be loaded: with none, each upload is refused here.
    if (!findGroup(m_groups, static_cast<unsigned long>(record.groupId))) {
        m_lastError = QStringLiteral("The marketplace has no category %1").arg(record.groupId);
        return false;
    }
    Upload upload;
    upload.record = record;
    // The callback also fills in dataName. A missing callback, a null result and empty data are
    // all refused.
    const std::shared_ptr<QByteArray> data = documentData ? documentData(upload.dataName) : nullptr;
    if (!data || data->isEmpty()) {
        m_lastError = QStringLiteral("The worksheet's data could not be prepared for the upload");
        return false;
    }
    upload.data = *data;
    // Of the previews just the byte count and the picture size are kept, and a missing one does
    // not stop the upload.
    if (previewData)
        if (const auto preview = previewData())
            upload.previewBytes = preview->size();
    if (previewImage)
        upload.previewSize = previewImage().size();
    // The new id follows the highest one in the catalogue and among finished uploads: with a
    // catalogue up to 100009 and one upload as 100010, the next is 100011.
    unsigned long highest = 0;
    for (const CatalogueDocument& document : m_catalogue.documents)
        highest = std::max(highest, static_cast<unsigned long>(document.id));
    for (const Upload& earlier : m_uploads)
        highest = std::max(highest, earlier.id);
    upload.id = highest + 1;
    newId = upload.id;
    m_lastError.clear();

    // The upload counts as accepted, but no progress follows.
    if (m_transfers->neverReport)
        return true;
    later(0, [this, serial] {
        if (serial == m_uploadSerial)
            m_uploadProgress(0.0);
    });
    // The record is captured as a copy, since the local one is gone when the answer is due. It
    // joins m_uploads just on success; a failure reports -1.
    later(m_delays.upload, [this, serial, upload] {
        if (serial != m_uploadSerial)
            return;
        if (m_transfers->failUploads) {
            m_lastError = QStringLiteral("The marketplace server refused the upload (HTTP 503)");
            m_uploadProgress(-1.0);
            return;
        }
        m_uploads.push_back(upload);
        m_uploadProgress(100.0);
    });
    return true;
}

void LocalMarketplaceAL::cancelUpload()
{
    // A pending answer of the cancelled upload is dropped.
    ++m_uploadSerial;
    ++m_cancelledUploads;
}

nod::connection LocalMarketplaceAL::connectUploadProgress(std::function<void(double)> callback) const
{
    return m_uploadProgress.connect(std::move(callback));
}

} // namespace JXV::marketplace
