#pragma once

#include <Kinetra/ISlot.h>

#include <memory>
#include <vector>

namespace JXV::Kinetra {

// The connection list every slot keeps: each connection once, in the order of attachment.
class AbstractSlot : public virtual ISlot
{
public:
    void addConnection(const std::shared_ptr<Connection>& connection) override;
    void removeConnection(const std::shared_ptr<Connection>& connection) override;
    // Final, so the slot templates read their list without a virtual call.
    const std::vector<std::shared_ptr<Connection>>& connections() const final { return m_connections; }

protected:
    bool holds(const std::shared_ptr<Connection>& connection) const;

private:
    std::vector<std::shared_ptr<Connection>> m_connections;
};

} // namespace JXV::Kinetra
