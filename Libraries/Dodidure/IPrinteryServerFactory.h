// IPrinteryServerFactory ("PRINTERY_SERVER_FACTORY_ID"), which makes print-shop clients.
#pragma once

#include <Dodidure/IPrinteryServer.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::printery {

// Makes print-shop clients ("PRINTERY_SERVER_FACTORY_ID"); every call makes a new one.
class IPrinteryServerFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "PRINTERY_SERVER_FACTORY_ID";

    ~IPrinteryServerFactory() override = default;

    // A client whose requests time out after timeoutSeconds; 0 or less gives 10 seconds.
    virtual std::shared_ptr<IPrinteryServer> create(int timeoutSeconds) const = 0;
};

} // namespace JXV::printery
