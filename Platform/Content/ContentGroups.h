// Content groups, their group sources and factory, and the serializer of group files.
#pragma once

#include <Content/ContentExport.h>
#include <Content/IContentGroup.h>
#include <Content/IContentRefFactory.h>

#include <Core/Signals/Signal.h>

#include <mutex>
#include <unordered_map>

namespace JXV::content {

class JXV_CONTENT_EXPORT ContentGroup : public IContentGroup
{
public:
    ContentGroup(std::string id, QString name = {}) : m_id(std::move(id)), m_name(std::move(name)) {}

    std::string id() const override { return m_id; }
    QString name() const override { return m_name; }
    void setName(const QString& name) override;
    ContentRefList contentRefs() const override { return m_refs; }
    void setContentRefs(ContentRefList refs) override;
    ContentGroupDescriptor descriptor() const override { return m_descriptor; }
    void setDescriptor(ContentGroupDescriptor descriptor) { m_descriptor = std::move(descriptor); }
    nod::connection connectChanged(std::function<void()> slot) override { return m_changed.connect(std::move(slot)); }
    nod::connection connectNameChanged(std::function<void(const QString&)> slot) override
    {
        return m_nameChanged.connect(std::move(slot));
    }

private:
    std::string m_id;
    QString m_name;
    ContentRefList m_refs;
    ContentGroupDescriptor m_descriptor;
    Signals::Signal<> m_changed;
    Signals::Signal<const QString&> m_nameChanged;
};

class JXV_CONTENT_EXPORT ContentGroupSource : public IContentGroupSource, public AbstractRegisteredObject
{
public:
    ContentGroupList groups() const override { return m_groups; }
    std::shared_ptr<IContentGroup> groupByID(const std::string& id) const override;
    std::shared_ptr<IContentGroup> groupByName(const QString& name) const override;
    void addGroups(const ContentGroupList& groups) override;
    void removeGroups(const ContentGroupList& groups) override;
    nod::connection connectGroupsChanged(std::function<void()> slot) override
    {
        return m_groupsChanged.connect(std::move(slot));
    }
    EventHistory* eventHistory() const override { return m_events.get(); }

private:
    void reindex();

    ContentGroupList m_groups;
    // Position of each group by id, so adding many groups stays linear.
    std::unordered_map<std::string, std::size_t> m_positions;
    Signals::Signal<> m_groupsChanged;
    std::unique_ptr<EventHistory> m_events = std::make_unique<EventHistory>(true);
};

class JXV_CONTENT_EXPORT ContentGroupFactory : public IContentGroupFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<IContentGroup> createGroup(const std::optional<std::string>& id) const override;
};

// Group files as {"formatVersion": 1, "groups": [{"id", "name", "contents": [path text, …]}]}. The
// path texts become references through the reference factory.
class JXV_CONTENT_EXPORT ContentGroupSourceSerializer : public IContentGroupSourceSerializer, public AbstractRegisteredObject
{
public:
    explicit ContentGroupSourceSerializer(std::weak_ptr<IContentRefFactory> refFactory);

    bool serialize(const IContentGroupSource& source, const std::shared_ptr<FileSystem::IPath>& file) const override;
    QString lastWriteProblem() const override;
    std::shared_ptr<IContentGroupSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const override;

    // The bytes of a group file, and a source from them; the file operations are these around
    // the file's bytes.
    QByteArray toBytes(const IContentGroupSource& source) const;
    std::shared_ptr<IContentGroupSource> fromBytes(const QByteArray& bytes, const QString& origin) const;

    // Limits on what one group file may hold.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;
    static constexpr int maxGroups = 100000;
    static constexpr int maxContentsPerGroup = 1000000;

private:
    std::weak_ptr<IContentRefFactory> m_refFactory;
    mutable QString m_lastWriteProblem;
};

} // namespace JXV::content
