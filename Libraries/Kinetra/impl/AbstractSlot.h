#pragma once

#include <Kinetra/ISlot.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace JXV::Kinetra {

// The connection list every slot keeps: each connection once, in the order of attachment. A slot
// shared by many nodes (a page's outputs feed every item on it) holds as many connections, so
// membership and order are kept keyed beside the list.
class AbstractSlot : public virtual ISlot
{
public:
    void addConnection(const std::shared_ptr<Connection>& connection) override;
    void removeConnection(const std::shared_ptr<Connection>& connection) override;
    // Final, so the slot templates read their list without a virtual call.
    const std::vector<std::shared_ptr<Connection>>& connections() const final { return m_connections; }

    // A number that grows with the order of attachment, for a connection the slot holds.
    std::optional<std::uint64_t> attachmentOrder(const Connection* connection) const;

protected:
    bool holds(const std::shared_ptr<Connection>& connection) const;

private:
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::unordered_map<const Connection*, std::uint64_t> m_attachmentOrder;
    std::uint64_t m_nextAttachment = 0;
};

} // namespace JXV::Kinetra
