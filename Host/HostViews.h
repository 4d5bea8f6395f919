// The host's view node and node-component factory creators, added to Panora's registries.
#pragma once

namespace JXV::Host {

// Adds the host's view node factory creator (for the document and its pages) and its node-component
// factory creator to Panora's registries. Called at start, before the libraries are loaded, so the
// generic view factories list them.
void addHostViewCreators();

} // namespace JXV::Host
