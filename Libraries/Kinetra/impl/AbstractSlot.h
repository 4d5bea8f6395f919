#pragma once

#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/ConnectionList.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

// The connection list every slot keeps: each connection once, in the order of attachment. A slot
// shared by many nodes (a page's outputs feed every item on it) holds as many connections, so
// membership, order and removal are keyed. The list is kept apart, made on the first connection: a
// step reads a slot's value or its sources next to the slot's type, and the list would push them away.
class JXV_KINETRA_EXPORT AbstractSlot : public virtual ISlot
{
public:
    AbstractSlot();
    ~AbstractSlot() override;

    void addConnection(const std::shared_ptr<Connection>& connection) override;
    void removeConnection(const std::shared_ptr<Connection>& connection) override;
    // Final, so the slot templates read their list without a virtual call.
    const std::vector<std::shared_ptr<Connection>>& connections() const final
    {
        return m_connections ? m_connections->list() : noConnections();
    }

    // A number that grows with the order of attachment, for a connection the slot holds.
    std::optional<std::uint64_t> attachmentOrder(const Connection* connection) const;
    // The first connection, in the order of attachment, whose innermost end is the input slot of
    // that name on target; null when there is none. Long lists are looked up by that end.
    std::shared_ptr<Connection> firstConnectionEndingAt(const INode& target, const std::string& slotName) const;

protected:
    bool holds(const std::shared_ptr<Connection>& connection) const;

private:
    struct EndIndex;

    static const std::vector<std::shared_ptr<Connection>>& noConnections();

    std::unique_ptr<ConnectionList> m_connections;
    // Made on the first lookup of a long list, extended by the connections attached since, and
    // dropped by a removal (which moves the places it keeps).
    mutable std::unique_ptr<EndIndex> m_ends;
};

} // namespace JXV::Kinetra
