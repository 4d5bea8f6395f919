// UserContentManager, the teacher's own contents, groups and recently used files, kept in their group files.
#pragma once
// The teacher's own contents: groups, membership, temporary contents, recently used contents, the
// clean-up at close, and the two group files written after each change and re-read when another
// program changes them.

#include <Trovia/IUserContentManager.h>
#include <Trovia/TroviaExport.h>

#include <Content/ContentSourceManager.h>
#include <Content/IContentGroup.h>
#include <Content/IContentRefFactory.h>
#include <Content/IContentSourceManager.h>
#include <Content/IContentSourceSerializer.h>
#include <Content/ISimpleContentSource.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IPrimaryInstanceChecker.h>
#include <Core/ITimerFactory.h>

#include <QHash>

#include <cstdint>
#include <memory>
#include <unordered_set>

namespace JXV::Hostwork {
// Keeps the user's groups and the contents in them, on top of two content-source managers, one
// persistent and one fallback. Callers bring files, raw bytes or ready contents together with a
// group name or id. The private helpers work on the group object itself, and a changed flag for
// each source notes what is still to be written. The user and system groups share one set of
// store, restore and watch functions, each fed with its own GroupFile. Recent external files form
// a separate source with a path of its own. Persistence blockers are counted, so several can be
// held at once.
class IDorvaneApplication;
}

namespace JXV::content::al {

// The recently used files from outside the application's folders, kept in a file of their own.
class RecentExternalContentSource : public SimpleContentSource
{
public:
    static constexpr const char* ID = "RECENT_EXTERNAL_CONTENT_SOURCE";

    // The pointer is stored unchecked, so file() returns null if null was passed here.
    RecentExternalContentSource(const QString& name, std::shared_ptr<FileSystem::IPath> file)
        : SimpleContentSource(name), m_file(std::move(file))
    {
    }
    // The reference points into this source; copy the shared pointer if the path must outlive it.
    const std::shared_ptr<FileSystem::IPath>& file() const { return m_file; }

private:
    std::shared_ptr<FileSystem::IPath> m_file;
};

// Must be owned by a std::shared_ptr before anything asks it for shared_from_this(). Inside the
// constructor that call throws std::bad_weak_ptr, so links needing a shared pointer to the manager
// have to be made later.
class JXV_TROVIA_EXPORT UserContentManager : public virtual IUserContentManager,
                           public AbstractRegisteredObject,
                           public std::enable_shared_from_this<UserContentManager>
{
public:
    // One handle that covers both content-source managers: it carries a blocker from each beside
    // its link to the user content manager.
    class PersistenceBlocker : public virtual IPersistenceBlocker
    {
    public:
        explicit PersistenceBlocker(const std::shared_ptr<UserContentManager>& manager);
        ~PersistenceBlocker() override;
        // Each handle stands for one counted block. A copy would bring a second destructor run
        // with no matching addition.
        PersistenceBlocker(const PersistenceBlocker&) = delete;
        PersistenceBlocker& operator=(const PersistenceBlocker&) = delete;
        // Ends the block before the handle is destroyed. The destructor still runs afterwards, so
        // a block must be given back once only, however often release is asked for.
        void free() override;

    private:
        // Weak, so a forgotten handle does not keep the manager alive; lock it and expect null
        // when the manager has gone first.
        std::weak_ptr<UserContentManager> m_manager;
        std::shared_ptr<IContentSourceManager::IPersistenceBlocker> m_persistentBlocker;
        std::shared_ptr<IContentSourceManager::IPersistenceBlocker> m_fallbackBlocker;
    };

    // Passed as the migrator id of events this manager records, so their log text carries "
    // Migrator ID: -1" and stays distinct from 0, 2021 and 2023, which belong to the migrators.
    static constexpr int MANAGER_EVENT_ID = -1;
    static constexpr int RESTORE_TRIALS = 5;
    static constexpr int RESTORE_STEP_MS = 500;

    // Both content-source managers must be ContentSourceManager objects.
    UserContentManager(std::shared_ptr<IContentSourceManager> persistentManager,
                       std::shared_ptr<IContentSourceManager> fallbackManager,
                       std::shared_ptr<FileSystem::IPathFactory> pathFactory, std::shared_ptr<ITimerFactory> timerFactory,
                       std::shared_ptr<IContentRefFactory> refFactory, std::shared_ptr<FileSystem::IPath> rootPath,
                       std::shared_ptr<IContentGroupFactory> groupFactory,
                       std::shared_ptr<IContentGroupSourceSerializer> groupSerializer,
                       std::shared_ptr<IContentGroupSource> userGroupSource,
                       std::shared_ptr<IContentGroupSource> systemGroupsSource,
                       std::shared_ptr<ISimpleContentSource> recentExternalSource,
                       std::shared_ptr<IContentSourceSerializer> contentSourceSerializer,
                       Hostwork::IDorvaneApplication* application, std::shared_ptr<IPrimaryInstanceChecker> checker);
    // The weak pointers to the manager have already expired when this runs, so a blocker that is
    // still alive can no longer reach it.
    ~UserContentManager() override;
    UserContentManager(const UserContentManager&) = delete;
    UserContentManager& operator=(const UserContentManager&) = delete;

    IContentSource* persistentContentSource() const override;
    std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() override;
    // The string type of the group argument selects the meaning: QString is a name, std::string is
    // an id. Pass a typed string, since a bare literal can convert to either. The lookups differ
    // too: groupByName() creates a missing group, while userGroupByID() throws.
    void addContentToGroup(const QStringList& files, const QString& groupName, int position) override;
    void addContentToGroup(const PathList& files, const QString& groupName, int position) override;
    void addContentToGroup(const QStringList& files, const std::string& groupId, int position) override;
    void addContentToGroup(const PathList& files, const std::string& groupId, int position) override;
    std::shared_ptr<IContent> addContentToGroup(std::shared_ptr<QByteArray> data, const QString& name,
                                                const std::string& groupId, int position) override;
    // placed and group are results, handed back through non-const references; position still comes
    // last, as in the other forms.
    void addContentToGroup(const ContentList& contents, const QString& groupName, ContentList& placed,
                           std::shared_ptr<IContentGroup>& group, int position) override;
    std::shared_ptr<IContent> addTmpContent(const QString& file, QString& originalPath, QString& dataPath) override;
    void removeTmpContent(const ContentList& contents) override;
    void cleanUpTmpContent() override;
    void addContentToGroup(const ContentList& contents, const QString& groupName, int position) override;
    void addContentToGroup(const ContentList& contents, const std::string& groupId, int position) override;
    void setContent(const ContentList& contents, const IContentGroup* group) override;
    void moveContent(const ContentList& contents, const IContentGroup* group, int position) override;
    void removeContentFromGroup(const ContentList& contents, const IContentGroup* group) override;
    bool setContentName(const IContent* content, const QString& name) override;
    ContentList singleGroupUserContent(const IContentGroup* group) const override;
    ContentList singleGroupUserContent(const ContentList& contents, const IContentGroup* group) const override;
    bool isContentTypeSuppressed(const std::string& contentType) const override;
    // A borrowed pointer: the manager's shared pointer owns the source, so do not delete it or
    // keep it longer than the manager.
    IContentGroupSource* groupSource() const override { return m_userGroups.get(); }
    IContentGroup* addGroup(const QString& name, std::optional<std::string> id) override;
    void addGroups(const ContentGroupList& groups) override;
    void removeGroup(const IContentGroup* group) override;
    void setGroupName(const IContentGroup* group, const QString& name) override;
    IContentGroupSource* systemGroupsSource() const override { return m_systemGroups.get(); }
    void setContentUsed(const ContentList& contents, bool recordExternalFiles) override;
    void removeFromRecentlyUsed(std::shared_ptr<const FileSystem::IPath> path) override;
    EventHistory* eventHistory() const override { return m_eventHistory.get(); }

    void addContentTypeToBlackList(const std::string& type);
    void removeContentTypeFromBlackList(const std::string& type);
    void cleanUpRecentlyUsedContent();
    void cleanUpObsoleteContent();
    // Created (and marked changed) when missing; the "Recently Used" name is refused.
    std::shared_ptr<IContentGroup> groupByName(const QString& name);
    // Empty when there is none; the "Recently Used" id is refused.
    std::shared_ptr<IContentGroup> groupByID(const std::string& id) const;
    // Records changes of the group (as a user or a system group) while the handle lives.
    nod::scoped_connection getGroupChangedConnection(const IContentGroup* group);
    // Gives the same object as eventHistory().
    EventHistory* _eventHistory() const { return m_eventHistory.get(); }
    // The contents of the group in its order; references read from a file are found by their path.
    ContentList groupContents(const IContentGroup& group) const;

    void storeGroupSource();
    void storeSystemGroupsSource();
    // This source has no GroupFile, hence no written hash to compare and no restore function
    // beside it.
    void storeRecentExternalContentSource();
    // Has to keep the form void(int), because restoreGroups() takes the function to call again as
    // a member pointer of that type. The trial number travels through the argument, not through a
    // field.
    void restoreGroupSource(int trial);
    void restoreSystemGroupsSource(int trial);
    void ensurePersistence();
    void sourcesSanityCheck(bool deferred);
    // Counting lets blocks overlap: two live handles make 2, and giving one back leaves 1, which
    // is still blocked. The increment is not atomic, so handles must not be made on several
    // threads at once.
    void persistenceBlockerAdded() { ++m_blockCount; }
    void persistenceBlockerRemoved();
    void movePersistentContentToTmpContent(const ContentList& contents);
    PathList pathStringsToPaths(const QStringList& texts) const;

    int blockCount() const { return m_blockCount; }

private:
    // Everything that belongs to one group file, so that the same functions can serve the user and
    // the system groups.
    struct GroupFile
    {
        const char* label;
        std::shared_ptr<FileSystem::IPath> file;
        // Set while the change notice caused by the manager's own write is still expected, so that
        // the notice is not taken for a foreign change.
        bool selfWritten = false;
        // What the manager's last write left in the file: a notice for a file holding other bytes is
        // someone else's change even while an echo is awaited.
        QByteArray writtenHash;
        std::shared_ptr<FileSystem::IPath::IWatch> watch;
        std::shared_ptr<ITimer> timer;
    };

    bool anotherInstanceRuns() const;
    std::shared_ptr<ContentSourceManager> persistentManager() const;
    // m_fallback is a weak pointer to the interface, so reaching the concrete manager takes a lock
    // and a downcast.
    std::shared_ptr<ContentSourceManager> fallbackManager() const;
    std::shared_ptr<IContentGroupFactory> groupFactory() const;
    bool isTemporary(const IContent& content) const;
    bool isUserContent(const IContent& content) const;
    std::shared_ptr<IContent> resolve(const IContentRef& ref) const;
    // Contents of the persistent, fallback and recent external sources by the text of their path and
    // data path, rebuilt after any of them changed: groups read from a file refer by path only.
    void rebuildPathIndex() const;
    // The group found by id in the user group source; ContentGroupException when there is none.
    std::shared_ptr<IContentGroup> userGroupByID(const std::string& id) const;
    // The search order only affects the result when both group sources hold a group with this id.
    std::shared_ptr<IContentGroup> findAnyGroup(const std::string& id, bool systemFirst) const;
    ContentGroupList groupsHolding(const IContent& content) const;
    void insertContents(IContentGroup& group, const ContentList& contents, int position);
    void removeContents(IContentGroup& group, const ContentList& contents);
    // old is a plain reference: the caller should hold an owner of it, as taking it out of the
    // group may drop the last one.
    void replaceContent(IContentGroup& group, const IContent& old, const std::shared_ptr<IContent>& replacement);
    void pathProcedure(const PathList& files, const std::shared_ptr<IContentGroup>& group, int position);
    void contentProcedure(const ContentList& contents, const std::shared_ptr<IContentGroup>& group,
                          ContentList& placed, int position);
    std::shared_ptr<IContentGroup> recoveryGroup();
    void storeGroups(IContentGroupSource& source, GroupFile& file, bool& changed,
                     const std::shared_ptr<const IEventDesc>& failureEvent);
    // changed refers to the flag belonging to the given source. Source, file, flag and retry must
    // all be of the same kind, user or system; nothing in the types prevents mixing them.
    void restoreGroups(const std::shared_ptr<IContentGroupSource>& source, GroupFile& file, bool& changed,
                       int trial, void (UserContentManager::*retry)(int));
    // user must agree with file: true for m_userFile, false for m_systemFile. groupFileChanged()
    // later receives only that flag to tell the two apart.
    void startWatching(GroupFile& file, bool user);
    void groupFileChanged(bool user);
    void writePending();
    void cleanFallbackFolder(const QString& folder, const QString& failureText);

    std::shared_ptr<IContentSourceManager> m_persistent;
    std::shared_ptr<ContentSourceManager> m_persistentImpl;
    // A scoped connection disconnects when destroyed. Members go in reverse order of declaration,
    // so this link is cut before the persistent manager above it is released.
    nod::scoped_connection m_eventForwarding;
    std::weak_ptr<IContentSourceManager> m_fallback;
    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::weak_ptr<IPrimaryInstanceChecker> m_checker;
    std::shared_ptr<EventHistory> m_eventHistory = std::make_shared<EventHistory>(false);
    nod::scoped_connection m_readiness;
    // Unsigned: compare before subtracting, since 8 - m_recentlyUsedLimit would wrap to a huge
    // number instead of giving -2.
    std::uint64_t m_recentlyUsedLimit = 10;
    std::weak_ptr<IContentGroupFactory> m_groupFactory;
    std::weak_ptr<IContentGroupSourceSerializer> m_groupSerializer;
    std::weak_ptr<IContentRefFactory> m_refFactory;
    std::shared_ptr<IContentGroupSource> m_userGroups;
    bool m_userGroupsChanged = false;
    // Initialised by position, so a field added to GroupFile or moved within it must be matched
    // here and in m_systemFile. The path starts out null.
    GroupFile m_userFile{"User-Group-Source", nullptr, false, {}, nullptr, nullptr};
    std::shared_ptr<IContentGroupSource> m_systemGroups;
    bool m_systemGroupsChanged = false;
    GroupFile m_systemFile{"System-Groups-Source", nullptr, false, {}, nullptr, nullptr};
    std::weak_ptr<ISimpleContentSource> m_recentExternal;
    bool m_recentExternalChanged = false;
    std::weak_ptr<IContentSourceSerializer> m_contentSourceSerializer;
    // Weak, so a group dropped by its source is not kept alive from here; lock it and handle null.
    std::weak_ptr<IContentGroup> m_recentlyUsed;
    nod::scoped_connection m_preClose;
    std::int32_t m_blockCount = 0;
    // Holds contents weakly: a hit may have expired and must be locked before use. Mutable because
    // const lookups may have to rebuild the index.
    mutable QHash<QString, std::weak_ptr<IContent>> m_pathIndex;
    // Starts false so that the first lookup builds the index; whatever changes an indexed source
    // has to reset it, or lookups use old paths.
    mutable bool m_pathIndexValid = false;
    // Declared last and so destroyed first: the links are cut while the index and the other
    // members still exist. Add new members above it.
    std::vector<nod::scoped_connection> m_sourceWatches;
};

} // namespace JXV::content::al
