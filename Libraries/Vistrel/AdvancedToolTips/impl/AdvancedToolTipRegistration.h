#pragma once

#include <memory>
#include <string>

namespace JXV {

class IObjectRegistry;

// Builds the advanced tooltip manager from the registry's services and registers it under id.
void registerAdvancedToolTipManager(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry);

} // namespace JXV
