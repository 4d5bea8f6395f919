// MarketplaceGroup, one category of the marketplace with its sub-categories.
#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace JXV::marketplace {

// One category of the marketplace with its sub-categories.
class MarketplaceGroup
{
public:
    MarketplaceGroup() = default;
    MarketplaceGroup(unsigned long id, QString name, std::vector<MarketplaceGroup> children = {}, bool locked = false,
                     bool misc = false)
        : m_id(id), m_name(std::move(name)), m_children(std::move(children)), m_locked(locked), m_misc(misc)
    {
    }

    unsigned long id() const { return m_id; }
    const QString& name() const { return m_name; }
    const std::vector<MarketplaceGroup>& children() const { return m_children; }
    // Its worksheets are offered only to teachers with the right licence.
    bool isLocked() const { return m_locked; }
    // The catch-all category of its parent.
    bool isMiscGroup() const { return m_misc; }

    std::vector<MarketplaceGroup>& children() { return m_children; }

    bool operator==(const MarketplaceGroup&) const = default;

private:
    unsigned long m_id = 0;
    QString m_name;
    std::vector<MarketplaceGroup> m_children;
    bool m_locked = false;
    bool m_misc = false;
};

// The category with the id in the trees, pre-order; null when none.
inline const MarketplaceGroup* findGroup(const std::vector<MarketplaceGroup>& groups, unsigned long id)
{
    for (const MarketplaceGroup& group : groups) {
        if (group.id() == id)
            return &group;
        if (const MarketplaceGroup* found = findGroup(group.children(), id))
            return found;
    }
    return nullptr;
}

// The id of the category reached by the names from a root category down; 0 when there is none.
inline unsigned long groupIdByPath(const std::vector<MarketplaceGroup>& groups, const std::vector<QString>& names)
{
    const std::vector<MarketplaceGroup>* level = &groups;
    unsigned long id = 0;
    for (const QString& name : names) {
        const auto found = std::find_if(level->begin(), level->end(),
                                        [&name](const MarketplaceGroup& group) { return group.name() == name; });
        if (found == level->end())
            return 0;
        id = found->id();
        level = &found->children();
    }
    return id;
}

} // namespace JXV::marketplace
