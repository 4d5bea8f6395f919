#include <Core/IObjectRegistry.h>

// The library serves no id: its contribution is the cell factories its registrators add at load.
JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
