// Hands the legacy archive's object factory the generic view factories the libraries serve.
#pragma once

#include <Core/IObjectRegistry.h>

namespace JXV::Host {

// Hands the legacy archive's object factory the generic view node and node-component factories the
// libraries serve. It holds them weakly: they go with the registry at the final clean-up. The host has
// no generator views or helper constructors to give it.
void connectObjectFactory(const IObjectRegistry& registry);

} // namespace JXV::Host
