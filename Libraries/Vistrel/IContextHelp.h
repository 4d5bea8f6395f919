// IContextHelp ("CONTEXT_HELP"), the host's help.
#pragma once

#include <Core/IRegisteredObject.h>

namespace JXV::uibase {

// The host's help ("CONTEXT_HELP").
class IContextHelp : public virtual IRegisteredObject
{
public:
    ~IContextHelp() override = default;

    // Opens the help topic with this id.
    virtual void showHelp(int topicId) = 0;
};

} // namespace JXV::uibase
