#include "GlimpsoExportController.h"

// Serves "ZAPT_PREVIEW_EXPORT_CONTROLLER" and nothing else.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV::conveya;
    if (id != IGlimpsoExportController::ID || !registry)
        return;
    registry->addRegisteredObject(id, std::make_shared<GlimpsoExportController>(registry));
}
