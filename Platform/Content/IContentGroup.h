// IContentGroup and its source, factory and serializer: named lists of contents, the system's and the user's.
#pragma once

#include <Content/IContentRef.h>

#include <Core/EventHistory.h>
#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::content {

// The system's list of recently used contents, in the system groups source.
inline constexpr const char* RECENTLY_USED_GROUP_ID = "{5352b10c-0000-0000-0000-b1c73f1869af}";
inline constexpr const char* RECENTLY_USED_GROUP_NAME = "Recently Used";
// Contents saved from a broken state, in the user group source.
inline constexpr const char* RECOVERY_GROUP_ID = "{959b9e48-0000-0000-0000-4cd83ea9e78d}";
inline constexpr const char* RECOVERY_GROUP_NAME = "Recovery";

using ContentRefList = std::vector<std::shared_ptr<IContentRef>>;

// What a group shows about itself: a text and a list of codes.
struct ContentGroupDescriptor
{
    QString text;
    std::vector<int> codes;
    bool operator==(const ContentGroupDescriptor&) const = default;
};

// A named, ordered list of content references, found by its id in a group source.
class IContentGroup
{
public:
    virtual ~IContentGroup() = default;

    virtual std::string id() const = 0;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual ContentRefList contentRefs() const = 0;
    virtual void setContentRefs(ContentRefList refs) = 0;
    // Groups of the older catalogues carry one; others answer an empty record.
    virtual ContentGroupDescriptor descriptor() const { return {}; }
    // Emitted after the references or the name changed.
    virtual nod::connection connectChanged(std::function<void()> slot) = 0;
    virtual nod::connection connectNameChanged(std::function<void(const QString&)> slot) = 0;
};

using ContentGroupList = std::vector<std::shared_ptr<IContentGroup>>;

// The groups of one kind ("USER_GROUP_SOURCE", "SYSTEM_GROUPS_SOURCE"), in the order they were added.
class IContentGroupSource : public virtual IRegisteredObject
{
public:
    static constexpr const char* USER_ID = "USER_GROUP_SOURCE";
    static constexpr const char* SYSTEM_ID = "SYSTEM_GROUPS_SOURCE";

    virtual ContentGroupList groups() const = 0;
    virtual std::shared_ptr<IContentGroup> groupByID(const std::string& id) const = 0;
    virtual std::shared_ptr<IContentGroup> groupByName(const QString& name) const = 0;
    // A group whose id is already there replaces the one held.
    virtual void addGroups(const ContentGroupList& groups) = 0;
    virtual void removeGroups(const ContentGroupList& groups) = 0;
    // Emitted after groups were added or removed.
    virtual nod::connection connectGroupsChanged(std::function<void()> slot) = 0;
    // What happened to the source (its catalogue read well or not); empty for a source that keeps none.
    virtual EventHistory* eventHistory() const { return nullptr; }
};

// Makes groups ("CONTENT_GROUP_FACTORY"); an empty or missing id gets a new one of the
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" form.
class IContentGroupFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_GROUP_FACTORY";
    virtual std::shared_ptr<IContentGroup> createGroup(const std::optional<std::string>& id) const = 0;
};

// Writes a group source to a file and reads one back ("CONTENT_GROUP_SOURCE_SERIALIZER").
class IContentGroupSourceSerializer : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_GROUP_SOURCE_SERIALIZER";

    // Replaces the file whole (a reader never sees half of it); false when it could not be written.
    virtual bool serialize(const IContentGroupSource& source, const std::shared_ptr<FileSystem::IPath>& file) const = 0;
    // Why the last serialize returned false: one line naming the file and the cause; empty after one
    // that wrote.
    virtual QString lastWriteProblem() const { return {}; }
    // A new source with the file's groups, or BaseException naming what is wrong: nothing is given
    // for a file that is only partly usable.
    virtual std::shared_ptr<IContentGroupSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const = 0;
};

} // namespace JXV::content
