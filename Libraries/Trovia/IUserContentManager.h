// IUserContentManager ("USER_CONTENT_MANAGER_ID"), the teacher's own pictures and sounds and their groups.
#pragma once
// The teacher's own pictures and sounds: their groups, the recently used contents, temporary
// contents and the two group files ("USER_CONTENT_MANAGER_ID").

#include <Content/IContent.h>
#include <Content/IContentGroup.h>
#include <Content/IContentSource.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>
#include <Core/FileSystem/IPath.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::content {

// Files that did not become contents, each with its error.
class ContentCreationException : public BaseException
{
public:
    using Failures = std::map<std::shared_ptr<FileSystem::IPath>, std::shared_ptr<BaseException>>;

    explicit ContentCreationException(const std::string& message = "Creation of one or more content-objects failed",
                                      Failures failures = {})
        : BaseException(message), m_failures(std::move(failures))
    {
    }

    const Failures& failures() const { return m_failures; }
    void setFailures(Failures failures) { m_failures = std::move(failures); }

private:
    Failures m_failures;
};

} // namespace JXV::content

namespace JXV::content::al {

// A group operation that was refused, naming the group (the id is empty where there was none).
class ContentGroupException : public BaseException
{
public:
    explicit ContentGroupException(const std::string& message = "Creation or modification of group failed",
                                   QString groupName = {}, std::string groupId = {})
        : BaseException(message), m_groupName(std::move(groupName)), m_groupId(std::move(groupId))
    {
    }

    const QString& groupName() const { return m_groupName; }
    const std::string& groupId() const { return m_groupId; }
    void setGroup(QString name, std::string id)
    {
        m_groupName = std::move(name);
        m_groupId = std::move(id);
    }

private:
    QString m_groupName;
    std::string m_groupId;
};

class IUserContentManager
{
public:
    static constexpr const char* ID = "USER_CONTENT_MANAGER_ID";

    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;

    // While any blocker is alive the group files are not written; freeing the last one writes what
    // changed meanwhile. free() never throws, and a second free() does nothing.
    class IPersistenceBlocker
    {
    public:
        virtual ~IPersistenceBlocker() = default;
        virtual void free() = 0;
    };

    virtual ~IUserContentManager() = default;

    // A position is an index into the group's contents: -1 at the end, 0 at the front.
    virtual IContentSource* persistentContentSource() const = 0;
    virtual std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() = 0;
    // Files become user contents of the named group (created when missing); throws
    // ContentCreationException for the files that did not, after placing the others.
    virtual void addContentToGroup(const QStringList& files, const QString& groupName, int position) = 0;
    virtual void addContentToGroup(const PathList& files, const QString& groupName, int position) = 0;
    virtual void addContentToGroup(const QStringList& files, const std::string& groupId, int position) = 0;
    virtual void addContentToGroup(const PathList& files, const std::string& groupId, int position) = 0;
    // The bytes become one user content appended to the group, whatever the position.
    virtual std::shared_ptr<IContent> addContentToGroup(std::shared_ptr<QByteArray> data, const QString& name,
                                                        const std::string& groupId, int position) = 0;
    virtual void addContentToGroup(const ContentList& contents, const QString& groupName, ContentList& placed,
                                   std::shared_ptr<IContentGroup>& group, int position) = 0;
    virtual std::shared_ptr<IContent> addTmpContent(const QString& file, QString& originalPath,
                                                    QString& dataPath) = 0;
    virtual void removeTmpContent(const ContentList& contents) = 0;
    virtual void cleanUpTmpContent() = 0;
    virtual void addContentToGroup(const ContentList& contents, const QString& groupName, int position) = 0;
    virtual void addContentToGroup(const ContentList& contents, const std::string& groupId, int position) = 0;
    virtual void setContent(const ContentList& contents, const IContentGroup* group) = 0;
    virtual void moveContent(const ContentList& contents, const IContentGroup* group, int position) = 0;
    virtual void removeContentFromGroup(const ContentList& contents, const IContentGroup* group) = 0;
    virtual bool setContentName(const IContent* content, const QString& name) = 0;
    virtual ContentList singleGroupUserContent(const IContentGroup* group) const = 0;
    virtual ContentList singleGroupUserContent(const ContentList& contents, const IContentGroup* group) const = 0;
    virtual bool isContentTypeSuppressed(const std::string& contentType) const = 0;
    virtual IContentGroupSource* groupSource() const = 0;
    virtual IContentGroup* addGroup(const QString& name, std::optional<std::string> id) = 0;
    virtual void addGroups(const ContentGroupList& groups) = 0;
    virtual void removeGroup(const IContentGroup* group) = 0;
    virtual void setGroupName(const IContentGroup* group, const QString& name) = 0;
    virtual IContentGroupSource* systemGroupsSource() const = 0;
    virtual void setContentUsed(const ContentList& contents, bool recordExternalFiles) = 0;
    virtual void removeFromRecentlyUsed(std::shared_ptr<const FileSystem::IPath> path) = 0;
    virtual EventHistory* eventHistory() const = 0;
};

} // namespace JXV::content::al
