// A second library that fetches the tooltip manager through its interface, as the host does, and
// registers what it got under "TOOLTIP_PROBE".

#include <Vistrel/AdvancedToolTips/IAdvancedToolTipManager.h>

#include <Core/IObjectRegistry.h>

namespace {

class ManagerHolder : public JXV::AbstractRegisteredObject
{
public:
    explicit ManagerHolder(std::shared_ptr<JXV::IAdvancedToolTipManager> manager) : m_manager(std::move(manager)) {}
    std::shared_ptr<JXV::IAdvancedToolTipManager> m_manager;
};

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (id != "TOOLTIP_PROBE")
        return;
    auto manager = registry->getObject<JXV::IAdvancedToolTipManager>(JXV::IAdvancedToolTipManager::ID);
    registry->addRegisteredObject(id, std::make_shared<ManagerHolder>(std::move(manager)));
}
