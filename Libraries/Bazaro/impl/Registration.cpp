// The library's entry. The host builds the marketplace controller itself, so no id is served; the
// entry exists so that the library handler loads the library.

#include <Core/IObjectRegistry.h>

JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
