// The registry ids of the base UI: the services Vistrel registers and those its widgets fetch.
#pragma once

// The registry ids of the base UI: the four services Vistrel registers itself and the services the
// host registers that Vistrel's widgets and other libraries fetch.

#include <string>

namespace JXV::uibase {

// Served by Vistrel's registerObject.
inline const std::string ADVANCED_TOOL_TIP_MANAGER_ID = "ADVANCED_TOOL_TIP_MANAGER";
inline const std::string UI_SHARED_PIXMAP_PROVIDER_ID = "UI_SHARED_PIXMAP_PROVIDER";
inline const std::string START_WIDGET_QUEUE_ID = "START_WIDGET_QUEUE";
inline const std::string VIEW_FONT_METRICS_PROVIDER_ID = "VIEW_FONT_METRICS_PROVIDER";

// Served by the host.
inline const std::string CONTEXT_HELP_ID = "CONTEXT_HELP";
inline const std::string DOCUMENT_ITEM_HELPER_ID = "DOCUMENT_ITEM_HELPER";
inline const std::string ITEM_TOOLBAR_REGISTRY_ID = "ITEM_TOOLBAR_REGISTRY";
inline const std::string MAIN_WINDOW_ID = "MAIN_WINDOW";

} // namespace JXV::uibase
