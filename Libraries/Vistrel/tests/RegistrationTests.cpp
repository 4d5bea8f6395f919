/*
 * Checks which ids the Vistrel library's registration entry serves and what it does when a needed
 * service is absent. The first test goes through LibraryHandler, which loads Vistrel and a probe
 * library and fills one shared registry. The other two call the entry directly on an
 * ObjectRegistry that starts empty, so that a missing dependency shows as an exception and the
 * list of registered ids can be compared exactly.
 */
#include <Vistrel/IWidgetPriorityQueue.h>
#include <Vistrel/StartWidgetPriorities.h>
#include <Vistrel/VistrelIds.h>
#include <Vistrel/impl/SharedPixmapProvider.h>
#include <Vistrel/ViewFontMetricsProvider.h>

#include <Core/IObjectRegistry.h>
#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include <dlfcn.h>

namespace JXV::uibase {
namespace {

// Vistrel's own entry (every library exports one under the same name).
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    // Looked up once, on the first call, and kept for the process; a null result is kept as well,
    // so each later call would fail the assertion too.
    static const auto entry = [] {
        // RTLD_NOLOAD loads nothing: it yields a handle only if the library is already in the
        // process, so the entry belongs to the copy in use and not to a second one.
        void* library = dlopen(VELMORA_TEST_LIBRARY_DIR "/libVistrel.so", RTLD_NOW | RTLD_NOLOAD);
        // The symbol is looked up through this handle because the name alone does not tell the
        // libraries apart.
        return library != nullptr ? reinterpret_cast<RegisterObjectFunction>(dlsym(library, "registerObject")) : nullptr;
    }();
    ASSERT_NE(entry, nullptr);
    entry(id, std::move(registry));
}

TEST(VistrelRegistrationTest, ASecondLibraryFetchesTheProviderThatVistrelRegistered)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR) << QStringLiteral(VISTREL_PROBE_DIR);
    configuration.applicationMemoryFile = QString();
    configuration.requests = {{"Vistrel", "VIEW_FONT_METRICS_PROVIDER"},
                              {"Vistrel", "START_WIDGET_QUEUE"},
                              {"Vistrel", "UI_SHARED_PIXMAP_PROVIDER"},
                              {"VistrelMetricsProbe", "VISTREL_METRICS_PROBE"}};
    // Declared before the registry pointer and the provider, so it is destroyed after both.
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"Vistrel", "VistrelMetricsProbe"});
    const auto registry = handler.getObjectRegistry();

    const auto provider = registry->getObject<worksheet::model::IViewFontMetricsProvider>(VIEW_FONT_METRICS_PROVIDER_ID);
    EXPECT_TRUE(registry->getObjectIfAvailable<IRegisteredObject>("VISTREL_METRICS_PROBE"));
    // The probe holds the very object: one more reference than the registry's and ours.
    EXPECT_EQ(provider.use_count(), 3);
    EXPECT_TRUE(registry->getObject<IWidgetPriorityQueue<StartWidgetPriorities>>(START_WIDGET_QUEUE_ID));
    EXPECT_TRUE(registry->getObject<ISharedPixmapProvider>(UI_SHARED_PIXMAP_PROVIDER_ID));
    registry->releaseRegisteredObjects();
}

TEST(VistrelRegistrationTest, ServesItsIdsOnlyAsSpelledAndNeedsNothingForQueueAndMetrics)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    // Other case, a trailing blank, unknown ids and the empty string must all be ignored without
    // an exception. They share one registry, so the single check after the loop covers all six.
    for (const std::string id : {"view_font_metrics_provider", "Start_Widget_Queue", "UI_SHARED_PIXMAP_PROVIDER ",
                                 "CONTEXT_HELP", "MAIN_WINDOW", ""})
        registerObject(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());
    // The tooltip manager needs the Core services: without them it throws and registers nothing.
    EXPECT_THROW(registerObject(ADVANCED_TOOL_TIP_MANAGER_ID, registry), BaseException);
    EXPECT_TRUE(registry->registeredObjectIds().empty());

    registerObject(START_WIDGET_QUEUE_ID, registry);
    registerObject(VIEW_FONT_METRICS_PROVIDER_ID, registry);
    // The comparison is exact: it fails on a third entry, on a missing one and on another order.
    EXPECT_EQ(registry->registeredObjectIds(),
              (std::vector<std::string>{START_WIDGET_QUEUE_ID, VIEW_FONT_METRICS_PROVIDER_ID}));
    EXPECT_TRUE(registry->getObject<ViewFontMetricsProvider>(VIEW_FONT_METRICS_PROVIDER_ID));
}

TEST(VistrelRegistrationTest, AFailingLookupRegistersNothing)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    // An exact id, unlike the one with a trailing blank above, so the entry does try to build the
    // provider and throws because the registry offers nothing it needs.
    EXPECT_THROW(registerObject(UI_SHARED_PIXMAP_PROVIDER_ID, registry), BaseException);
    EXPECT_TRUE(registry->registeredObjectIds().empty());
}

} // namespace
} // namespace JXV::uibase
