/*
 * Tests the two factory bases through small subclasses: exact matching of type names, weak caching
 * of services from the object registry, and the making of nodes by type. The service tests run the
 * same steps over the table from accessors(), so a rule holds for view and component factories
 * alike. CountingRegistry counts the lookups for an id, which tells a cache hit from a fetch.
 */
#include "PanoraTestSupport.h"

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/FeatureRegistry.h>

#include <gtest/gtest.h>

#include <functional>

using namespace JXV;
using namespace JXV::worksheet;
using namespace JXV::worksheet::view;
using namespace JXV::worksheet::view::test;

namespace {

// A view node factory that is registered itself, so it can stand as "GENERIC_VIEW_NODE_FACTORY".
class RegisteredViewFactory : public TestViewFactory, public AbstractRegisteredObject
{
public:
    using TestViewFactory::TestViewFactory;
};

// One cached accessor of either base, seen the same way: call it on a factory made with the registry.
struct Accessor
{
    const char* id;
    // The whole text thrown when the service is not cached and the registry is gone.
    const char* undefinedMessage;
    // Makes a new service on each call, so a test can replace the registered one by another under
    // the same id.
    std::function<std::shared_ptr<IRegisteredObject>()> makeService;
    // The factory is handed around as shared_ptr<void> so that both kinds fit in one table. It may
    // only be given to the call of the same row, which casts it back without a check.
    std::function<std::shared_ptr<void>(const std::shared_ptr<IObjectRegistry>&)> makeFactory;
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> call;
};

// FEATURE_REGISTRY has two rows because view and component factories each offer that accessor and
// both have to keep the caching rules.
std::vector<Accessor> accessors()
{
    auto viewFactory = [](const std::shared_ptr<IObjectRegistry>& registry) -> std::shared_ptr<void> {
        return std::make_shared<TestViewFactory>(registry, std::vector<QString>{});
    };
    auto componentFactory = [](const std::shared_ptr<IObjectRegistry>& registry) -> std::shared_ptr<void> {
        return std::make_shared<TestComponentFactory>(registry, std::vector<std::string>{});
    };
    // A void pointer must be cast back to the very class it was made from. The makers above create
    // TestViewFactory and TestComponentFactory, so a cast to one of their bases could give a wrong
    // address.
    auto asView = [](const std::shared_ptr<void>& f) { return std::static_pointer_cast<TestViewFactory>(f); };
    auto asComponent = [](const std::shared_ptr<void>& f) { return std::static_pointer_cast<TestComponentFactory>(f); };
    return {
        {"GENERIC_MODEL_NODE_FACTORY", "Trying to access undefined model-node-factory",
         [] { return std::make_shared<TestModelNodeFactory>(); }, viewFactory,
         [asView](const std::shared_ptr<void>& f) -> std::shared_ptr<void> { return asView(f)->modelNodeFactory(); }},
        {"GENERIC_VIEW_NODE_FACTORY", "Trying to access undefined view-node-factory",
         [] { return std::make_shared<RegisteredViewFactory>(nullptr, std::vector<QString>{}); }, viewFactory,
         [asView](const std::shared_ptr<void>& f) -> std::shared_ptr<void> { return asView(f)->viewNodeFactory(); }},
        {"FEATURE_REGISTRY", "Trying to access undefined featureRegistry",
         [] { return std::make_shared<FeatureRegistry>(); }, viewFactory,
         [asView](const std::shared_ptr<void>& f) -> std::shared_ptr<void> { return asView(f)->featureRegistry(); }},
        {"FEATURE_REGISTRY", "Trying to access undefined featureRegistry",
         [] { return std::make_shared<FeatureRegistry>(); }, componentFactory,
         [asComponent](const std::shared_ptr<void>& f) -> std::shared_ptr<void> {
             return asComponent(f)->featureRegistry();
         }},
    };
}

} // namespace

TEST(FactoryBases, SupportedTypesAreMatchedExactly)
{
    const TestViewFactory empty(nullptr, {});
    EXPECT_TRUE(empty.supportedTypes().empty());
    EXPECT_FALSE(empty.supportsType(QString()));
    EXPECT_FALSE(empty.supportsType(QStringLiteral("DOCUMENT")));

    TestViewFactory views(nullptr, {QStringLiteral("DOCUMENT"), QStringLiteral("DOCUMENTPAGE")});
    // A change of case, a trailing blank and a mere prefix each make another name. DOCUMENT being
    // a prefix of DOCUMENTPAGE must not matter either.
    const std::pair<const char*, bool> viewCases[] = {
        {"DOCUMENT", true}, {"DOCUMENTPAGE", true}, {"document", false}, {"DOCUMENT ", false}, {"DOC", false}, {"", false}};
    for (const auto& [name, supported] : viewCases)
        EXPECT_EQ(views.supportsType(QString::fromLatin1(name)), supported) << name;

    // The length is given because the literal holds a NUL: five letters, the NUL and X make 7.
    // Without it the string would end after CItem and equal the first type.
    const std::string withNul("CItem\0X", 7);
    TestComponentFactory components(nullptr, {"CItem", withNul});
    const std::pair<std::string, bool> componentCases[] = {{"CItem", true},  {withNul, true},
                                                            {std::string("CItem\0", 6), false},
                                                            {"citem", false}, {"CIte", false}, {"", false}};
    // A failure is labelled with the size, since a NUL in the name would blur the output: 5, 7 and
    // 6 tell the three CItem forms apart.
    for (const auto& [name, supported] : componentCases)
        EXPECT_EQ(components.supportsType(name), supported) << name.size();

    views.setSupportedTypes({QStringLiteral("PAGE")});
    EXPECT_EQ(views.supportedTypes(), std::vector<QString>{QStringLiteral("PAGE")});
    // The list is set from the factory's own answer. It has to come out unchanged even if the
    // argument refers to the list being replaced.
    views.setSupportedTypes(views.supportedTypes());
    EXPECT_EQ(views.supportedTypes(), std::vector<QString>{QStringLiteral("PAGE")});
    components.setSupportedTypes(components.supportedTypes());
    EXPECT_EQ(components.supportedTypes().size(), 2u);
}

// Follows one service through its life: fetched once, kept while someone holds it although the
// registry has moved on, and fetched anew when nobody does.
TEST(FactoryBases, ServicesAreCachedWeaklyAndFetchedAgainOnceReleased)
{
    for (const Accessor& accessor : accessors()) {
        SCOPED_TRACE(accessor.id);
        auto registry = std::make_shared<CountingRegistry>();
        auto service = accessor.makeService();
        // Watches the service without owning it. The move on the next line leaves the registry as
        // its only owner until the accessor is called.
        const std::weak_ptr<IRegisteredObject> watchedService = service;
        registry->addRegisteredObject(accessor.id, std::move(service));
        const auto factory = accessor.makeFactory(registry);

        // Both results are kept on purpose: they are what holds the old service alive once the
        // registry drops it for the replacement.
        auto first = accessor.call(factory);
        auto second = accessor.call(factory);
        EXPECT_EQ(first, second);
        EXPECT_EQ(registry->lookups[accessor.id], 1);

        // Replaced in the registry but still held here: the cache still yields it, without a lookup.
        registry->addRegisteredObject(accessor.id, accessor.makeService());
        EXPECT_EQ(accessor.call(factory), first);
        EXPECT_EQ(registry->lookups[accessor.id], 1);

        // Released by its last holder (the factory holds it weakly): looked up again.
        first.reset();
        second.reset();
        // The registry holds the replacement and both locals are reset, so a strong pointer inside
        // the factory would be the one thing to make this fail.
        EXPECT_TRUE(watchedService.expired());
        EXPECT_NE(accessor.call(factory), nullptr);
        EXPECT_EQ(registry->lookups[accessor.id], 2);
    }
}

// Uses two factories on one registry, since the outcome depends on whether the accessor was called
// before the registry went.
TEST(FactoryBases, AGoneRegistryLeavesTheCacheOrAClearError)
{
    for (const Accessor& accessor : accessors()) {
        SCOPED_TRACE(accessor.id);
        auto registry = std::make_shared<CountingRegistry>();
        auto service = accessor.makeService();
        registry->addRegisteredObject(accessor.id, service);
        const auto cachedFactory = accessor.makeFactory(registry);
        // Its accessor is not called until the registry is gone, so its cache is empty and it has
        // to throw.
        const auto uncachedFactory = accessor.makeFactory(registry);
        const auto cached = accessor.call(cachedFactory);
        // The factories hold the registry weakly, so this ends it. The service itself lives on
        // through the two local pointers.
        registry.reset();

        // A live cached service is still returned.
        EXPECT_EQ(accessor.call(cachedFactory), cached);

        LogCapture capture;
        try {
            accessor.call(uncachedFactory);
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_EQ(std::string(e.what()), accessor.undefinedMessage);
        }
        // The capture starts right before the failing call, so the one warning counted is the one
        // logged by the throw itself.
        ASSERT_EQ(capture.warnings().size(), 1u);
        EXPECT_NE(capture.warnings().front().find(std::string("] Exception thrown! ") + accessor.undefinedMessage),
                  std::string::npos)
            << capture.warnings().front();
    }
    // The temporary registry dies at the end of this statement. A base that kept a strong pointer
    // would still give it out on the next line.
    const TestViewFactory views(std::make_shared<CountingRegistry>(), {});
    EXPECT_EQ(views.objectRegistry(), nullptr);
    const TestComponentFactory components(std::make_shared<CountingRegistry>(), {});
    EXPECT_EQ(components.objectRegistry(), nullptr);
}

// Calls the accessor three times, with nothing, a wrong object and a right one under the id. The
// failures must not stick in the cache.
TEST(FactoryBases, AMissingOrMistypedServiceFailsAsTheRegistrySaysAndCachesNothing)
{
    for (const Accessor& accessor : accessors()) {
        SCOPED_TRACE(accessor.id);
        auto registry = std::make_shared<CountingRegistry>();
        const auto factory = accessor.makeFactory(registry);

        LogCapture capture;
        try {
            accessor.call(factory);
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            // The registry uses this wording for an id that was not added at all, as here.
            EXPECT_EQ(std::string(e.what()), std::string("Object '") + accessor.id + "' is registered but empty");
        }
        // Something of another kind under the id.
        registry->addRegisteredObject(accessor.id, std::make_shared<AbstractRegisteredObject>());
        try {
            accessor.call(factory);
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Object '") + accessor.id +
                                                 "' is registered but not of the requested type."),
                      std::string::npos)
                << e.what();
        }
        // Nothing was cached: the service registered now is found.
        registry->addRegisteredObject(accessor.id, accessor.makeService());
        EXPECT_NE(accessor.call(factory), nullptr);
        // Failed lookups count too: one for the missing service, one for the mistyped one and one
        // for the success.
        EXPECT_EQ(registry->lookups[accessor.id], 3);
    }
}

TEST(FactoryBases, LegacyNodeOfAModelNodeIsTheOneOfItsTypeName)
{
    // The last argument is a tag that the test factory puts before the type in the object name:
    // "views" and "TEXT_ITEM" give "views:TEXT_ITEM".
    const TestViewFactory factory(nullptr, {QStringLiteral("TEXT_ITEM")}, QStringLiteral("views"));
    // The caller owns the returned object, so both results go straight into a unique_ptr.
    const std::unique_ptr<QObject> byNode(factory.createLegacyNode(makeModelNode(QStringLiteral("TEXT_ITEM"))));
    const std::unique_ptr<QObject> byName(factory.createLegacyNode(QStringLiteral("TEXT_ITEM")));
    ASSERT_NE(byNode, nullptr);
    EXPECT_EQ(byNode->objectName(), byName->objectName());
    EXPECT_EQ(byNode->objectName(), QStringLiteral("views:TEXT_ITEM"));

    LogCapture capture;
    try {
        // The empty pointer is typed so that the overload taking a node is called and not the one
        // taking a name.
        factory.createLegacyNode(std::shared_ptr<model::INode>());
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_EQ(std::string(e.what()), "createLegacyNode requires a model node, but the given one is empty");
    }
}

// Follows a type name to the model node factory, then the new model node to the view factory, and
// checks that both sides end up linked.
TEST(FactoryBases, ANodeByTypeIsMadeThroughTheGenericModelNodeFactory)
{
    auto registry = std::make_shared<CountingRegistry>();
    auto models = std::make_shared<TestModelNodeFactory>();
    registry->addRegisteredObject("GENERIC_MODEL_NODE_FACTORY", models);
    const TestViewFactory factory(registry, {QStringLiteral("TEXT_ITEM")});

    const auto view = factory.createNode(QStringLiteral("TEXT_ITEM"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(models->requested, std::vector<QString>{QStringLiteral("TEXT_ITEM")});
    ASSERT_EQ(factory.madeFor.size(), 1u);
    // The view has to hold the same node object that was handed to the factory, not just one of
    // equal type.
    EXPECT_EQ(view->modelNode(), factory.madeFor.front());
    EXPECT_EQ(view->modelNode()->type(), QStringLiteral("TEXT_ITEM"));
    // The link runs both ways: the model node must also know its view.
    EXPECT_EQ(view->modelNode()->viewNode(), view.get());

    // No model node made: a clear error instead of an empty node handed on.
    models->makeNothing = true;
    LogCapture capture;
    try {
        factory.createNode(QStringLiteral("TEXT_ITEM"));
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_EQ(std::string(e.what()), "createNode requires a model node, but none was made for the type 'TEXT_ITEM'");
    }
    // Still the one node of the first call, so the error came before the view factory was given
    // anything.
    EXPECT_EQ(factory.madeFor.size(), 1u);
}
