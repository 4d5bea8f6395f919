/*
 * Creates clients from weakly held services, so that the factory does not prolong their lifetime.
 */
#include <Dodidure/impl/PrinteryServerFactory.h>

#include <Dodidure/impl/CPrinteryServer.h>

namespace JXV::printery {

PrinteryServerFactory::PrinteryServerFactory(const std::shared_ptr<IPrintManager>& printManager,
                                             const std::shared_ptr<network::IHttpAccess>& httpAccess,
                                             const std::shared_ptr<IApplicationConfiguration>& configuration)
    : m_configuration(configuration), m_httpAccess(httpAccess), m_printManager(printManager)
{
}

std::shared_ptr<IPrinteryServer> PrinteryServerFactory::create(int timeoutSeconds) const
{
    // A service that is gone by now is passed on as null; the locked pointers live only until the
    // client is built.
    return std::make_shared<CPrinteryServer>(m_printManager.lock(), m_httpAccess.lock(), m_configuration.lock(),
                                             timeoutSeconds);
}

} // namespace JXV::printery
