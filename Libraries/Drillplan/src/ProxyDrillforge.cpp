/*
 * Answers whether recomputation is allowed on behalf of a list of weakly held configurations:
 * init() stores the list, and one yes is enough.
 */
#include <Drillplan/ProxyDrillforge.h>

#include <Core/IObjectRegistry.h>

namespace JXV::drillforge::model {

const std::string IProxyDrillforge::COMPONENT_TYPE_ID = "PROXY_EXERCISE_GENERATOR";

std::shared_ptr<IProxyDrillforge> IProxyDrillforge::create() { return std::make_shared<ProxyDrillforge>(); }

bool ProxyDrillforge::isRecomputationAllowed() const
{
    // Stays false for an empty list or one whose entries have expired; the first yes ends the
    // loop.
    bool allowed = false;
    for (auto it = m_configurations.begin(); it != m_configurations.end() && !allowed; ++it) {
        // A configuration that is gone can no longer allow anything.
        if (const auto configuration = it->lock())
            allowed = configuration->isRecomputationAllowed();
    }
    return allowed;
}

void ProxyDrillforge::init(const std::vector<std::weak_ptr<IExerciseConfig>>& configurations)
{
    // Handing the proxy its own list needs no copy.
    if (&configurations != &m_configurations)
        m_configurations = configurations;
}

} // namespace JXV::drillforge::model

// This library serves no id.
JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
