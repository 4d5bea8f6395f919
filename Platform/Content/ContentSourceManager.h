// ContentSourceManager, contents kept as files of its own folder with their descriptions in "Contents.json".
#pragma once

#include <Content/AbstractContentSource.h>
#include <Content/ContentExport.h>
#include <Content/Contents.h>
#include <Content/IContentSourceManager.h>
#include <Content/IContentSourceSerializer.h>

#include <Core/AbstractEventDesc.h>
#include <Core/EventHistory.h>

#include <QSet>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JXV::content {

// What the manager records instead of raising: a file that could not be imported or a store that
// failed. type() is "ContentSourceManagerEvent".
class ContentSourceManagerEvent : public AbstractEventDesc
{
public:
    ContentSourceManagerEvent(Category category, QString text) : AbstractEventDesc(category, std::move(text)) {}
    std::string type() const override { return "ContentSourceManagerEvent"; }
};

class ContentSourceManager;

// Holds back the storing of a manager's description file: the changes made while any blocker is
// held are stored once, when the last one is freed. A second free() does nothing; dropping the
// blocker frees it without throwing.
class PersistenceBlocker : public IContentSourceManager::IPersistenceBlocker
{
public:
    explicit PersistenceBlocker(std::weak_ptr<ContentSourceManager> manager) : m_manager(std::move(manager)) {}
    ~PersistenceBlocker() override { release(); }
    PersistenceBlocker(const PersistenceBlocker&) = delete;
    PersistenceBlocker& operator=(const PersistenceBlocker&) = delete;
    // Throws BaseException when the store this release triggered failed (the manager records it too).
    void free() override;
    // The same without throwing: false when the store failed.
    bool release();

private:
    std::weak_ptr<ContentSourceManager> m_manager;
    bool m_freed = false;
};

// Keeps contents as files of its own folder ("<folder>/Data/<checksum>.<suffix>") and their
// descriptions in "<folder>/Contents.json", written through the content-source serializer after
// every change unless a persistence blocker is held. Without a serializer the descriptions live in
// memory only.
class JXV_CONTENT_EXPORT ContentSourceManager : public IContentSourceManager,
                             public AbstractRegisteredObject,
                             public std::enable_shared_from_this<ContentSourceManager>
{
public:
    static constexpr const char* PERSISTENT_USER_ID = "PERSISTENT_USER_CONTENT_SOURCE_MANAGER";
    static constexpr const char* FALLBACK_SOURCE_ID = "FALLBACK_CONTENT_SOURCE";

    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;
    struct ImportResult
    {
        ContentList contents;
        // Each file that gave no content, with the reason.
        std::vector<std::pair<std::shared_ptr<FileSystem::IPath>, QString>> failures;
    };

    // The contents are listed in the given source (a source of its own named name when none is given).
    ContentSourceManager(QString name, std::shared_ptr<FileSystem::IPath> folder,
                         std::shared_ptr<IContentSourceSerializer> serializer,
                         std::shared_ptr<AbstractContentSource> source = nullptr);

    // Reads the description file; descriptions whose file is gone are dropped.
    void load();

    std::shared_ptr<FileSystem::IPath> folderForName(const QString& name, int option) const override;
    std::shared_ptr<IContentSource> contentSource() const override { return m_source; }
    std::shared_ptr<AbstractContentSource> source() const { return m_source; }
    EventHistory& eventHistory() { return m_events; }

    std::shared_ptr<IBasicContent> createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                         const std::shared_ptr<IContent>& description) override;
    std::shared_ptr<IBasicContent> createContentFromFile(const QString& absolutePath,
                                                         const std::shared_ptr<IBasicContent>& legacy) override;
    std::shared_ptr<IBasicContent> createContentFromData(const std::shared_ptr<QByteArray>& data, const QString& suffix,
                                                         const std::shared_ptr<IContent>& description) override;
    // A content of this manager holding the other content's bytes and description.
    std::shared_ptr<IBasicContent> createContentFromContent(const std::shared_ptr<IBasicContent>& content);
    ImportResult importFiles(const PathList& files);

    // Drops the contents and their files.
    void removeContents(const ContentList& contents);
    // Deletes the files of the data folder that no content uses.
    void cleanUp();
    void dropAll();
    bool renameContent(const std::shared_ptr<IContent>& content, const QString& name) override;

    // Contents of a black-listed checksum are never imported again.
    void addToBlackList(const QString& checksum);
    bool isBlackListed(const QString& checksum) const { return m_blackList.contains(checksum); }
    // Content types the user content hides (the user content manager's hidden types).
    void addContentTypeToBlackList(const std::string& type) { m_suppressedTypes.insert(type); }
    void removeContentTypeFromBlackList(const std::string& type) { m_suppressedTypes.erase(type); }
    bool isContentTypeSuppressed(const std::string& type) const { return m_suppressedTypes.count(type) > 0; }

    std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() override;
    // Stores the descriptions when something changed and no blocker is held; false when that failed.
    bool ensurePersistence();
    // How many times the description file was written.
    int storeCount() const { return m_storeCount; }

protected:
    // The manager's folder; a subclass may name it only when first needed.
    virtual std::shared_ptr<FileSystem::IPath> rootFolder() const { return m_folder; }
    // Marks the descriptions changed (stored at the next ensurePersistence).
    void markChanged() { m_changed = true; }

private:
    friend class PersistenceBlocker;
    std::shared_ptr<PersistenceBlocker> makeBlocker();
    bool releaseBlocker();
    std::shared_ptr<FileSystem::IPath> dataFolder() const;
    std::shared_ptr<FileSystem::IPath> descriptionFile() const;
    std::shared_ptr<BasicContent> store(const QByteArray& data, const QString& suffix,
                                        const std::shared_ptr<IContent>& description, QString* failure);
    void recordFailure(const QString& text);

    std::shared_ptr<FileSystem::IPath> m_folder;
    std::shared_ptr<IContentSourceSerializer> m_serializer;
    std::shared_ptr<AbstractContentSource> m_source;
    EventHistory m_events{true};
    QSet<QString> m_blackList;
    std::set<std::string> m_suppressedTypes;
    int m_blockers = 0;
    bool m_changed = false;
    int m_storeCount = 0;
};

} // namespace JXV::content
