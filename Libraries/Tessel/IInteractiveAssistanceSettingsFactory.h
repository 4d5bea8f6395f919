// IInteractiveAssistanceSettingsFactory, the service through which documents get new assistance settings.
#pragma once

#include <Tessel/IInteractiveAssistanceSettings.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {

// The registry service through which documents get new assistance settings.
class IInteractiveAssistanceSettingsFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY";

    ~IInteractiveAssistanceSettingsFactory() override = default;

    // New settings at their defaults, bound to the user's application memory.
    virtual std::shared_ptr<IInteractiveAssistanceSettings> create() const = 0;
};

} // namespace JXV::worksheet::model
