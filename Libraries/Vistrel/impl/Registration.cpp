// The library's entry: builds the base UI's services on request.

#include <Vistrel/StartWidgetPriorities.h>
#include <Vistrel/VistrelIds.h>
#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipRegistration.h>
#include <Vistrel/impl/SharedPixmapProvider.h>
#include <Vistrel/ViewFontMetricsProvider.h>
#include <Vistrel/impl/WidgetPriorityQueue.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>

// The chain compares the requested id with the ids known here and adds the new object to the
// registry under that id. An id that matches no branch registers nothing.
JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV::uibase;
    if (id == ADVANCED_TOOL_TIP_MANAGER_ID) {
        JXV::registerAdvancedToolTipManager(id, registry);
    } else if (id == UI_SHARED_PIXMAP_PROVIDER_ID) {
        // The provider stores this factory as a weak pointer, so another owner has to keep it
        // alive for paths to be created through it.
        auto factory = registry->getObject<JXV::FileSystem::IPathFactory>(JXV::FileSystem::IPathFactory::ID);
        registry->addRegisteredObject(id, std::make_shared<SharedPixmapProvider>(std::move(factory)));
    } else if (id == START_WIDGET_QUEUE_ID) {
        registry->addRegisteredObject(id, std::make_shared<WidgetPriorityQueue<StartWidgetPriorities>>());
    } else if (id == VIEW_FONT_METRICS_PROVIDER_ID) {
        registry->addRegisteredObject(id, std::make_shared<ViewFontMetricsProvider>());
    }
}
