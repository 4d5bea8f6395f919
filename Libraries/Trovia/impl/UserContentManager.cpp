/*
 * Keeps contents in named groups and writes the groups to JSON files as they change. Contents live
 * in a persistent manager, or as temporary copies in a fallback manager; adding a temporary one to
 * a user group makes it persistent, and removing a persistent one from its last user group makes
 * it temporary. Edits set a changed flag per file, and ensurePersistence writes flagged group
 * files unless a persistence blocker is alive, in which case the last blocker's release writes
 * them. Outside changes to the files arrive through a watch and are read in with retries. A sanity
 * check at the start gathers stray contents in a recovery group.
 */
#include <Trovia/UserContentManager.h>

#include <Trovia/UserContentMigrationEvents.h>

#include <Hostwork/IDorvaneApplication.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>
#include <Core/Signals/SignalBlocker.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace JXV::content::al {

namespace {

constexpr const char* nonEditableGroup = "Trying to access non-editable group";
constexpr const char* groupFailure = "Creation or modification of group failed";
// Tag looked for on a content's data path; isExternal treats a content without it as an outside
// file.
constexpr const char* internalTag = "INTERNAL";
// Metadata key under which a temporary content remembers the path it came from. contentProcedure
// removes it once the content has become persistent.
constexpr const char* originalPathKey = "originalPath";
// Content type for which the recently-used clean-up also asks whether the data file still exists.
constexpr const char* worksheetType = "ZADOZUDEV_CONTENT_TYPE";

void info(int line, const char* function, const QString& text)
{
    Logger::info() << throwSitePrefix(__FILE__, std::to_string(line), function) << text;
}

// Logs the failure, then throws it with the caller's position. The position comes in as arguments
// because __LINE__ and __func__ used in here would name this helper; THROW_GROUP_EXCEPTION fills
// them in at the place of use.
[[noreturn]] void throwGroupException(const char* file, int line, const char* function, const QString& name,
                                      const std::string& id)
{
    ContentGroupException error(groupFailure, name, id);
    Logger::warning() << throwSitePrefix(file, std::to_string(line), function) << "Exception thrown! " << error.what();
    error.setSourceLocation(file, std::to_string(line), function);
    throw error;
}

#define THROW_GROUP_EXCEPTION(name, id) throwGroupException(__FILE__, __LINE__, __func__, (name), (id))

// A content without a data path counts as external too, since there is no tag to show otherwise.
bool isExternal(const IContent& content)
{
    const auto data = content.dataPath();
    return !data || !data->hasTag(QString::fromLatin1(internalTag));
}

// Matches by object first and by path second, so a reference whose content is not loaded can still
// count as holding it. The content's path() is compared, not its dataPath().
bool refHolds(const IContentRef& ref, const IContent& content)
{
    if (ref.content().get() == &content)
        return true;
    const auto refPath = ref.path();
    const auto path = content.path();
    return refPath && path && refPath->matches(*path);
}

// Used to tell the manager's own write from someone else's. A file that cannot be opened gives an
// empty array, not an error.
QByteArray fileHash(const FileSystem::IPath& file)
{
    QFile in(file.absolutePath());
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&in);
    return hash.result();
}

// Pads to three digits and grows beyond them: 7 gives "Recovered007", 1000 gives "Recovered1000".
QString recoveredName(int n)
{
    return QStringLiteral("Recovered") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

// ---- blocker ---------------------------------------------------------------------------------

UserContentManager::PersistenceBlocker::PersistenceBlocker(const std::shared_ptr<UserContentManager>& manager)
    : m_manager(manager)
{
    // Registers with the manager first, then takes a blocker from the persistent and the fallback
    // manager, so that one object holds them back together.
    manager->persistenceBlockerAdded();
    if (const auto persistent = manager->persistentManager())
        m_persistentBlocker = persistent->getPersistenceBlocker();
    if (const auto fallback = manager->fallbackManager())
        m_fallbackBlocker = fallback->getPersistenceBlocker();
}

UserContentManager::PersistenceBlocker::~PersistenceBlocker()
{
    // A destructor must not throw, so an error from the writing that free() can set off ends here.
    // The nested blockers go afterwards, in the reverse order of taking them.
    try {
        free();
    } catch (...) {
    }
    m_fallbackBlocker.reset();
    m_persistentBlocker.reset();
}

// Works once per blocker: m_manager is cleared before the manager is told, so a second call, or
// the destructor after an explicit free(), finds nothing to lock and the count is not lowered
// twice.
void UserContentManager::PersistenceBlocker::free()
{
    const auto manager = m_manager.lock();
    if (!manager)
        return;
    m_manager.reset();
    manager->persistenceBlockerRemoved();
}

// ---- construction ----------------------------------------------------------------------------

UserContentManager::UserContentManager(
    std::shared_ptr<IContentSourceManager> persistentManager, std::shared_ptr<IContentSourceManager> fallbackManager,
    std::shared_ptr<FileSystem::IPathFactory> pathFactory, std::shared_ptr<ITimerFactory> timerFactory,
    std::shared_ptr<IContentRefFactory> refFactory, std::shared_ptr<FileSystem::IPath> rootPath,
    std::shared_ptr<IContentGroupFactory> groupFactory, std::shared_ptr<IContentGroupSourceSerializer> groupSerializer,
    std::shared_ptr<IContentGroupSource> userGroupSource, std::shared_ptr<IContentGroupSource> systemGroupsSource,
    std::shared_ptr<ISimpleContentSource> recentExternalSource,
    std::shared_ptr<IContentSourceSerializer> contentSourceSerializer, Hostwork::IDorvaneApplication* application,
    std::shared_ptr<IPrimaryInstanceChecker> checker)
    : m_persistent(std::move(persistentManager)),
      m_persistentImpl(std::dynamic_pointer_cast<ContentSourceManager>(m_persistent)), m_fallback(fallbackManager),
      m_pathFactory(pathFactory), m_checker(checker), m_groupFactory(groupFactory), m_groupSerializer(groupSerializer),
      m_refFactory(refFactory), m_userGroups(std::move(userGroupSource)),
      m_systemGroups(std::move(systemGroupsSource)), m_recentExternal(recentExternalSource),
      m_contentSourceSerializer(contentSourceSerializer)
{
    // Tested before the pointers are used below. The persistent manager has to be a
    // ContentSourceManager, since the cast above leaves null for any other class. The path and
    // reference factories are not demanded here; the methods that need them test them.
    if (!m_persistentImpl || !m_userGroups || !m_systemGroups || !rootPath || !timerFactory || !groupFactory)
        JXV_THROW(BaseException, "The user content manager lacks a content manager, a group source, its folder, "
                                 "the timers or the group factory");

    m_userFile.file = rootPath->child(QStringLiteral("GroupSource.json"));
    // A change in the contents of a watched source makes the path index stale. It is only marked
    // here and rebuilt by the next resolve() that needs it, so a burst of changes costs one
    // rebuild.
    const auto invalidate = [this] { m_pathIndexValid = false; };
    m_sourceWatches.emplace_back(m_persistentImpl->source()->contentsChangedSignal()->connect(invalidate));
    if (const auto fallback = std::dynamic_pointer_cast<ContentSourceManager>(fallbackManager))
        m_sourceWatches.emplace_back(fallback->source()->contentsChangedSignal()->connect(invalidate));
    if (const auto recent = std::dynamic_pointer_cast<AbstractContentSource>(recentExternalSource))
        m_sourceWatches.emplace_back(recent->contentsChangedSignal()->connect(invalidate));
    m_systemFile.file = rootPath->child(QStringLiteral("SystemGroupsSource.json"));

    // The persistent contents' events, earlier ones first, then each new one as it comes.
    auto& persistentEvents = m_persistentImpl->eventHistory();
    m_eventForwarding = persistentEvents.eventAddedSignal().connect(
        [this](const EventHistory::EventPtr& event) { m_eventHistory->addEvent(event); });
    for (const auto& event : persistentEvents.events())
        m_eventHistory->addEvent(event);

    auto recentlyUsed = m_systemGroups->groupByID(RECENTLY_USED_GROUP_ID);
    if (!recentlyUsed) {
        recentlyUsed = groupFactory->createGroup(std::string(RECENTLY_USED_GROUP_ID));
        recentlyUsed->setName(QString::fromLatin1(RECENTLY_USED_GROUP_NAME));
        m_systemGroups->addGroups({recentlyUsed});
        // Marked too, so a failed write is tried again at the next change.
        m_systemGroupsChanged = true;
        storeSystemGroupsSource();
    }
    // Has to be set before the sanity check below, whose clean-up returns at once without this
    // group.
    m_recentlyUsed = recentlyUsed;

    m_userFile.timer = timerFactory->createTimer(true);
    // The file is written before its watch starts, so the watch has a file to look at and this
    // first write is not taken for an outside change.
    if (!m_userFile.file->exists())
        storeGroupSource();
    startWatching(m_userFile, true);
    m_systemFile.timer = timerFactory->createTimer(true);
    if (!m_systemFile.file->exists())
        storeSystemGroupsSource();
    startWatching(m_systemFile, false);

    // The check creates references for stray contents, so it waits until the factory is ready. Run
    // from here, it runs inside the constructor and takes no blocker; run from the callback, it
    // takes one.
    if (!refFactory || refFactory->isReady())
        sourcesSanityCheck(false);
    else
        m_readiness = refFactory->connectReady([this] { sourcesSanityCheck(true); });

    if (application)
        m_preClose = application->connectPreCloseApplication([this] {
            // An error in the clean-up is logged and goes no further, so it does not reach the
            // application while it is closing.
            try {
                cleanUpObsoleteContent();
            } catch (const std::exception& error) {
                JXV_WARN(std::string("Clean-up at close failed: ") + error.what());
            }
        });
}

UserContentManager::~UserContentManager()
{
    // A timer may outlive the manager in its factory: no retry may reach it afterwards.
    for (auto* file : {&m_userFile, &m_systemFile})
        if (file->timer) {
            file->timer->stop();
            file->timer->setCallback({});
        }
    // Blockers know the manager weakly, so one can outlive it, and its late free() then does
    // nothing. What it held back is therefore written here. The count goes to zero first, because
    // writePending skips the system groups while it is above zero.
    if (m_blockCount > 0) {
        Logger::warning() << throwSitePrefix(__FILE__, std::to_string(__LINE__), "~UserContentManager")
                          << "Invalid block-count on destruction: forcing persistence check";
        m_blockCount = 0;
        writePending();
    }
}

void UserContentManager::startWatching(GroupFile& file, bool user)
{
    file.watch = file.file->watch([this, user] { groupFileChanged(user); });
    // A write made before the watch began gives no notice to wait for.
    file.selfWritten = false;
}

// ---- small helpers ---------------------------------------------------------------------------

bool UserContentManager::anotherInstanceRuns() const
{
    // No checker, or one that is gone, counts as no other instance.
    const auto checker = m_checker.lock();
    return checker && !checker->isPrimaryInstance();
}

std::shared_ptr<ContentSourceManager> UserContentManager::persistentManager() const { return m_persistentImpl; }

// Null when the fallback manager is gone or is not a ContentSourceManager, so callers have to test
// the result.
std::shared_ptr<ContentSourceManager> UserContentManager::fallbackManager() const
{
    return std::dynamic_pointer_cast<ContentSourceManager>(m_fallback.lock());
}

// Unlike fallbackManager() this throws instead of returning null, so callers use the result
// untested.
std::shared_ptr<IContentGroupFactory> UserContentManager::groupFactory() const
{
    auto factory = m_groupFactory.lock();
    if (!factory)
        JXV_THROW(BaseException, "The content group factory is gone");
    return factory;
}

// Compares addresses, so another object for the same file does not count as temporary. The list is
// walked on each call; contentProcedure builds a set instead because it asks about many contents.
bool UserContentManager::isTemporary(const IContent& content) const
{
    const auto fallback = fallbackManager();
    if (!fallback)
        return false;
    const auto& held = fallback->source()->contents();
    return std::any_of(held.begin(), held.end(), [&content](const auto& own) { return own.get() == &content; });
}

// True for contents the persistent manager holds, again by address.
bool UserContentManager::isUserContent(const IContent& content) const
{
    const auto& held = m_persistentImpl->source()->contents();
    return std::any_of(held.begin(), held.end(), [&content](const auto& own) { return own.get() == &content; });
}

// Files a content under its path and its data path, so a reference to either finds it. A file
// known both as a temporary and as a persistent content resolves to the persistent one, because
// the later insert replaces the earlier.
void UserContentManager::rebuildPathIndex() const
{
    m_pathIndex.clear();
    std::vector<const AbstractContentSource*> sources;
    // Added last wins: the persistent contents go before the others.
    if (const auto recent = std::dynamic_pointer_cast<AbstractContentSource>(m_recentExternal.lock()))
        sources.push_back(recent.get());
    const auto fallback = fallbackManager();
    if (fallback)
        sources.push_back(fallback->source().get());
    sources.push_back(m_persistentImpl->source().get());
    for (const auto* source : sources)
        for (const auto& content : source->contents())
            for (const auto& path : {content->path(), content->dataPath()})
                if (path)
                    m_pathIndex.insert(path->toString(), content);
    m_pathIndexValid = true;
}

// Takes the reference's own content if it has one, else asks the path index. Null means that the
// reference has no path or that no content is known there; insertContents and removeContents keep
// such references in the group.
std::shared_ptr<IContent> UserContentManager::resolve(const IContentRef& ref) const
{
    if (auto content = ref.content())
        return content;
    const auto path = ref.path();
    if (!path)
        return nullptr;
    if (!m_pathIndexValid)
        rebuildPathIndex();
    auto found = m_pathIndex.value(path->toString()).lock();
    // An index entry can be older than its content's present path. If a content filed under
    // "a.png" has moved to "b.png", the look-up of "a.png" finds it, matchesPath refuses it, and
    // the fresh index answers instead. One rebuild is enough, as it reads the current paths.
    if (found && !found->matchesPath(*path)) {
        rebuildPathIndex();
        found = m_pathIndex.value(path->toString()).lock();
    }
    return found;
}

// References that resolve to nothing are left out, so the list can be shorter than contentRefs()
// and its positions need not agree with theirs.
ContentList UserContentManager::groupContents(const IContentGroup& group) const
{
    ContentList contents;
    for (const auto& ref : group.contentRefs())
        if (ref)
            if (auto content = resolve(*ref))
                contents.push_back(std::move(content));
    return contents;
}

// User groups come first, then system groups. The break lists a group once even if two of its
// references match, which the recently-used clean-up relies on when it compares the size with 1.
ContentGroupList UserContentManager::groupsHolding(const IContent& content) const
{
    ContentGroupList holding;
    for (const auto* source : {m_userGroups.get(), m_systemGroups.get()})
        for (const auto& group : source->groups())
            for (const auto& ref : group->contentRefs())
                if (ref && refHolds(*ref, content)) {
                    holding.push_back(group);
                    break;
                }
    return holding;
}

// Unlike groupByID this also hands out the "Recently Used" group, as references have to be swapped
// there too. systemFirst decides which source wins if both know the id.
std::shared_ptr<IContentGroup> UserContentManager::findAnyGroup(const std::string& id, bool systemFirst) const
{
    const auto* first = systemFirst ? m_systemGroups.get() : m_userGroups.get();
    const auto* second = systemFirst ? m_userGroups.get() : m_systemGroups.get();
    auto group = first->groupByID(id);
    return group ? group : second->groupByID(id);
}

// The position is counted in the list that is left once the placed contents have been taken out.
// With [A, B, C, D], placing A at 2 first leaves [B, C, D] and then gives [B, C, A, D]. References
// that cannot be resolved are kept in their order, and null contents are skipped.
void UserContentManager::insertContents(IContentGroup& group, const ContentList& contents, int position)
{
    const auto refFactory = m_refFactory.lock();
    if (!refFactory)
        JXV_THROW(BaseException, "The content reference factory is gone");
    // A content is in a group once: one placed again moves to the new position.
    std::unordered_set<const IContent*> placing;
    for (const auto& content : contents)
        if (content)
            placing.insert(content.get());
    ContentRefList refs;
    for (const auto& ref : group.contentRefs()) {
        const auto held = ref ? resolve(*ref) : nullptr;
        if (!held || !placing.count(held.get()))
            refs.push_back(ref);
    }
    ContentRefList added;
    // A content given twice is placed once, where it first appears in the list.
    std::unordered_set<const IContent*> seen;
    for (const auto& content : contents)
        if (content && seen.insert(content.get()).second)
            if (auto ref = refFactory->createContentRef(content))
                added.push_back(std::move(ref));
    // A negative or too large position means the end: with three references left, -1 and 4 append,
    // and so does 3 as begin() + 3. The sign is tested before the cast, which would turn -1 into a
    // huge number.
    const auto at = position < 0 || static_cast<std::size_t>(position) > refs.size()
                        ? refs.end()
                        : refs.begin() + position;
    refs.insert(at, added.begin(), added.end());
    group.setContentRefs(std::move(refs));
}

// Compares resolved contents by address, so an unresolved reference is not dropped. The new list
// is set only if something left it; a call that matches nothing leaves the group untouched.
void UserContentManager::removeContents(IContentGroup& group, const ContentList& contents)
{
    std::unordered_set<const IContent*> removing;
    for (const auto& content : contents)
        if (content)
            removing.insert(content.get());
    ContentRefList refs;
    bool changed = false;
    for (const auto& ref : group.contentRefs()) {
        const auto held = ref ? resolve(*ref) : nullptr;
        if (held && removing.count(held.get()))
            changed = true;
        else
            refs.push_back(ref);
    }
    if (changed)
        group.setContentRefs(std::move(refs));
}

// Exchanges the reference in place, which keeps the content's position in the group. Matching is
// by refHolds, so a reference that knows its content by path alone is swapped too.
void UserContentManager::replaceContent(IContentGroup& group, const IContent& old,
                                        const std::shared_ptr<IContent>& replacement)
{
    const auto refFactory = m_refFactory.lock();
    if (!refFactory)
        JXV_THROW(BaseException, "The content reference factory is gone");
    ContentRefList refs = group.contentRefs();
    bool changed = false;
    for (auto& ref : refs)
        if (ref && refHolds(*ref, old)) {
            ref = refFactory->createContentRef(replacement);
            changed = true;
        }
    if (changed)
        group.setContentRefs(std::move(refs));
}

// ---- groups ----------------------------------------------------------------------------------

std::shared_ptr<IContentGroup> UserContentManager::groupByName(const QString& name)
{
    // The system's group is refused here by name and in groupByID by id, so callers do not get it
    // for editing through either method.
    if (name == QLatin1String(RECENTLY_USED_GROUP_NAME))
        JXV_THROW(BaseException, nonEditableGroup);
    if (auto group = m_userGroups->groupByName(name))
        return group;
    // The new group is marked as changed but not written here; a later ensurePersistence() or
    // blocker release does that.
    auto group = groupFactory()->createGroup(std::nullopt);
    group->setName(name);
    m_userGroups->addGroups({group});
    m_userGroupsChanged = true;
    return group;
}

std::shared_ptr<IContentGroup> UserContentManager::groupByID(const std::string& id) const
{
    // An unknown id gives null, but this id throws.
    if (id == RECENTLY_USED_GROUP_ID)
        JXV_THROW(BaseException, nonEditableGroup);
    return m_userGroups->groupByID(id);
}

// The form of groupByID for methods that cannot go on without the group: it throws instead of
// returning null.
std::shared_ptr<IContentGroup> UserContentManager::userGroupByID(const std::string& id) const
{
    auto group = groupByID(id);
    if (!group)
        THROW_GROUP_EXCEPTION(QString(), id);
    return group;
}

// Ties a group's change signal to the flag of the file the group is stored in. The tie lasts as
// long as the returned scoped connection, so callers keep it in a local variable around the edit;
// dropped at once, it would hear nothing. A null group gives an empty connection.
nod::scoped_connection UserContentManager::getGroupChangedConnection(const IContentGroup* group)
{
    if (!group)
        return {};
    const bool system = group->id() == RECENTLY_USED_GROUP_ID;
    // The signal is the group's own; connecting changes nothing else of it.
    auto* editable = const_cast<IContentGroup*>(group);
    return editable->connectChanged([this, system] {
        if (system)
            m_systemGroupsChanged = true;
        else
            m_userGroupsChanged = true;
    });
}

IContentGroup* UserContentManager::addGroup(const QString& name, std::optional<std::string> id)
{
    // A name already taken by a user group throws before a new group is made.
    if (m_userGroups->groupByName(name))
        THROW_GROUP_EXCEPTION(name, std::string());
    auto group = groupFactory()->createGroup(id);
    group->setName(name);
    addGroups({group});
    // The caller gets a bare pointer, which relies on the user group source keeping the group.
    return group.get();
}

void UserContentManager::addGroups(const ContentGroupList& groups)
{
    m_userGroups->addGroups(groups);
    // Set by hand, because getGroupChangedConnection hears changes within a group, not a group
    // joining the source.
    m_userGroupsChanged = true;
    ensurePersistence();
}

void UserContentManager::removeGroup(const IContentGroup* group)
{
    if (!group)
        return;
    // Checked before any content moves: a refused removal changes nothing.
    const auto found = groupByID(group->id());
    // The pointer has to be the very object the source holds. One kept from before a reload of the
    // file is refused even if its id still exists.
    if (!found || found.get() != group)
        THROW_GROUP_EXCEPTION(group->name(), group->id());
    auto blocker = getPersistenceBlocker();
    // Has to come before removeGroups: the contents are found through the group's references and
    // chosen by how many user groups, this one included, hold them. Those held by this user group
    // alone become temporary instead of staying persistent without a user group.
    movePersistentContentToTmpContent(singleGroupUserContent(group));
    m_userGroups->removeGroups({found});
    m_userGroupsChanged = true;
    // Releasing the last blocker writes the result. ensurePersistence() then finds the flags
    // cleared, or tries again if that write failed.
    blocker->free();
    ensurePersistence();
}

void UserContentManager::setGroupName(const IContentGroup* group, const QString& name)
{
    if (!group || group->name() == name)
        return;
    // Tested before anything changes: the name has to be free and the id has to belong to a user
    // group. A group given its present name has already returned above.
    if (m_userGroups->groupByName(name) || !m_userGroups->groupByID(group->id()))
        THROW_GROUP_EXCEPTION(name, group->id());
    const auto found = groupByID(group->id());
    {
        // The flag is raised through the signal, so a rename that reports no change causes no
        // write.
        nod::scoped_connection watch =
            found->connectNameChanged([this](const QString&) { m_userGroupsChanged = true; });
        found->setName(name);
    }
    ensurePersistence();
}

// ---- membership ------------------------------------------------------------------------------

UserContentManager::PathList UserContentManager::pathStringsToPaths(const QStringList& texts) const
{
    const auto factory = m_pathFactory.lock();
    if (!factory)
        JXV_THROW(BaseException, "The path factory is gone");
    PathList paths;
    paths.reserve(static_cast<std::size_t>(texts.size()));
    for (const auto& text : texts)
        paths.push_back(factory->createPath(text));
    return paths;
}

void UserContentManager::pathProcedure(const PathList& files, const std::shared_ptr<IContentGroup>& group,
                                       int position)
{
    // Held across import and placing, so the nested contentProcedure does not write the groups
    // itself; the free() below does it once.
    auto blocker = getPersistenceBlocker();
    const auto imported = m_persistentImpl->importFiles(files);
    ContentList placed;
    contentProcedure(imported.contents, group, placed, position);
    blocker->free();
    // Failures are reported last, after the good files have been placed and the blocker released.
    // If one of three files fails, the other two are in the group before the exception names the
    // third.
    if (imported.failures.empty())
        return;
    ContentCreationException::Failures failures;
    // A null file is reported with an empty name.
    for (const auto& [file, reason] : imported.failures)
        failures.emplace(file, std::make_shared<BaseException>("Could not import '" +
                                                                (file ? file->toString() : QString()).toStdString() +
                                                                "': " + reason.toStdString()));
    ContentCreationException error;
    error.setFailures(std::move(failures));
    Logger::warning() << throwSitePrefix(__FILE__, std::to_string(__LINE__), "addContentToGroup")
                      << "Exception thrown! " << error.what();
    throw error;
}

void UserContentManager::addContentToGroup(const QStringList& files, const QString& groupName, int position)
{
    addContentToGroup(pathStringsToPaths(files), groupName, position);
}

void UserContentManager::addContentToGroup(const PathList& files, const QString& groupName, int position)
{
    pathProcedure(files, groupByName(groupName), position);
}

void UserContentManager::addContentToGroup(const QStringList& files, const std::string& groupId, int position)
{
    addContentToGroup(pathStringsToPaths(files), groupId, position);
}

void UserContentManager::addContentToGroup(const PathList& files, const std::string& groupId, int position)
{
    // The group is looked up before pathProcedure starts, so an unknown id throws before a file is
    // imported.
    pathProcedure(files, userGroupByID(groupId), position);
}

std::shared_ptr<IContent> UserContentManager::addContentToGroup(std::shared_ptr<QByteArray> data, const QString& name,
                                                                 const std::string& groupId, int)
{
    // Looked up before the content is created, so that an unknown id leaves no content behind.
    const auto group = userGroupByID(groupId);
    auto blocker = getPersistenceBlocker();
    const auto made = m_persistentImpl->createContentFromData(data, QString(), nullptr);
    if (!made)
        JXV_THROW(BaseException, "The given bytes did not become a content");
    std::shared_ptr<IContent> content = made;
    // Renamed before placing, so the group's reference is made from the content under its final
    // name.
    m_persistentImpl->renameContent(content, name);
    ContentList placed;
    contentProcedure({content}, group, placed, -1);
    blocker->free();
    return content;
}

void UserContentManager::addContentToGroup(const ContentList& contents, const QString& groupName, ContentList& placed,
                                           std::shared_ptr<IContentGroup>& group, int position)
{
    // The out parameters tell the caller which group was used, as it may have been made just now,
    // and which contents went in, as persistent copies can stand in for the ones given.
    group = groupByName(groupName);
    contentProcedure(contents, group, placed, position);
}

void UserContentManager::addContentToGroup(const ContentList& contents, const QString& groupName, int position)
{
    ContentList placed;
    contentProcedure(contents, groupByName(groupName), placed, position);
}

void UserContentManager::addContentToGroup(const ContentList& contents, const std::string& groupId, int position)
{
    ContentList placed;
    contentProcedure(contents, userGroupByID(groupId), placed, position);
}

// The common path of the adding methods and of setContentUsed. A temporary content bound for a
// user group is replaced by a persistent copy, in this group and in others that held it; for
// "Recently Used" contents go in as they are. placed receives what was put in, so callers that go
// on working with the contents should use that list.
void UserContentManager::contentProcedure(const ContentList& contents, const std::shared_ptr<IContentGroup>& group,
                                          ContentList& placed, int position)
{
    auto blocker = getPersistenceBlocker();
    const auto fallback = fallbackManager();
    // Emptied before contents is read, so the two must not be the same list.
    placed.clear();
    const bool toRecentlyUsed = group->id() == RECENTLY_USED_GROUP_ID;
    // Stays empty without a fallback manager and for "Recently Used". Then no content reaches the
    // copying part below, which is why fallback is used there untested.
    std::unordered_set<const IContent*> temporary;
    if (fallback && !toRecentlyUsed)
        for (const auto& held : fallback->source()->contents())
            temporary.insert(held.get());
    for (const auto& content : contents) {
        if (!content)
            continue;
        if (toRecentlyUsed || !temporary.count(content.get())) {
            placed.push_back(content);
            continue;
        }
        const auto data = content->dataPath();
        std::shared_ptr<IContent> made = m_persistentImpl->createContentFromFile(
            data ? data->toString() : QString(), std::dynamic_pointer_cast<IBasicContent>(content));
        // A content that could not be copied is left out of the group but stays in the fallback
        // source, since the removal further down is skipped.
        if (!made) {
            JXV_WARN(QStringLiteral("A temporary content '%1' could not be kept").arg(content->getName()).toStdString());
            continue;
        }
        made->removeMetaData(QString::fromLatin1(originalPathKey));
        // References are swapped while the old content still exists, because refHolds needs its
        // address and path. The watch marks the file of whichever group changes, which can be the
        // system one.
        for (const auto& holding : groupsHolding(*content)) {
            const auto found = findAnyGroup(holding->id(), false);
            if (!found)
                continue;
            auto watch = getGroupChangedConnection(found.get());
            replaceContent(*found, *content, made);
        }
        placed.push_back(made);
        // Comes after the swap, so the groups found above no longer point to the temporary content
        // when it goes.
        fallback->removeContents({content});
    }
    {
        auto watch = getGroupChangedConnection(group.get());
        insertContents(*group, placed, position);
    }
    // Called from pathProcedure, with no further blockers, this lowers the count from 2 to 1 and
    // writes nothing. Called on its own it goes from 1 to 0 and writes.
    blocker->free();
    ensurePersistence();
}

void UserContentManager::setContent(const ContentList& contents, const IContentGroup* group)
{
    if (!group)
        return;
    const auto found = userGroupByID(group->id());
    {
        auto watch = getGroupChangedConnection(found.get());
        // Cleared first, so the group ends with the given contents in the given order and nothing
        // of its old list. They go in as they are, without the copying of contentProcedure.
        found->setContentRefs({});
        insertContents(*found, contents, -1);
    }
    ensurePersistence();
}

void UserContentManager::moveContent(const ContentList& contents, const IContentGroup* group, int position)
{
    if (!group)
        return;
    const auto found = userGroupByID(group->id());
    {
        auto watch = getGroupChangedConnection(found.get());
        // Only contents the group holds move.
        ContentList moving;
        // Contents the group lacks are ignored. The caller's order is kept: moving [C, A] to 1
        // within [A, B, C, D] leaves [B, D] first and gives [B, C, A, D].
        const auto held = groupContents(*found);
        for (const auto& content : contents)
            if (std::find(held.begin(), held.end(), content) != held.end())
                moving.push_back(content);
        insertContents(*found, moving, position);
    }
    ensurePersistence();
}

void UserContentManager::removeContentFromGroup(const ContentList& contents, const IContentGroup* group)
{
    if (!group)
        return;
    const auto found = userGroupByID(group->id());
    // Worked out before the removal, because it asks whether the group holds the contents. One
    // that a second user group also holds is not in this list and merely leaves the group; one
    // held here alone becomes temporary below.
    const auto leaving = singleGroupUserContent(contents, found.get());
    auto blocker = getPersistenceBlocker();
    {
        auto watch = getGroupChangedConnection(found.get());
        removeContents(*found, contents);
    }
    movePersistentContentToTmpContent(leaving);
    blocker->free();
    ensurePersistence();
}

bool UserContentManager::setContentName(const IContent* content, const QString& name)
{
    if (!content)
        return false;
    // Searches by address to get the shared pointer that renameContent takes. The given pointer is
    // not dereferenced, and a content outside the persistent source gives false.
    for (const auto& held : m_persistentImpl->source()->contents())
        if (held.get() == content)
            return m_persistentImpl->renameContent(held, name);
    return false;
}

ContentList UserContentManager::singleGroupUserContent(const IContentGroup* group) const
{
    return group ? singleGroupUserContent(groupContents(*group), group) : ContentList();
}

// Chooses persistent contents held by fewer than two user groups. System groups are not counted,
// so a content in "Recently Used" and one user group is chosen, while one in two user groups is
// not. With a null group the membership test falls away, and contents in no user group are chosen
// too.
ContentList UserContentManager::singleGroupUserContent(const ContentList& contents, const IContentGroup* group) const
{
    const auto groups = m_userGroups->groups();
    ContentList kept;
    for (const auto& content : contents) {
        if (!content || !isUserContent(*content))
            continue;
        if (group) {
            const auto refs = group->contentRefs();
            if (std::none_of(refs.begin(), refs.end(), [&](const auto& ref) { return ref && refHolds(*ref, *content); }))
                continue;
        }
        int count = 0;
        for (const auto& userGroup : groups) {
            const auto refs = userGroup->contentRefs();
            // Two is as much as needs to be known, so the counting stops there.
            if (std::any_of(refs.begin(), refs.end(), [&](const auto& ref) { return ref && refHolds(*ref, *content); }))
                if (++count >= 2)
                    break;
        }
        if (count < 2)
            kept.push_back(content);
    }
    return kept;
}

// Copies first and deletes last: a temporary copy is made, the references in user and system
// groups are turned to it, and the originals are removed together at the end. Contents that are
// temporary already are passed over. A missing fallback manager throws before anything has
// changed.
void UserContentManager::movePersistentContentToTmpContent(const ContentList& contents)
{
    const auto fallback = fallbackManager();
    if (!fallback)
        JXV_THROW(BaseException, "The fallback content manager is gone");
    ContentList noted;
    for (const auto& content : contents) {
        if (!content || isTemporary(*content))
            continue;
        const auto data = content->dataPath();
        std::shared_ptr<IContent> made = fallback->createContentFromFile(
            data ? data->toString() : QString(), std::dynamic_pointer_cast<IBasicContent>(content));
        if (!made) {
            // Without a temporary copy the content stays where it is rather than being lost.
            JXV_WARN(QStringLiteral("'%1' could not become a temporary content").arg(content->getName()).toStdString());
            continue;
        }
        // The path is noted while the original is still there, and only for contents of the
        // persistent source.
        if (isUserContent(*content) && data)
            made->setMetaData(QString::fromLatin1(originalPathKey), data->toString());
        for (const auto& holding : groupsHolding(*content)) {
            const auto found = findAnyGroup(holding->id(), true);
            if (!found)
                continue;
            auto watch = getGroupChangedConnection(found.get());
            replaceContent(*found, *content, made);
        }
        // Reached only after the copy succeeded, so the removal below does not get a content
        // without a replacement.
        noted.push_back(content);
    }
    if (!noted.empty())
        m_persistentImpl->removeContents(noted);
}

// Returns the persistent content that already stands for the file, found by its path or else by
// originalPath, and makes a temporary one only if there is none. dataPath is written only for a
// new temporary content; otherwise it keeps the caller's value.
std::shared_ptr<IContent> UserContentManager::addTmpContent(const QString& file, QString& originalPath,
                                                            QString& dataPath)
{
    auto blocker = getPersistenceBlocker();
    const auto factory = m_pathFactory.lock();
    if (!factory)
        JXV_THROW(BaseException, "The path factory is gone");
    const auto path = factory->createPath(file);
    auto held = m_persistentImpl->source()->getContentByPath(path);
    if (!held && !originalPath.isEmpty())
        held = m_persistentImpl->source()->getContentByPath(factory->createPath(originalPath));
    if (held) {
        // A held content that has bytes is returned as it is. One that gives none gets the given
        // file copied over its data file, provided it has a data path and the two are different
        // files.
        const auto basic = std::dynamic_pointer_cast<IBasicContent>(held);
        const auto bytes = basic ? basic->dataAsBlob() : nullptr;
        if (bytes && !bytes->isEmpty())
            return held;
        const auto target = held->dataPath();
        // The library's own file given back: copying it onto itself would empty it.
        const QString source = QFileInfo(path->absolutePath()).canonicalFilePath();
        // canonicalFilePath() is empty for a file that does not exist. Two missing files would
        // look equal, so an empty source is not taken for the same file.
        if (target && (source.isEmpty() || source != QFileInfo(target->absolutePath()).canonicalFilePath()))
            path->copy(target, true);
        return held;
    }
    const auto fallback = fallbackManager();
    if (!fallback)
        JXV_THROW(BaseException, "The fallback content manager is gone");
    std::shared_ptr<IContent> made = fallback->createContentFromFile(path, nullptr);
    if (!made)
        return nullptr;
    made->setMetaData(QString::fromLatin1(originalPathKey), originalPath);
    if (made->dataPath())
        dataPath = made->dataPath()->toString();
    return made;
}

void UserContentManager::removeTmpContent(const ContentList& contents)
{
    if (const auto fallback = fallbackManager())
        fallback->removeContents(contents);
}

void UserContentManager::cleanUpTmpContent()
{
    if (const auto fallback = fallbackManager())
        fallback->cleanUp();
}

IContentSource* UserContentManager::persistentContentSource() const { return m_persistent->contentSource().get(); }

// ---- recently used, hidden types, clean-up ---------------------------------------------------

bool UserContentManager::isContentTypeSuppressed(const std::string& contentType) const
{
    // Asks the persistent manager alone. The two methods below change both managers together, so
    // keep them in step.
    return m_persistentImpl->isContentTypeSuppressed(contentType);
}

void UserContentManager::addContentTypeToBlackList(const std::string& type)
{
    m_persistentImpl->addContentTypeToBlackList(type);
    if (const auto fallback = fallbackManager())
        fallback->addContentTypeToBlackList(type);
}

void UserContentManager::removeContentTypeFromBlackList(const std::string& type)
{
    m_persistentImpl->removeContentTypeFromBlackList(type);
    if (const auto fallback = fallbackManager())
        fallback->removeContentTypeFromBlackList(type);
}

void UserContentManager::setContentUsed(const ContentList& contents, bool recordExternalFiles)
{
    // External files also go into the recent-external source, where the path index finds them for
    // references that know only a path.
    if (recordExternalFiles)
        for (const auto& content : contents)
            if (content && isExternal(*content))
                if (const auto recent = m_recentExternal.lock()) {
                    recent->addContent(content);
                    m_recentExternalChanged = true;
                }
    if (const auto recentlyUsed = m_recentlyUsed.lock()) {
        ContentList placed;
        // Position 0 puts the contents on top, so the group runs from the latest used to the
        // oldest: using C in [A, B, C] gives [C, A, B]. The clean-up counts from the top and so
        // drops the oldest of a type.
        contentProcedure(contents, recentlyUsed, placed, 0);
    }
    ensurePersistence();
}

void UserContentManager::removeFromRecentlyUsed(std::shared_ptr<const FileSystem::IPath> path)
{
    // An instance that is not the primary one leaves the list alone.
    if (!path || anotherInstanceRuns())
        return;
    // groupContents() returns a list of its own, so removing from the group inside the loop does
    // not disturb the walk.
    if (const auto recentlyUsed = m_recentlyUsed.lock())
        for (const auto& content : groupContents(*recentlyUsed)) {
            if (!content->matchesPath(*path))
                continue;
            removeContents(*recentlyUsed, {content});
            m_systemGroupsChanged = true;
            if (isExternal(*content))
                if (const auto recent = m_recentExternal.lock()) {
                    recent->removeContent(content);
                    m_recentExternalChanged = true;
                }
        }
    ensurePersistence();
}

// Looks for the fixed id, not the name, so a renamed recovery group is found again. A new one is
// marked as changed but not written here.
std::shared_ptr<IContentGroup> UserContentManager::recoveryGroup()
{
    auto recovery = m_userGroups->groupByID(RECOVERY_GROUP_ID);
    if (!recovery) {
        recovery = groupFactory()->createGroup(std::string(RECOVERY_GROUP_ID));
        recovery->setName(QString::fromLatin1(RECOVERY_GROUP_NAME));
        m_userGroups->addGroups({recovery});
        m_userGroupsChanged = true;
    }
    return recovery;
}

// Works in three steps, each on what the one before left: temporary contents are dropped,
// persistent ones held by no other group move to the recovery group, and the rest is cut to the
// limit per type. Nothing happens in an instance that is not the primary one.
void UserContentManager::cleanUpRecentlyUsedContent()
{
    if (anotherInstanceRuns())
        return;
    const auto recentlyUsed = m_recentlyUsed.lock();
    if (!recentlyUsed)
        return;
    const auto fallback = fallbackManager();
    ContentList temporary;
    ContentList onlyRecent;
    for (const auto& content : groupContents(*recentlyUsed)) {
        // The content is known to be in "Recently Used", so a size of 1 means that no other group
        // holds it.
        if (isTemporary(*content))
            temporary.push_back(content);
        else if (isUserContent(*content) && groupsHolding(*content).size() == 1)
            onlyRecent.push_back(content);
    }
    if (!temporary.empty()) {
        // Taken out of the group before the fallback manager removes them, while their references
        // can still be resolved.
        removeContents(*recentlyUsed, temporary);
        m_systemGroupsChanged = true;
        if (fallback)
            fallback->removeContents(temporary);
    }
    if (!onlyRecent.empty()) {
        // The teacher's own content is kept: it moves to "Recovery" instead of being deleted.
        removeContents(*recentlyUsed, onlyRecent);
        m_systemGroupsChanged = true;
        const auto recovery = recoveryGroup();
        auto watch = getGroupChangedConnection(recovery.get());
        insertContents(*recovery, onlyRecent, -1);
        m_userGroupsChanged = true;
    }
    // Read afresh, since the steps above may have shortened the group. The limit counts per type,
    // but cutting starts only when the whole group exceeds it. With a limit of 2 and the types
    // image, image, image, audio, the third image goes and the audio stays.
    const auto remaining = groupContents(*recentlyUsed);
    if (remaining.size() > m_recentlyUsedLimit) {
        std::map<std::string, std::uint64_t> counts;
        ContentList marked;
        for (const auto& content : remaining) {
            const std::string type = content->getType();
            // A content of this type whose data file is gone is dropped without using up a place
            // in its type's count.
            if (type == worksheetType && !(content->dataPath() && content->dataPath()->exists())) {
                marked.push_back(content);
                continue;
            }
            auto& count = counts[type];
            if (count < m_recentlyUsedLimit)
                ++count;
            else
                marked.push_back(content);
        }
        if (!marked.empty()) {
            // Persistent contents only leave this group: those still listed here are held by
            // another group as well, because the others moved to the recovery group above.
            removeContents(*recentlyUsed, marked);
            m_systemGroupsChanged = true;
            if (const auto recent = m_recentExternal.lock()) {
                // Marked contents need not be in the external list, so the sizes are compared and
                // the flag is raised only if it shrank.
                const auto before = recent->contentList().size();
                for (const auto& content : marked)
                    recent->removeContent(content);
                if (recent->contentList().size() != before)
                    m_recentExternalChanged = true;
            }
        }
    }
    ensurePersistence();
}

void UserContentManager::cleanFallbackFolder(const QString& folder, const QString& failureText)
{
    const auto factory = m_pathFactory.lock();
    if (!factory)
        JXV_THROW(BaseException, "The path factory is gone");
    // An unknown "$(FallbackContent)" throws here instead of naming some other folder.
    const auto path = factory->createPath(folder);
    // The canonical form resolves links and "..", which the prefix test below needs. It is empty
    // if the folder does not exist, and then there is nothing to clean.
    const QString root = QFileInfo(path->absolutePath()).canonicalFilePath();
    if (root.isEmpty())
        return;
    const QDir rootDir(root);
    // Removes files exactly one level down. Files lying directly in the root and folders nested
    // deeper are not touched.
    for (const QFileInfo& sub : rootDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Links are not followed: what they point to belongs to someone else.
        if (sub.isSymLink())
            continue;
        for (const QFileInfo& file : QDir(sub.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString canonical = file.canonicalFilePath();
            // The slash matters: without it a root "/x/Data" would also accept "/x/DataOld/f". A
            // linked file is judged by its target, so one leading outside is skipped with a
            // warning, as is a dangling one, whose canonical path is empty.
            const bool inside = canonical.startsWith(root + QLatin1Char('/'));
            if (!inside) {
                Logger::warning() << throwSitePrefix(__FILE__, std::to_string(__LINE__), "cleanUpObsoleteContent")
                                  << failureText << file.filePath() << "' (it lies outside " << root << ")";
                continue;
            }
            if (!QFile::remove(file.filePath()))
                Logger::warning() << throwSitePrefix(__FILE__, std::to_string(__LINE__), "cleanUpObsoleteContent")
                                  << failureText << file.filePath() << "'";
        }
    }
}

void UserContentManager::cleanUpObsoleteContent()
{
    if (anotherInstanceRuns())
        return;
    // Comes first, so that "Recently Used" has let go of its temporary contents before their files
    // are swept.
    cleanUpRecentlyUsedContent();
    const auto fallback = fallbackManager();
    if (fallback) {
        // An error here is swallowed so that the folders below are still swept.
        try {
            fallback->cleanUp();
        } catch (...) {
        }
    }
    cleanFallbackFolder(QStringLiteral("$(FallbackContent)/Data"),
                        QStringLiteral("Failed to clean-up fallback content data file '"));
    cleanFallbackFolder(QStringLiteral("$(FallbackContent)/Previews"),
                        QStringLiteral("Failed to clean-up fallback content preview file '"));
    if (fallback && !fallback->source()->contents().empty()) {
        const auto blocker = Signals::SignalBlocker::create(fallback->source()->contentsChangedSignal());
        fallback->dropAll();
        // Unheard while blocked.
        m_pathIndexValid = false;
    }
}

// ---- persistence -----------------------------------------------------------------------------

std::shared_ptr<IUserContentManager::IPersistenceBlocker> UserContentManager::getPersistenceBlocker()
{
    // shared_from_this() needs a shared_ptr that already owns the manager, so this must not be
    // called from the constructor or the destructor.
    return std::make_shared<PersistenceBlocker>(shared_from_this());
}

// The group files wait while a blocker is alive, since the last one released writes them. The
// recent external list does not wait for blockers.
void UserContentManager::ensurePersistence()
{
    if (m_userGroupsChanged && m_blockCount == 0)
        storeGroupSource();
    if (m_systemGroupsChanged && m_blockCount == 0)
        storeSystemGroupsSource();
    if (m_recentExternalChanged)
        storeRecentExternalContentSource();
}

// The catch-up writing. Both callers, persistenceBlockerRemoved and the destructor, have brought
// the count to zero before they call it.
void UserContentManager::writePending()
{
    if (m_userGroupsChanged)
        storeGroupSource();
    if (m_systemGroupsChanged && m_blockCount == 0)
        storeSystemGroupsSource();
    if (m_recentExternalChanged)
        storeRecentExternalContentSource();
}

void UserContentManager::persistenceBlockerRemoved()
{
    // Going from 2 to 1 writes nothing; going from 1 to 0 writes what was held back. A release
    // that finds 0 would leave -1, so it is set back to 0 with a warning, and the writing still
    // follows.
    const auto old = m_blockCount;
    m_blockCount = old - 1;
    if (old <= 0) {
        JXV_WARN("Invalid block-count: Reset to 0");
        m_blockCount = 0;
    } else if (m_blockCount != 0) {
        return;
    }
    writePending();
}

void UserContentManager::storeGroups(IContentGroupSource& source, GroupFile& file, bool& changed,
                                     const std::shared_ptr<const IEventDesc>& failureEvent)
{
    // Raised before the write, because the watch may report the file as soon as it changes.
    // groupFileChanged uses the flag to recognise the echo.
    file.selfWritten = true;
    try {
        const auto serializer = m_groupSerializer.lock();
        if (!serializer) {
            // Kept changed: a later write may find it again.
            JXV_WARN(std::string("No group serializer to write the ") + file.label);
            return;
        }
        if (!serializer->serialize(source, file.file))
            JXV_THROW(BaseException, serializer->lastWriteProblem().toStdString());
        // Read back from the disk, so groupFileChanged can later tell whether the file still holds
        // what was written here.
        file.writtenHash = fileHash(*file.file);
        // Reached only after a successful write. After an error the flag stays set and an event
        // reports the failure, so the next ensurePersistence() tries again.
        changed = false;
    } catch (...) {
        // No write happened, so no echo of one will come.
        file.selfWritten = false;
        m_eventHistory->addEvent(failureEvent);
    }
}

void UserContentManager::storeGroupSource()
{
    storeGroups(*m_userGroups, m_userFile, m_userGroupsChanged,
                std::make_shared<InaccessibleGroupJsonEventDesc>(MANAGER_EVENT_ID));
}

void UserContentManager::storeSystemGroupsSource()
{
    storeGroups(*m_systemGroups, m_systemFile, m_systemGroupsChanged,
                std::make_shared<InaccessibleSystemGroupsJsonEventDesc>(MANAGER_EVENT_ID));
}

void UserContentManager::storeRecentExternalContentSource()
{
    try {
        const auto serializer = m_contentSourceSerializer.lock();
        const auto recent = m_recentExternal.lock();
        // A missing helper gives a warning but no failure event, and the flag stays set for a
        // later attempt.
        if (!serializer || !recent) {
            JXV_WARN("No serializer or source to write the recent external contents");
            return;
        }
        // The file comes from the concrete class, so a source of another class, or one without a
        // file, throws and ends in the failure event below.
        const auto* withFile = dynamic_cast<const RecentExternalContentSource*>(recent.get());
        if (!withFile || !withFile->file())
            JXV_THROW(BaseException, "The recent external contents have no file");
        if (!serializer->serialize(recent->contentList(), withFile->file()))
            JXV_THROW(BaseException, "Could not write '" + withFile->file()->toString().toStdString() + "'");
        m_recentExternalChanged = false;
    } catch (...) {
        m_eventHistory->addEvent(std::make_shared<InaccessibleRecentExternalContentSourceJsonEventDesc>(MANAGER_EVENT_ID));
    }
}

void UserContentManager::groupFileChanged(bool user)
{
    GroupFile& file = user ? m_userFile : m_systemFile;
    // A notice after an own write uses up the flag. If the hash still agrees, it is the echo and
    // is ignored; if it differs, the file has changed since that write and is read in.
    if (file.selfWritten) {
        file.selfWritten = false;
        if (fileHash(*file.file) == file.writtenHash)
            return;
    }
    if (user) {
        // restoreGroups clears this flag when the file has been read. If the trials fail, it stays
        // set, and the next ensurePersistence() writes the groups in memory over the file.
        m_userGroupsChanged = true;
        restoreGroupSource(1);
    } else {
        m_systemGroupsChanged = true;
        restoreSystemGroupsSource(1);
    }
}

void UserContentManager::restoreGroups(const std::shared_ptr<IContentGroupSource>& source, GroupFile& file,
                                       bool& changed, int trial, void (UserContentManager::*retry)(int))
{
    // A running timer means that a retry is already due and will read the file as it is then, so a
    // further notice does not start a second chain of trials.
    if (file.timer->isRunning())
        return;
    const QString what = QStringLiteral(" to restore the ") + QLatin1String(file.label);
    // Both files share this body, so the log is given the name of the method that stands for the
    // file at hand.
    const char* trialFunction = &file == &m_userFile ? "restoreGroupSource" : "restoreSystemGroupsSource";
    info(__LINE__, trialFunction, QStringLiteral("Trial #") + QString::number(trial) + what);
    try {
        const auto serializer = m_groupSerializer.lock();
        if (!serializer)
            JXV_THROW(BaseException, "No group serializer");
        // Read whole into a fresh source first: a file that fails anywhere leaves the groups as they were.
        const auto fresh = serializer->deserialize(file.file);
        if (!fresh)
            JXV_THROW(BaseException, "Nothing read");
        // The group objects are exchanged, not updated. Pointers to groups taken before a reload
        // do not lead to the groups the source holds afterwards.
        source->removeGroups(source->groups());
        source->addGroups(fresh->groups());
        info(__LINE__, trialFunction, QStringLiteral("Trial #") + QString::number(trial) + what + QStringLiteral(" succeeded"));
        changed = false;
    } catch (...) {
        // The wait grows with the trial: a failed trial 1 starts trial 2 after 2 *
        // RESTORE_STEP_MS, and a failed trial 2 starts trial 3 after three steps, if so many are
        // allowed. Trial RESTORE_TRIALS is the last; its failure adds the event and schedules
        // nothing.
        if (trial <= RESTORE_TRIALS - 1) {
            info(__LINE__, trialFunction, QStringLiteral("Trial #") + QString::number(trial) + what + QStringLiteral(" failed"));
            // The callback holds a bare this, which is why the destructor stops the timer and
            // clears the callback.
            file.timer->setCallback([this, retry, trial] { (this->*retry)(trial + 1); });
            file.timer->start((trial + 1) * RESTORE_STEP_MS);
        } else {
            JXV_WARN("Restoring the " + std::string(file.label) + " failed");
            m_eventHistory->addEvent(std::make_shared<DefectGroupJsonEventDesc>(MANAGER_EVENT_ID));
        }
    }
}

void UserContentManager::restoreGroupSource(int trial)
{
    restoreGroups(m_userGroups, m_userFile, m_userGroupsChanged, trial, &UserContentManager::restoreGroupSource);
}

void UserContentManager::restoreSystemGroupsSource(int trial)
{
    // A reload puts new group objects into the source, so m_recentlyUsed has to be looked up again
    // by id afterwards; the earlier pointer would miss the group that was read in.
    restoreGroups(m_systemGroups, m_systemFile, m_systemGroupsChanged, trial,
                  &UserContentManager::restoreSystemGroupsSource);
    // The system keeps its "Recently Used" group whatever the file held.
    auto recentlyUsed = m_systemGroups->groupByID(RECENTLY_USED_GROUP_ID);
    if (!recentlyUsed) {
        if (auto kept = m_recentlyUsed.lock()) {
            m_systemGroups->addGroups({kept});
            m_systemGroupsChanged = true;
            recentlyUsed = kept;
        }
    }
    m_recentlyUsed = recentlyUsed;
}

// Looks for two kinds of loss: files in the data folder that no content stands for, and persistent
// contents that no group but "Recently Used" holds. An error in either search is logged, and the
// clean-up at the end still runs.
void UserContentManager::sourcesSanityCheck(bool deferred)
{
    std::shared_ptr<IPersistenceBlocker> blocker;
    // The early check runs in the constructor, where no shared_ptr owns the manager yet and a
    // blocker cannot be made. The deferred one holds its blocker to the end of the method, whose
    // destructor then writes the changes.
    if (deferred)
        blocker = getPersistenceBlocker();
    try {
        const auto source = m_persistentImpl->source();
        const auto factory = m_pathFactory.lock();
        if (!factory)
            JXV_THROW(BaseException, "The path factory is gone");
        const auto dataFolder = factory->createPath(QStringLiteral("$(UserContentData)"));
        const auto entries = dataFolder->entries(true);
        // The counts serve as a quick test: if they agree, the folder is not compared entry by
        // entry.
        if (source->contents().size() != entries.size()) {
            // Holds both paths of a content, since a file in the folder may be known as either.
            QSet<QString> held;
            for (const auto& content : source->contents())
                for (const auto& path : {content->path(), content->dataPath()})
                    if (path)
                        held.insert(path->toString());
            // Counts recovered contents, not entries, so skipped or failed files leave no gaps:
            // the names run "Recovered001", "Recovered002" and so on, starting at 1 on each check.
            int n = 1;
            for (const auto& entry : entries) {
                if (!entry || !entry->isValid()) {
                    JXV_WARN("Found invalid content path: " + (entry ? entry->toString().toStdString() : std::string()));
                    continue;
                }
                if (!entry->isFile() || held.contains(entry->toString()))
                    continue;
                const auto made = m_persistentImpl->createContentFromFile(entry, nullptr);
                if (!made)
                    continue;
                m_persistentImpl->renameContent(made, recoveredName(n));
                ++n;
                // The file now lives under its content's own name; the stray copy would be found again
                // at every start.
                if (made->path() && !made->path()->matches(*entry) && entry->liesInside(*dataFolder))
                    entry->remove();
            }
            // Added whenever the counts differ, even if no file could be recovered.
            m_eventHistory->addEvent(std::make_shared<DefectContentJsonEventDesc>(MANAGER_EVENT_ID));
        }

        ContentList orphans;
        // Holds for each content the number of groups it is in and whether the group counted last
        // was "Recently Used". With a count of 1 the flag describes that single group, and only
        // then is it read.
        std::unordered_map<const IContent*, std::pair<int, bool>> membership;
        for (const auto* groups : {m_userGroups.get(), m_systemGroups.get()})
            for (const auto& group : groups->groups()) {
                const bool recent = group->id() == RECENTLY_USED_GROUP_ID;
                // Two references to one content in the same group count as one membership.
                std::unordered_set<const IContent*> counted;
                for (const auto& ref : group->contentRefs()) {
                    const auto content = ref ? resolve(*ref) : nullptr;
                    if (!content || !counted.insert(content.get()).second)
                        continue;
                    auto& [count, onlyRecent] = membership[content.get()];
                    ++count;
                    onlyRecent = recent;
                }
            }
        // A content in no group has no entry and is an orphan, as is one with (1, true), in
        // "Recently Used" alone. One with (1, false) sits in another group, and a count of 2 or
        // more is enough as well. Files recovered above are in no group yet, so they are picked up
        // here.
        for (const auto& content : source->contents()) {
            const auto found = membership.find(content.get());
            if (found == membership.end() || (found->second.first == 1 && found->second.second))
                orphans.push_back(content);
        }
        if (!orphans.empty()) {
            const auto recovery = recoveryGroup();
            {
                auto watch = getGroupChangedConnection(recovery.get());
                insertContents(*recovery, orphans, -1);
            }
            m_userGroupsChanged = true;
            // Reports how many contents were orphans out of how many persistent ones there are.
            m_eventHistory->addEvent(std::make_shared<DefectGroupJsonEventDesc>(
                MANAGER_EVENT_ID, DefectGroupJsonEventDesc::Counts{orphans.size(), source->contents().size()}));
        }
    } catch (...) {
        JXV_WARN("Sanity check of UserContentManager failed");
    }
    // Runs after the orphans were placed: those listed in "Recently Used" are now in the recovery
    // group too, so the clean-up does not count them as held there alone.
    cleanUpRecentlyUsedContent();
    // Without a blocker nothing else would write the changes made above, as the clean-up can
    // return before its own write.
    if (!deferred)
        ensurePersistence();
}

} // namespace JXV::content::al
