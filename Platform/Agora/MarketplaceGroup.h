#pragma once

#include <QString>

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

} // namespace JXV::marketplace
