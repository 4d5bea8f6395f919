#include <Core/IObjectRegistry.h>

// Loading the library is what counts for now: no id is served yet.
JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
