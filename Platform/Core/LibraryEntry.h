// The registerObject entry of the already loaded library that holds an address.
#pragma once

#include <Core/IObjectRegistry.h>

#include <dlfcn.h>

namespace JXV {

// The registerObject entry of the already loaded library that holds address. Every
// library exports an entry of that name, so a plain call would reach whichever the
// linker picked first; tests of one library's entry call it through this.
inline RegisterObjectFunction libraryEntryContaining(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return nullptr;
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<RegisterObjectFunction>(dlsym(library, "registerObject")) : nullptr;
}

} // namespace JXV
