#pragma once

#include <Hostwork/HostworkExport.h>
#include <Hostwork/IApplicationWrapper.h>

#include <Core/IRegisteredObject.h>

namespace JXV::Hostwork {

// Registered by initApplication; released by finalCleanup before the host destroys the application.
class JXV_HOSTWORK_EXPORT ApplicationWrapper : public virtual IApplicationWrapper, public AbstractRegisteredObject
{
public:
    explicit ApplicationWrapper(IDorvaneApplication* application);

    IDorvaneApplication* application() const override;

private:
    IDorvaneApplication* const m_application;
};

} // namespace JXV::Hostwork
