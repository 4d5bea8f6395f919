#pragma once

#include <Dodidure/IPrintManager.h>
#include <Dodidure/IPrinteryServerFactory.h>

#include <Content/IHttpAccess.h>

#include <Core/IApplicationConfiguration.h>

#include <memory>

namespace JXV::printery {

// Makes a new client per call over the services as they are at that moment; holds them weakly.
class PrinteryServerFactory : public virtual IPrinteryServerFactory, public AbstractRegisteredObject
{
public:
    PrinteryServerFactory(const std::shared_ptr<IPrintManager>& printManager,
                          const std::shared_ptr<network::IHttpAccess>& httpAccess,
                          const std::shared_ptr<IApplicationConfiguration>& configuration);

    std::shared_ptr<IPrinteryServer> create(int timeoutSeconds) const override;

private:
    std::weak_ptr<IApplicationConfiguration> m_configuration;
    std::weak_ptr<network::IHttpAccess> m_httpAccess;
    std::weak_ptr<IPrintManager> m_printManager;
};

} // namespace JXV::printery
