/*
 * Keeps the tooltip records of the host's controls and hands each control's controller the one to
 * show. Records read from the data source sit in m_committed, changes from drops and removals in
 * m_pending; both are keyed by widget id, and a pending record wins. Controllers are filled once
 * controls and a configuration are both there. Outside edit mode the source is an enciphered
 * archive file, in edit mode a plain JSON file in the user's tooltip folder. A commit passes the
 * pending records to the source and then packs that folder into a new numbered archive.
 */
#include <Vistrel/AdvancedToolTips/AdvancedToolTipManager.h>

#include <Vistrel/AdvancedToolTips/IAdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidgetController.h>
#include <Vistrel/AdvancedToolTips/FileBasedAdvancedToolTipDataSource.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IFeatureRegistry.h>
#include <Core/ILocalization.h>
#include <Core/ITimerFactory.h>
#include <Core/JsonUtils.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace JXV {

namespace {

constexpr const char* managerContext = "AdvancedToolTipManager";
// Edit mode works on this plain file in the user's tooltip folder; the enciphered file named below
// is what an archive carries.
const QString temporaryDataFileName = QStringLiteral("AdvancedToolTipData.json");
const QString archiveDataFileName = QStringLiteral("AdvancedToolTipData.ejson");
const QString versionFileName = QStringLiteral("version");
const QString previewMember = QStringLiteral("previewFile");
// A version file longer than this holds no number.
constexpr qint64 maxVersionBytes = 64;

// The two fields together tell three cases apart: -1 and not ok is a missing file, 0 and not ok is
// a file without a usable number, and any value with ok was read. A file holding 7 gives 7 and ok,
// one holding abc gives 0 and not ok.
struct FolderVersion
{
    int value = -1;
    bool ok = false;
};

// The whole "version" file as a decimal integer; a missing file gives -1, not ok.
FolderVersion readVersion(const FileSystem::IPath& folder)
{
    const auto file = folder.child(versionFileName);
    if (!file || !file->exists())
        return {};
    if (file->size() > maxVersionBytes)
        return {0, false};
    const auto bytes = file->readAll();
    FolderVersion version;
    version.value = bytes ? bytes->toInt(&version.ok, 10) : 0;
    return version;
}

// The name must start with the prefix and end in .jxvres, so a folder still being built, which has
// a leading dot and ends in .part, does not match.
bool isArchiveName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^AdvancedToolTips.v[0-9]{1,}.*\\.jxvres$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Each record's "previewFile" replaced by the text rename gives for its file name.
void rewritePreviewPaths(QJsonObject& root, const FileSystem::IPathFactory& factory,
                         const std::function<QString(const QString&)>& rename)
{
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QJsonObject record = it.value().toObject();
        if (!record.contains(previewMember))
            continue;
        // Only the last part of the stored path is kept: a preview stored as D:/old/pump.jpg calls
        // rename with pump.jpg. A path the factory cannot make calls it with an empty name.
        const auto old = factory.createPath(record.value(previewMember).toString(), 0, {});
        record.insert(previewMember, rename(old ? old->name() : QString()));
        // toObject gave a copy, so without this assignment the new path would not reach root.
        it.value() = record;
    }
}

} // namespace

AdvancedToolTipManager::AdvancedToolTipManager(std::shared_ptr<IFeatureRegistry> features,
                                               std::shared_ptr<ITimerFactory> timerFactory,
                                               std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                                               std::shared_ptr<ILocalization> localization,
                                               std::shared_ptr<FileSystem::IPath> preInstalledArchive,
                                               std::shared_ptr<FileSystem::IPath> userToolTipFolder,
                                               TextCallback videoCallback, TextCallback webLinkCallback,
                                               std::shared_ptr<IAdvancedToolTipDataSource> dataSource)
    : m_timerFactory(timerFactory), m_pathFactory(pathFactory), m_localization(localization),
      m_preInstalledArchive(std::move(preInstalledArchive)), m_userToolTipFolder(std::move(userToolTipFolder)),
      m_videoCallback(std::move(videoCallback)), m_webLinkCallback(std::move(webLinkCallback))
{
    // A source handed in by the caller is used as it is, and no data file is looked for.
    if (dataSource) {
        setDataSource(std::move(dataSource));
        return;
    }
    std::shared_ptr<FileSystem::IPath> file;
    // With the feature active the newest user archive is preferred; otherwise the pre-installed
    // archive is the only candidate. With neither, file stays null.
    if (features && features->isFeatureActive("INTERNAL_USAGE_FEATURE"))
        file = detectNonEditFileBasedDataSource();
    else if (m_preInstalledArchive)
        file = m_preInstalledArchive->child(archiveDataFileName);
    // No controllers exist yet, so this only loads the records; controls receive theirs through
    // addWidgets and setToolTipConfig.
    setDataSource(readableSource(std::move(file)));
}

AdvancedToolTipManager::~AdvancedToolTipManager() = default;

std::shared_ptr<IAdvancedToolTipDataSource>
AdvancedToolTipManager::readableSource(std::shared_ptr<FileSystem::IPath> file) const
{
    // A data file that fails to load is logged and replaced by a source without a file, so a
    // damaged archive stops neither construction nor the way out of edit mode.
    try {
        return std::make_shared<FileBasedAdvancedToolTipDataSource>(file);
    } catch (const std::exception& e) {
        JXV_WARN("Advanced tooltip data file '" + (file ? file->toString() : QString()).toStdString()
                 + "' could not be read, no tooltips from it: " + e.what());
        return std::make_shared<FileBasedAdvancedToolTipDataSource>(nullptr);
    }
}

std::shared_ptr<FileSystem::IPath> AdvancedToolTipManager::userData() const
{
    const auto factory = pathFactory();
    return factory ? factory->createPath(QStringLiteral("$(UserData)"), 0, {}) : nullptr;
}

QString AdvancedToolTipManager::translate(const char* source) const
{
    // Without a localization service the source text itself is shown.
    const auto localization = m_localization.lock();
    return localization ? localization->translate(QLatin1String(managerContext), QString::fromUtf8(source))
                        : QString::fromUtf8(source);
}

std::shared_ptr<FileSystem::IPathFactory> AdvancedToolTipManager::pathFactory() const { return m_pathFactory.lock(); }

std::shared_ptr<IAdvancedToolTipWidgetController> AdvancedToolTipManager::controller(const QString& id) const
{
    const auto it = m_controllers.find(id);
    return it == m_controllers.end() ? nullptr : it->second.controller;
}

// --- Interface ---

void AdvancedToolTipManager::setEditMode(bool editMode)
{
    if (editMode == m_editMode)
        return;
    // Set before the switch, because switchTooltipSourceBetweenRegularAndTemp and initControllers
    // read m_editMode and not the argument.
    m_editMode = editMode;
    switchTooltipSourceBetweenRegularAndTemp(editMode);
    // initControllers passes the mode on as well, but it does nothing while no configuration is
    // set; this loop reaches the controllers in that case too.
    for (auto& [id, entry] : m_controllers)
        entry.controller->setEditMode(m_editMode);
    m_updateWindowTitleRequested.emit();
}

bool AdvancedToolTipManager::isEditMode() const { return m_editMode; }

bool AdvancedToolTipManager::toolTipDataIsModified() const { return !m_pending.empty(); }

nod::connection AdvancedToolTipManager::connectToolTipDataStateChanged(std::function<void(bool)> slot) const
{
    return m_dataStateChanged.connect(std::move(slot));
}

void AdvancedToolTipManager::commitToolTipDataChanges()
{
    if (!toolTipDataIsModified())
        return;
    if (!m_dataSource || m_dataSource->state() != IAdvancedToolTipDataSource::Online)
        JXV_THROW(BaseException, "Advanced tooltip data-source is not online - cannot commit changes");
    // The pending records are cleared only after the source has taken them, so an exception here
    // leaves them in place for another commit. The committed table is then read back from the
    // source instead of being merged here.
    m_dataSource->adaptData(m_pending);
    m_pending.clear();
    m_committed = m_dataSource->data();
    initControllers();
    // The pending table is empty and the flag is down before the signal goes out, so a slot that
    // asks toolTipDataIsModified gets the new answer.
    const bool wasModified = m_modified;
    m_modified = false;
    if (wasModified)
        m_dataStateChanged.emit(false);
    // Works from the temporary data file on disk and not from m_committed, so it has to follow
    // adaptData.
    createAdvancedToolTipArchive();
    m_updateWidgetsRequested.emit();
}

void AdvancedToolTipManager::revertToolTipDataChanges()
{
    // Only the changed controls are touched: each gets its committed record back, or none if it
    // had no committed one. The table is cleared after the loop because the loop walks it.
    for (const auto& [id, record] : m_pending) {
        const auto entry = m_controllers.find(id);
        if (entry == m_controllers.end())
            continue;
        const auto committed = m_committed.find(id);
        entry->second.controller->setToolTipData(committed == m_committed.end()
                                                     ? std::nullopt
                                                     : std::optional<AdvancedToolTipData>(committed->second));
    }
    m_pending.clear();
    if (m_modified) {
        m_modified = false;
        m_dataStateChanged.emit(false);
    }
}

QString AdvancedToolTipManager::currentNonEditDataSourcePathString()
{
    // The cast gives null for a missing source and for one that is not file based, and both end in
    // an empty text.
    const auto source = std::dynamic_pointer_cast<FileBasedAdvancedToolTipDataSource>(m_dataSource);
    if (!source || m_editMode || source->state() != IAdvancedToolTipDataSource::Online || !source->sourceFile())
        return {};
    return source->sourceFile()->toString();
}

void AdvancedToolTipManager::setDataSource(std::shared_ptr<IAdvancedToolTipDataSource> source)
{
    // Compared by pointer, so a new source object for the same file is still loaded.
    if (source == m_dataSource)
        return;
    m_dataSource = std::move(source);
    if (!m_dataSource || m_dataSource->state() != IAdvancedToolTipDataSource::Online)
        return;
    m_committed = m_dataSource->data();
    initControllers();
}

nod::connection AdvancedToolTipManager::connectUpdateToolTipWidgetsRequested(std::function<void()> slot) const
{
    return m_updateWidgetsRequested.connect(std::move(slot));
}

nod::connection AdvancedToolTipManager::connectUpdateWindowTitleRequested(std::function<void()> slot) const
{
    return m_updateWindowTitleRequested.connect(std::move(slot));
}

// --- Controls and controllers ---

void AdvancedToolTipManager::runGuarded(const char* what, const std::function<void()>& action)
{
    // Called from a control's event handling: a failure is logged and the request dropped.
    try {
        action();
    } catch (const std::exception& e) {
        JXV_WARN(std::string("Advanced tooltip ") + what + " ignored: " + e.what());
    }
}

void AdvancedToolTipManager::addWidgets(const std::vector<IAdvancedToolTipWidget*>& widgets)
{
    const auto timers = m_timerFactory.lock();
    const auto paths = pathFactory();
    const auto localization = m_localization.lock();
    for (IAdvancedToolTipWidget* widget : widgets) {
        if (!widget)
            continue;
        const QString id = widget->widgetId();
        // The services were locked once before the loop; if the timer factory is gone, the
        // controller gets a null timer.
        auto controller = std::make_shared<AdvancedToolTipWidgetController>(
            widget, timers ? timers->createTimer(true) : nullptr, m_videoCallback, m_webLinkCallback, paths, localization);
        auto [it, inserted] = m_controllers.try_emplace(id);
        if (inserted)
            it->second.controller = std::move(controller);
        ControllerEntry& entry = it->second;
        // The slots hold the entry's key by address (it lives as long as the entry, whose connections
        // end first), so they fit in the function object without an allocation of their own; the id
        // is copied as a call begins, since the call may remove the entry.
        const QString* key = &it->first;
        entry.urlDropped = widget->connectUrlDropped([this, key](const QString& text) {
            const QString id = *key;
            runGuarded("drop", [&] { onDataChangeRequest(id, text); });
        });
        entry.removeRequested = widget->connectRemoveToolTipRequested([this, key] {
            const QString id = *key;
            runGuarded("removal", [&] { resetToolTipDataForWidget(id); });
        });
        entry.resetLocalRequested = widget->connectResetLocalToolTipRequested([this, key] {
            const QString id = *key;
            runGuarded("reset", [&] { resetLocalToolTipDataForWidget(id); });
        });
    }
    // New controllers have no configuration or record until this call. If no configuration is set
    // yet, it returns at once and setToolTipConfig does the work later.
    initControllers();
}

void AdvancedToolTipManager::removeWidgets(const std::vector<IAdvancedToolTipWidget*>& widgets)
{
    for (IAdvancedToolTipWidget* widget : widgets) {
        if (!widget)
            continue;
        // Erasing the entry ends its signal connections. The committed and pending tables are left
        // alone, so a control added later under the same id finds its committed record again.
        m_controllers.erase(widget->widgetId());
        widget->setHasAdvancedToolTip(false);
    }
}

// folder: where the data file outside edit mode lies, when it and the file exist.
std::optional<AdvancedToolTipData>
AdvancedToolTipManager::resolvedForNonEdit(AdvancedToolTipData record,
                                           const std::shared_ptr<FileSystem::IPath>& folder) const
{
    const auto factory = pathFactory();
    if (!record.previewFile || !factory || !folder)
        return record;
    // The stored folder is ignored and just the file name is used, so an archive works wherever it
    // lies: D:/old/pump.jpg becomes pump.jpg beside the data file. The record came in by value, so
    // m_committed keeps the stored path.
    const auto preview = factory->createPath(*record.previewFile, 0, {});
    if (preview)
        record.previewFile = folder->child(preview->name())->toString();
    return record;
}

void AdvancedToolTipManager::initControllers()
{
    // Called from several places in whatever order the host sets things up; the work is done by
    // the first call that finds both controls and a configuration.
    if (m_controllers.empty() || !m_config)
        return;
    // Looked up once for all controls: the same file and folder serve every record.
    std::shared_ptr<FileSystem::IPath> folder;
    if (!m_editMode) {
        const auto dataFile = detectNonEditFileBasedDataSource();
        if (dataFile && dataFile->exists()) {
            folder = dataFile->parent();
            if (folder && !folder->exists())
                folder.reset();
        }
    }
    // Both maps are ordered by id: one walk through the records serves all controllers.
    auto committed = m_committed.begin();
    for (auto& [id, entry] : m_controllers) {
        entry.controller->setToolTipConfig(*m_config);
        // The iterator does not step back, which relies on both maps sorting ids alike. With
        // records a, c, f and controls b, c: for b it moves from a to c and finds no match, and
        // for c it is already there.
        while (committed != m_committed.end() && committed->first < id)
            ++committed;
        // In edit mode the record goes out with its stored preview path, since that path points
        // into the user's tooltip folder; otherwise the preview is looked for beside the data
        // file.
        if (committed != m_committed.end() && committed->first == id && !committed->second.isEmpty())
            entry.controller->setToolTipData(m_editMode ? std::optional<AdvancedToolTipData>(committed->second)
                                                        : resolvedForNonEdit(committed->second, folder));
        entry.controller->setEditMode(m_editMode);
    }
}

void AdvancedToolTipManager::setToolTipConfig(std::shared_ptr<FileSystem::IPath> file)
{
    // A missing file still yields a configuration made of defaults, so this call is enough to let
    // initControllers run.
    setToolTipConfig(AdvancedToolTipConfig::read(file));
}

void AdvancedToolTipManager::setToolTipConfig(const AdvancedToolTipConfig& config)
{
    m_config = config;
    initControllers();
}

void AdvancedToolTipManager::setToolTipData(const AdvancedToolTipTable& table)
{
    // A caller may pass m_committed itself, in which case there is nothing to copy and only the
    // controllers are refreshed.
    if (&table != &m_committed)
        m_committed = table;
    initControllers();
}

// --- Records ---

std::optional<AdvancedToolTipData> AdvancedToolTipManager::toolTipDataForWidget(const QString& id)
{
    const auto pending = m_pending.find(id);
    // An empty pending record marks a removal. It must hide the committed record, so it gives no
    // tooltip instead of falling through to the lookup below.
    if (pending != m_pending.end())
        return pending->second.isEmpty() ? std::nullopt : std::optional<AdvancedToolTipData>(pending->second);
    const auto committed = m_committed.find(id);
    return committed == m_committed.end() ? std::nullopt : std::optional<AdvancedToolTipData>(committed->second);
}

void AdvancedToolTipManager::setToolTipDataForWidget(const QString& id, const AdvancedToolTipData& record)
{
    const auto pending = m_pending.find(id);
    if (pending != m_pending.end() && pending->second == record)
        return;
    const auto committed = m_committed.find(id);
    // Going back to the committed value is no change. With A committed, setting B stores B as
    // pending; setting A again drops that entry, and the table counts as unmodified once no other
    // entry is left.
    if (committed != m_committed.end() && committed->second == record) {
        resetLocalToolTipDataForWidget(id);
        return;
    }
    m_pending[id] = record;
    updateWidget(id);
    updateToolTipDataState();
}

void AdvancedToolTipManager::resetToolTipDataForWidget(const QString& id)
{
    const bool hasCommitted = m_committed.count(id) > 0;
    const auto pending = m_pending.find(id);
    if (!hasCommitted && pending == m_pending.end())
        return;
    // A committed record can only be removed by the source, so an empty record is kept as the mark
    // for the next commit. A record that was never committed is simply forgotten.
    if (hasCommitted)
        m_pending[id] = AdvancedToolTipData{};
    else
        m_pending.erase(pending);
    updateWidget(id);
    updateToolTipDataState();
}

void AdvancedToolTipManager::resetLocalToolTipDataForWidget(const QString& id)
{
    const auto pending = m_pending.find(id);
    if (pending == m_pending.end())
        return;
    // id is used again after this erase, so callers must not pass a reference to the key inside
    // m_pending. The control then shows its committed record, or none.
    m_pending.erase(pending);
    updateWidget(id);
    updateToolTipDataState();
}

void AdvancedToolTipManager::updateWidget(const QString& id)
{
    const auto entry = m_controllers.find(id);
    // A record may belong to a control that is not there at the moment; its change is kept and
    // there is just nothing to refresh.
    if (entry != m_controllers.end())
        entry->second.controller->setToolTipData(toolTipDataForWidget(id));
}

void AdvancedToolTipManager::updateToolTipDataState()
{
    // m_modified remembers the state last announced, so the signal goes out when the table changes
    // between empty and filled, and not on every edit: a second changed control stays silent.
    const bool modified = !m_pending.empty();
    if (modified == m_modified)
        return;
    m_modified = modified;
    m_dataStateChanged.emit(modified);
}

void AdvancedToolTipManager::onDataChangeRequest(const QString& id, const QString& text)
{
    // Starts from the record now in force, pending changes included, so a dropped preview keeps
    // the control's video or link.
    AdvancedToolTipData record = toolTipDataForWidget(id).value_or(AdvancedToolTipData{});
    // Tested before the http case, so a web address ending in mp4 is stored as a video and not as
    // a link.
    if (text.endsWith(QLatin1String("mp4"))) {
        if (record.localVideoFile == text)
            return;
        record.localVideoFile = text;
        // A control has either a video or a link, so setting one clears the other; the preview
        // belongs to both and stays.
        record.webLink.reset();
    } else if (text.startsWith(QLatin1String("http"))) {
        if (record.webLink == text)
            return;
        record.webLink = text;
        record.localVideoFile.reset();
    } else if (text.endsWith(QLatin1String("jpg"), Qt::CaseInsensitive) && QUrl(text).isLocalFile()) {
        const auto factory = pathFactory();
        if (!factory || !m_userToolTipFolder)
            JXV_THROW(BaseException, "Advanced tooltip preview cannot be copied: no path factory");
        // Through the URL's own decoding, never by cutting the scheme off.
        const auto source = factory->createPath(QUrl(text).toLocalFile(), 0, {});
        // The user has already seen the message box by then, so the drop ends here with the record
        // unchanged.
        if (!source || messageOnInvalidFileName(source->name()))
            return;
        const auto copy = m_userToolTipFolder->child(source->name());
        if (!source->isFile() || !source->copy(copy, true))
            JXV_THROW(BaseException, "Advanced tooltip preview '" + source->toString().toStdString()
                                         + "' could not be copied");
        const QString copied = copy->toString();
        if (record.previewFile == copied)
            return;
        // The record names the copy in the user's tooltip folder, spelled as child gives it.
        // Archive creation compares previews by this exact text.
        record.previewFile = copied;
    } else {
        // When the request comes from a drop, runGuarded catches this and logs it.
        JXV_THROW(BaseException, "Invalid advanced tooltip url change request.");
    }
    setToolTipDataForWidget(id, record);
}

bool AdvancedToolTipManager::messageOnInvalidFileName(QString name) const
{
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9._\\-\\s]+$"));
    // True means invalid and already reported. The pattern needs at least one character, so an
    // empty name fails; the two dot names would pass it and are excluded by themselves. "pump
    // 1.jpg" is accepted, "Prüfung.jpg" is not.
    if (allowed.match(name).hasMatch() && name != QLatin1String(".") && name != QLatin1String(".."))
        return false;
    // The name goes in as a value and as plain text: it never becomes a placeholder or markup.
    const QString text = QStringLiteral("%1 %2%3").arg(
        translate(QT_TRANSLATE_NOOP("AdvancedToolTipManager", "Invalid characters in file name '")), name,
        translate(QT_TRANSLATE_NOOP("AdvancedToolTipManager",
                                    "' detected. Allowed characters are 0-9, a-z, A-Z, ., _, -, and white spaces. "
                                    "No Umlauts")));
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
    return true;
}

// --- Archives ---

std::shared_ptr<FileSystem::IPath> AdvancedToolTipManager::detectNonEditFileBasedDataSource() const
{
    std::shared_ptr<FileSystem::IPath> newest;
    QDateTime newestTime;
    const auto folder = userData();
    if (folder && folder->exists()) {
        for (const auto& entry : folder->entries(false)) {
            if (!isArchiveName(entry->name()))
                continue;
            // A half-written or foreign archive without data is never chosen.
            if (!entry->child(archiveDataFileName)->exists())
                continue;
            const QDateTime modified = QFileInfo(entry->toString()).lastModified();
            // The time of last change decides, not the number in the name: a v4 changed after v5
            // wins. On equal times the entry found first stays.
            if (!newest || modified > newestTime) {
                newest = entry;
                newestTime = modified;
            }
        }
    }
    // Any user archive with data goes before the pre-installed one, which is just the fallback.
    if (newest)
        return newest->child(archiveDataFileName);
    if (m_preInstalledArchive) {
        auto preInstalled = m_preInstalledArchive->child(archiveDataFileName);
        if (preInstalled->exists())
            return preInstalled;
    }
    return nullptr;
}

void AdvancedToolTipManager::switchTooltipSourceBetweenRegularAndTemp(bool)
{
    if (!m_editMode) {
        // A new source object is made each time, so setDataSource does not take it for the current
        // one and the records are loaded again.
        setDataSource(readableSource(detectNonEditFileBasedDataSource()));
        m_updateWidgetsRequested.emit();
        return;
    }
    if (!m_userToolTipFolder)
        JXV_THROW(BaseException, "No folder for the advanced tooltips' edit mode");
    if (!m_userToolTipFolder->exists())
        m_userToolTipFolder->createFolder();
    const auto temporary = m_userToolTipFolder->child(temporaryDataFileName);
    if (m_preInstalledArchive && m_preInstalledArchive->exists()) {
        const FolderVersion folderVersion = readVersion(*m_userToolTipFolder);
        // A missing version stays -1 and an unreadable one counts as 0. A pre-installed version 0
        // is therefore copied into a folder without a version file, but does not replace one whose
        // version cannot be read.
        const int current = folderVersion.ok || folderVersion.value == -1 ? folderVersion.value : 0;
        const FolderVersion preInstalled = readVersion(*m_preInstalledArchive);
        if (!preInstalled.ok || preInstalled.value < 0)
            JXV_THROW(BaseException, "Version extraction from pre-installed AdvancedToolTips.jxvres failed!");
        if (preInstalled.value > current) {
            // A newer pre-installed version replaces the whole folder, local data and previews
            // included: 7 over 5 does, 5 over 5 leaves everything as it is.
            recursiveDeleteDirectory(m_userToolTipFolder);
            m_userToolTipFolder->createFolder();
            m_preInstalledArchive->copyFolderTo(m_userToolTipFolder, false);
            QJsonObject root = FileBasedAdvancedToolTipDataSource::rootOfEncipheredFile(
                m_userToolTipFolder->child(archiveDataFileName), temporary->toString());
            const auto factory = pathFactory();
            // The copied records still carry the paths they had in the archive; they are pointed
            // at the copied pictures in this folder before the plain file is written.
            if (factory)
                rewritePreviewPaths(root, *factory, [this](const QString& name) {
                    return m_userToolTipFolder->child(name)->toString();
                });
            if (const auto written = temporary->writeChecked(QJsonDocument(root).toJson(QJsonDocument::Indented)); !written)
                JXV_THROW(BaseException, "The advanced tooltip data file '" + temporary->toString().toStdString()
                                             + "' could not be written: " + written.cause().toStdString());
        }
    }
    // An empty object rather than no text: an empty file is not a data file the source can read.
    if (!temporary->exists())
        temporary->write(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Indented));
    // Built directly and not through readableSource, so in edit mode an unreadable data file
    // raises an exception for the caller instead of showing up as an empty table that could be
    // edited.
    setDataSource(std::make_shared<FileBasedAdvancedToolTipDataSource>(temporary));
    m_updateWidgetsRequested.emit();
}

std::vector<QString> AdvancedToolTipManager::allTempDirPreviewFileStrings()
{
    std::vector<QString> previews;
    if (!m_userToolTipFolder)
        return previews;
    const QJsonObject root =
        rootNodeOfJsonFile(m_userToolTipFolder->child(temporaryDataFileName), Version(QStringLiteral("1.0")));
    // The paths are returned exactly as stored, because the caller compares them as text.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.value().isObject() && it.value().toObject().contains(previewMember))
            previews.push_back(it.value().toObject().value(previewMember).toString());
    return previews;
}

void AdvancedToolTipManager::createAdvancedToolTipArchive()
{
    if (!m_userToolTipFolder || !m_userToolTipFolder->exists())
        JXV_THROW(BaseException, "The directory AppData\\Roaming\\Velmora\\AdvancedToolTips does not exist.");
    const auto factory = pathFactory();
    const auto target = userData();
    if (!factory || !target)
        JXV_THROW(BaseException, "No user data folder for the advanced tooltip archive");

    int version = 0;
    const FolderVersion read = readVersion(*m_userToolTipFolder);
    // Skipped only for a missing file, which leaves version 0. A stored 4 gives 5, a negative
    // number gives 0, and a file without a usable number stops the archive.
    if (read.value != -1 || read.ok) {
        if (!read.ok)
            JXV_THROW(BaseException,
                      "Extracting the current version from AppData\\Roaming\\Velmora\\AdvancedToolTips\\version failed");
        version = read.value < 0 ? 0 : read.value + 1;
    }

    // Every preview name is checked before anything is written.
    std::vector<std::shared_ptr<FileSystem::IPath>> previews;
    for (const auto& entry : m_userToolTipFolder->entries(false))
        if (entry->name().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            previews.push_back(entry);
    for (const auto& preview : previews)
        if (messageOnInvalidFileName(preview->name()))
            JXV_THROW(BaseException, "Advanced tooltip archive not written: invalid preview file name '"
                                         + preview->name().toStdString() + "'");
    const std::vector<QString> referenced = allTempDirPreviewFileStrings();

    // The time uses hyphens because Windows allows no colon in a file name; it also keeps apart
    // archives that carry the same number.
    const QString name = QStringLiteral("AdvancedToolTips.v%1.%2.jxvres")
                             .arg(version)
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    const auto archive = target->child(name);
    // Built under a name the archive search never takes, renamed when complete.
    const auto building = target->child(QStringLiteral(".") + name + QStringLiteral(".part"));
    // Throws after deleting the unfinished folder, so the code after each call runs only on
    // success.
    const auto fail = [&](const std::string& message) {
        building->remove();
        JXV_THROW(BaseException, "Advanced tooltip archive '" + name.toStdString() + "' not written: " + message);
    };
    building->remove();
    if (!building->createFolder())
        fail("its folder could not be made");

    const auto versionFile = m_userToolTipFolder->child(versionFileName);
    // Written to the user's folder first and then copied, so the next commit counts on from this
    // number.
    if (!versionFile->write(QByteArray::number(version)) || !versionFile->copy(building->child(versionFileName), false))
        fail("the version could not be written");
    for (const auto& preview : previews) {
        // A picture that no record names any more is deleted from the user's folder and not
        // packed. With pump.jpg and valve.jpg present and only pump.jpg referenced, valve.jpg
        // goes.
        if (std::find(referenced.begin(), referenced.end(), preview->toString()) != referenced.end()) {
            if (!preview->copy(building->child(preview->name()), false))
                fail("the preview '" + preview->name().toStdString() + "' could not be copied");
        } else {
            preview->remove();
        }
    }

    const auto temporary = m_userToolTipFolder->child(temporaryDataFileName);
    // The size is checked before reading so that an oversized file is not loaded; it and an
    // unreadable one reach the parser as an empty text and not as a null pointer.
    const auto bytes = temporary->size() > MAX_JSON_DOCUMENT_BYTES ? nullptr : temporary->readAll();
    Version syntax;
    QJsonObject root = rootNodeOfJsonBlob(bytes ? bytes : std::make_shared<QByteArray>(), temporary->toString(),
                                          Version(QStringLiteral("1.0")), syntax);
    // Changes just the copy in memory; the temporary file keeps its paths into the user's folder,
    // which edit mode needs. Readers of the archive use the file name alone.
    rewritePreviewPaths(root, *factory, [this](const QString& fileName) {
        return m_preInstalledArchive ? m_preInstalledArchive->child(fileName)->toString() : fileName;
    });
    const auto enciphered = m_userToolTipFolder->child(archiveDataFileName);
    if (!enciphered->write(FileBasedAdvancedToolTipDataSource::encipher(QJsonDocument(root).toJson(QJsonDocument::Indented)))
        || !enciphered->copy(building->child(archiveDataFileName), false))
        fail("the data could not be written");
    // The last step, because the new name is what makes the archive visible to
    // detectNonEditFileBasedDataSource; until then the search still finds the previous one.
    if (!building->move(archive, false))
        fail("it could not be renamed");
}

void AdvancedToolTipManager::recursiveDeleteDirectory(std::shared_ptr<FileSystem::IPath> path)
{
    if (!path)
        return;
    const QFileInfo info(path->toString());
    // exists follows links and is false for one whose target is gone, so links are asked about
    // separately to have such a link deleted too.
    if (!info.exists() && !info.isSymLink())
        return;
    const auto base = userData();
    if (!base)
        return;
    // Compared by real location, the path's own last part unresolved, so a link is judged by where
    // it lies and never by where it points.
    const QString root = QFileInfo(base->toString()).canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; without both real locations
    // nothing can be compared, so nothing is deleted.
    if (root.isEmpty() || parent.isEmpty())
        return;
    const QString location = parent + QLatin1Char('/') + info.fileName();
    // The added slash matters: with the root /u/data, /u/data/tips passes, while /u/data2/tips and
    // /u/data itself do not. The dot names are refused because the last part is not resolved and
    // would lead out of the folder.
    if (!location.startsWith(root + QLatin1Char('/')) || info.fileName() == QLatin1String("..")
        || info.fileName() == QLatin1String("."))
        return;
    // Only the link is removed; going on would delete the contents of the folder it points to.
    if (info.isSymLink()) {
        QFile::remove(location);
        return;
    }
    // The contents go first, so the folder is empty when it is removed. Each entry passes the same
    // location check again.
    if (info.isDir())
        for (const auto& entry : path->entries(false))
            recursiveDeleteDirectory(entry);
    path->remove();
}

} // namespace JXV
