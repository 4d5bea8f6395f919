/*
 * Creates authenticators from configurations, keeps them by id and copies their events into one
 * shared history. Registration has to come before lookup, since a lookup only searches what is
 * already in the map.
 */
#include "DefaultRequestAuthenticatorProvider.h"

#include "RequestAuthenticatorFactory.h"

#include <Wirely/Authentication/IRequestAuthenticator.h>

#include <Core/EventHistory.h>
#include <Core/Secrets.h>

namespace JXV::network {

DefaultRequestAuthenticatorProvider::DefaultRequestAuthenticatorProvider()
    : m_eventHistory(std::make_shared<EventHistory>(false))
{
}

DefaultRequestAuthenticatorProvider::~DefaultRequestAuthenticatorProvider()
{
    // The history is released before the connections are cut, and the authenticators go last, so
    // an event they raise while being destroyed no longer reaches a slot of this provider.
    m_eventHistory.reset();
    for (auto connection = m_eventConnections.rbegin(); connection != m_eventConnections.rend(); ++connection)
        connection->disconnect();
    m_authenticators.clear();
}

void DefaultRequestAuthenticatorProvider::registerAuthenticators(std::shared_ptr<IObjectRegistry> registry,
                                                                 const std::vector<AuthenticatorConfig>& configs)
{
    const RequestAuthenticatorFactory factory(std::move(registry));
    for (const AuthenticatorConfig& config : configs) {
        const std::string secret = secrets::value(config.secretId).toStdString();
        auto authenticator = factory.createAuthenticator(config.id, config.description, secret);
        m_authenticators[config.id] = authenticator;
        const std::shared_ptr<EventHistory> own = authenticator->eventHistory();
        // The slot holds the history weakly, so a connection does not keep it alive; once the
        // history is gone, events are dropped.
        const std::weak_ptr<EventHistory> gathered = m_eventHistory;
        m_eventConnections.push_back(own->eventAddedSignal().connect([gathered](EventHistory::EventPtr event) {
            if (const auto history = gathered.lock())
                history->addEvent(std::move(event));
        }));
        // Events recorded before the connection was made, such as during construction, never
        // passed through the slot, so they are copied here.
        for (const EventHistory::EventPtr& event : own->events())
            m_eventHistory->addEvent(event);
    }
}

std::shared_ptr<IRequestAuthenticator> DefaultRequestAuthenticatorProvider::authenticator(std::optional<std::string> id) const
{
    if (!id)
        return nullptr;
    const auto found = m_authenticators.find(*id);
    if (found == m_authenticators.end())
        return nullptr;
    // Every successful lookup activates the authenticator; a missing or unknown id returns null
    // above and activates nothing.
    found->second->setActive(true);
    return found->second;
}

} // namespace JXV::network
