/*
 * Tests the generic factories and the library's entry with creators that count their calls. A test
 * fills the process-wide creator registries, builds a generic factory and makes requests; call
 * counts and tags such as "LATE#1" then show whether the cache or a new factory answered. The
 * fixture gives each test fresh creator registries and an object registry that already offers a
 * model node factory.
 */
#include "PanoraTestSupport.h"

#include <Panora/impl/GenericNodeComponentFactory.h>
#include <Panora/impl/GenericNodeFactory.h>

#include <Core/BaseException.h>
#include <Core/LibraryEntry.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace JXV;
using namespace JXV::worksheet;
using namespace JXV::worksheet::view;
using namespace JXV::worksheet::view::test;

namespace {

// This library's own entry: other libraries of the process export one of the same name.
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    // The entry is found through an address inside the library. NodeFactoryRegistry::instance can
    // serve for that because it is defined in this library alone. The search runs once, on the
    // first call.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&NodeFactoryRegistry::instance));
    entry(id, std::move(registry));
}

// Registers a view factory creator for name that counts its calls and makes a factory serving
// types, tagged with the name it was made for and the call's number.
struct CountingCreator
{
    // Captured by value in the creator, so both share one count and the creator stays usable after
    // this object is gone.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    // The registry passed at each call, null included. These are strong pointers, so a test that
    // wants the registry to end must clear them first.
    std::shared_ptr<std::vector<std::shared_ptr<IObjectRegistry>>> registries =
        std::make_shared<std::vector<std::shared_ptr<IObjectRegistry>>>();

    CountingCreator(const QString& name, const std::vector<QString>& types)
    {
        // Assignment replaces a creator already registered for the name.
        NodeFactoryRegistry::instance().m_creators[name] = [name, types, calls = calls,
                                                            registries = registries](std::shared_ptr<IObjectRegistry> r) {
            // Counted before the tag is built, so the first factory for PAGE is tagged "PAGE#1"
            // and not "PAGE#0".
            ++*calls;
            registries->push_back(r);
            return std::make_shared<TestViewFactory>(r, types, name + "#" + QString::number(*calls));
        };
    }
};

// An empty tag means either no factory or one that is not a TestViewFactory.
QString tagOf(const std::shared_ptr<INodeFactory>& factory)
{
    const auto test = std::dynamic_pointer_cast<TestViewFactory>(factory);
    return test ? test->tag() : QString();
}

// Takes ownership: the object is deleted on return, after its name has been copied out. A null
// object gives the text "null", so a comparison fails readably instead of crashing.
QString legacyName(QObject* object)
{
    const std::unique_ptr<QObject> owned(object);
    return owned ? owned->objectName() : QStringLiteral("null");
}

class GenericFactories : public ::testing::Test
{
protected:
    // Declared first, so it is set up before the other members and torn down after them.
    EmptyViewRegistries m_emptyRegistries;
    std::shared_ptr<CountingRegistry> m_registry = std::make_shared<CountingRegistry>();
    // Must stay below m_registry, because the initialiser adds the model factory to it and members
    // are initialised in the order of their declaration.
    std::shared_ptr<TestModelNodeFactory> m_models = [this] {
        auto models = std::make_shared<TestModelNodeFactory>();
        m_registry->addRegisteredObject("GENERIC_MODEL_NODE_FACTORY", models);
        return models;
    }();
};

} // namespace

TEST_F(GenericFactories, TheRegistriesAreMadeEmptyByTheFirstUser)
{
    // Holds only before the first generic factory is built, since both constructors call
    // instance() to read the creator names.
    ASSERT_EQ(NodeFactoryRegistry::s_instance, nullptr);
    ASSERT_EQ(NodeComponentFactoryRegistry::s_instance, nullptr);
    const GenericNodeFactory views(m_registry);
    const GenericNodeComponentFactory components(m_registry);
    ASSERT_NE(NodeFactoryRegistry::s_instance, nullptr);
    ASSERT_NE(NodeComponentFactoryRegistry::s_instance, nullptr);
    EXPECT_TRUE(NodeFactoryRegistry::s_instance->m_creators.empty());
    EXPECT_TRUE(views.supportedTypes().empty());
    EXPECT_TRUE(components.supportedTypes().empty());
    EXPECT_EQ(&NodeFactoryRegistry::instance(), NodeFactoryRegistry::s_instance.get());

    // A lookup is what makes the registry when nothing made it before.
    NodeFactoryRegistry::s_instance.reset();
    // The generic factory keeps no pointer to the creator registry but asks for the current
    // instance on each cache miss. The name is unknown, yet the lookup alone makes a new registry.
    EXPECT_EQ(views.getFactory(QStringLiteral("ANY")), nullptr);
    EXPECT_NE(NodeFactoryRegistry::s_instance, nullptr);
}

// The creators are registered out of order, so the order of the result can only come from the map.
TEST_F(GenericFactories, SupportedTypesAreTheNamesRegisteredAtConstructionInAscendingOrder)
{
    const CountingCreator c{QStringLiteral("PAGE"), {}};
    const CountingCreator b{QStringLiteral("DOCUMENT"), {}};
    const CountingCreator a{QStringLiteral("Aa"), {}};
    const CountingCreator d{QStringLiteral("AB"), {}};
    const GenericNodeFactory views(m_registry);
    // QString compares character codes, so case matters: AB comes before Aa because B is 66 and a
    // is 97.
    EXPECT_EQ(views.supportedTypes(), (std::vector<QString>{QStringLiteral("AB"), QStringLiteral("Aa"),
                                                            QStringLiteral("DOCUMENT"), QStringLiteral("PAGE")}));
    // No creator ran.
    EXPECT_EQ(*a.calls + *b.calls + *c.calls + *d.calls, 0);
}

TEST_F(GenericFactories, ACreatorAddedLateIsServedButNotListed)
{
    const GenericNodeFactory views(m_registry);
    const CountingCreator late{QStringLiteral("LATE"), {QStringLiteral("LATE")}};

    EXPECT_FALSE(views.supportsType(QStringLiteral("LATE")));
    EXPECT_TRUE(views.supportedTypes().empty());
    // The list of supported types is not consulted by getFactory, so the creator is found although
    // supportsType just said no.
    EXPECT_EQ(tagOf(views.getFactory(QStringLiteral("LATE"))), QStringLiteral("LATE#1"));
    EXPECT_EQ(legacyName(views.createLegacyNode(QStringLiteral("LATE"))), QStringLiteral("LATE#1:LATE"));
    EXPECT_EQ(views.getMetaObject(QStringLiteral("LATE")), &QObject::staticMetaObject);
    const auto view = views.createNode(QStringLiteral("LATE"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->modelNode()->type(), QStringLiteral("LATE"));
    // Four requests were made for LATE, by getFactory, createLegacyNode, getMetaObject and
    // createNode, and the first one filled the cache for the rest.
    EXPECT_EQ(*late.calls, 1);
}

TEST_F(GenericFactories, AFactoryIsCachedUnderEveryNameItReportsAndReplacedByALaterOne)
{
    const CountingCreator forA{QStringLiteral("A"), {QStringLiteral("A"), QStringLiteral("B")}};
    const CountingCreator forB{QStringLiteral("B"), {QStringLiteral("B")}};
    const CountingCreator forC{QStringLiteral("C"), {QStringLiteral("B"), QStringLiteral("C")}};
    const GenericNodeFactory views(m_registry);

    // Makes A's factory, which also claims B, so the cache now holds it under both names.
    const auto a = views.getFactory(QStringLiteral("A"));
    EXPECT_EQ(views.getFactory(QStringLiteral("B")), a);
    // The cache is searched before the creators, so B's own creator is not reached while A's
    // factory holds that name.
    EXPECT_EQ(*forB.calls, 0);
    // A later factory reporting B takes B's place; A keeps the first.
    const auto c = views.getFactory(QStringLiteral("C"));
    EXPECT_EQ(views.getFactory(QStringLiteral("B")), c);
    // Only the entry for B was overwritten. The first factory is still the cached one for A, which
    // is why the counts below stay at one.
    EXPECT_EQ(views.getFactory(QStringLiteral("A")), a);
    EXPECT_EQ(*forA.calls, 1);
    EXPECT_EQ(*forB.calls, 0);
    EXPECT_EQ(*forC.calls, 1);
}

// The cache is filled from the names a factory reports, not from the name asked for, so leaving
// that name out costs a new factory each time.
TEST_F(GenericFactories, AFactoryThatDoesNotReportItsNameIsMadeOnEveryRequest)
{
    const CountingCreator creator{QStringLiteral("SHY"), {QStringLiteral("OTHER")}};
    const GenericNodeFactory views(m_registry);
    EXPECT_EQ(tagOf(views.getFactory(QStringLiteral("SHY"))), QStringLiteral("SHY#1"));
    // SHY is still no key in the cache, so the creator runs again and the number in the tag rises
    // to 2. This second factory also replaces the first under OTHER.
    EXPECT_EQ(tagOf(views.getFactory(QStringLiteral("SHY"))), QStringLiteral("SHY#2"));
    EXPECT_EQ(*creator.calls, 2);
    // Cached under the name it reports.
    EXPECT_EQ(tagOf(views.getFactory(QStringLiteral("OTHER"))), QStringLiteral("SHY#2"));
}

// Runs each operation with a name that has no creator. Null is the normal answer here, not an
// error.
TEST_F(GenericFactories, AnUnknownNameGivesNothingAndNeverAsksForTheModelNodeFactory)
{
    const GenericNodeFactory views(m_registry);
    LogCapture capture;
    EXPECT_EQ(views.getFactory(QStringLiteral("UNKNOWN")), nullptr);
    // The interesting case: this overload needs a model node, but it must give up before making
    // one, as the counts below confirm.
    EXPECT_EQ(views.createNode(QStringLiteral("UNKNOWN")), nullptr);
    EXPECT_EQ(views.createNode(makeModelNode(QStringLiteral("UNKNOWN"))), nullptr);
    EXPECT_EQ(views.createLegacyNode(QStringLiteral("UNKNOWN")), nullptr);
    EXPECT_EQ(views.createLegacyNode(makeModelNode(QStringLiteral("UNKNOWN"))), nullptr);
    EXPECT_EQ(views.getMetaObject(QStringLiteral("UNKNOWN")), nullptr);
    EXPECT_EQ(m_registry->lookups["GENERIC_MODEL_NODE_FACTORY"], 0);
    EXPECT_TRUE(m_models->requested.empty());
    // Unlike a creator that makes no factory, a name without a creator logs nothing.
    EXPECT_TRUE(capture.entries().empty());

    const GenericNodeComponentFactory components(m_registry);
    EXPECT_EQ(components.getFactory("CUnknown"), nullptr);
    EXPECT_EQ(components.createLegacyComponent("CUnknown"), nullptr);
    EXPECT_EQ(components.getMetaObject("CUnknown"), nullptr);
    EXPECT_TRUE(capture.entries().empty());
}

// Asks for two types, each once by name and once by model node, so that a mix-up of factories
// would show in the tags or the bound nodes.
TEST_F(GenericFactories, EachOperationGoesToTheFactoryOfItsName)
{
    const CountingCreator text{QStringLiteral("TEXT_ITEM"), {QStringLiteral("TEXT_ITEM")}};
    const CountingCreator page{QStringLiteral("PAGE"), {QStringLiteral("PAGE")}};
    const GenericNodeFactory views(m_registry);

    // By type name: the model node comes from the generic model node factory.
    const auto byType = views.createNode(QStringLiteral("TEXT_ITEM"));
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(m_models->requested, std::vector<QString>{QStringLiteral("TEXT_ITEM")});
    EXPECT_EQ(byType->modelNode()->viewNode(), byType.get());

    // By model node: the node's type picks the factory, and that node is bound.
    const auto model = makeModelNode(QStringLiteral("PAGE"));
    const auto byNode = views.createNode(model);
    ASSERT_NE(byNode, nullptr);
    EXPECT_EQ(byNode->modelNode(), model);
    // Unchanged from the call by type: a node given by the caller is used as it is and no second
    // one is made.
    EXPECT_EQ(m_models->requested.size(), 1u);

    EXPECT_EQ(legacyName(views.createLegacyNode(QStringLiteral("PAGE"))), QStringLiteral("PAGE#1:PAGE"));
    EXPECT_EQ(legacyName(views.createLegacyNode(makeModelNode(QStringLiteral("TEXT_ITEM")))),
              QStringLiteral("TEXT_ITEM#1:TEXT_ITEM"));
    // Each name was asked for twice and made its factory once, so both forms of a request share
    // one cache.
    EXPECT_EQ(*text.calls, 1);
    EXPECT_EQ(*page.calls, 1);
}

TEST_F(GenericFactories, ComponentsGoToTheFactoryOfTheirName)
{
    auto calls = std::make_shared<int>(0);
    // The creator is registered under CFrame alone, while its factory reports CFrame and CBorder.
    NodeComponentFactoryRegistry::instance().m_creators["CFrame"] = [calls](std::shared_ptr<IObjectRegistry> r) {
        ++*calls;
        return std::make_shared<TestComponentFactory>(r, std::vector<std::string>{"CFrame", "CBorder"}, "frames");
    };
    const GenericNodeComponentFactory components(m_registry);
    // Lists the creator's key only. CBorder is not known before the factory has been made.
    EXPECT_EQ(components.supportedTypes(), std::vector<std::string>{"CFrame"});
    // This request has to come before the one for CBorder: it makes the factory and caches it
    // under both names. Asked for first, CBorder would give null.
    EXPECT_EQ(legacyName(components.createLegacyComponent("CFrame")), QStringLiteral("frames:CFrame"));
    EXPECT_EQ(components.getMetaObject("CFrame"), &QObject::staticMetaObject);
    // Served through the cache under the second name it reports, though no creator has that name.
    EXPECT_EQ(legacyName(components.createLegacyComponent("CBorder")), QStringLiteral("frames:CBorder"));
    // Being served from the cache does not add a name to the supported types, which were fixed in
    // the constructor.
    EXPECT_FALSE(components.supportsType("CBorder"));
    EXPECT_EQ(*calls, 1);
}

TEST_F(GenericFactories, CreatorsReceiveTheRegistryOrNothingOnceItIsGone)
{
    const CountingCreator first{QStringLiteral("FIRST"), {QStringLiteral("FIRST")}};
    const CountingCreator second{QStringLiteral("SECOND"), {QStringLiteral("SECOND")}};
    const GenericNodeFactory views(m_registry);
    views.getFactory(QStringLiteral("FIRST"));
    ASSERT_EQ(first.registries->size(), 1u);
    EXPECT_EQ(first.registries->front(), m_registry);

    // The recorded pointer is a strong one and would keep the registry alive past the reset below.
    first.registries->clear();
    // Drops the last strong pointer. The generic factory and the factory made for FIRST hold the
    // registry weakly, so it ends here.
    m_registry.reset();
    // Released as well, so that no weak cache could still hand out the model factory.
    m_models.reset();
    // The creator still runs without a registry; it is simply given null.
    views.getFactory(QStringLiteral("SECOND"));
    ASSERT_EQ(second.registries->size(), 1u);
    EXPECT_EQ(second.registries->front(), nullptr);
    // A factory that needs a model node then finds no model node factory.
    LogCapture capture;
    try {
        // SECOND's factory is cached from above, so the lookup succeeds and the error comes from
        // the making of the model node.
        views.createNode(QStringLiteral("SECOND"));
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_EQ(std::string(e.what()), "Trying to access undefined model-node-factory");
    }
}

// Each case puts a failing creator under X, makes its requests, then swaps in a working creator
// and asks the same generic factory again.
TEST_F(GenericFactories, FailingCreatorsLeaveTheCacheAsItWas)
{
    struct Case
    {
        const char* name;
        NodeFactoryRegistry::Creator creator;
        // Makes the failing requests and checks what each one gives or throws.
        std::function<void(const GenericNodeFactory&)> expectFailure;
        // How many warnings those requests log in total. Exceptions from a creator pass through
        // without one.
        std::size_t warnings;
    };
    const Case cases[] = {
        {"no callable", NodeFactoryRegistry::Creator(),
         [](const GenericNodeFactory& views) {
             // Calling an empty std::function throws this by itself. The name does have an entry,
             // so it is not treated as unknown.
             EXPECT_THROW(views.getFactory(QStringLiteral("X")), std::bad_function_call);
         },
         0},
        {"a throwing creator",
         [](std::shared_ptr<IObjectRegistry>) -> std::shared_ptr<INodeFactory> { throw std::runtime_error("no"); },
         [](const GenericNodeFactory& views) {
             // The creator's own exception reaches the caller unchanged, through createLegacyNode
             // as well as getFactory.
             EXPECT_THROW(views.createLegacyNode(QStringLiteral("X")), std::runtime_error);
         },
         0},
        // An empty factory counts as none for the name, with a warning naming it.
        {"an empty factory", [](std::shared_ptr<IObjectRegistry>) { return std::shared_ptr<INodeFactory>(); },
         [](const GenericNodeFactory& views) {
             EXPECT_EQ(views.getFactory(QStringLiteral("X")), nullptr);
             // The failure was not remembered, so this second request runs the creator again. That
             // makes two warnings for the case.
             EXPECT_EQ(views.createNode(QStringLiteral("X")), nullptr);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also replaces the working creator that the previous case left under X.
        NodeFactoryRegistry::instance().m_creators[QStringLiteral("X")] = c.creator;
        // A new generic factory for each case, because the last one has cached a working factory
        // for X and would not ask the creator again.
        const GenericNodeFactory views(m_registry);
        LogCapture capture;
        c.expectFailure(views);
        const auto warnings = capture.warnings();
        ASSERT_EQ(warnings.size(), c.warnings);
        for (const std::string& warning : warnings)
            EXPECT_NE(warning.find("[getFactory] The creator for 'X' made no factory"), std::string::npos) << warning;
        // Nothing was cached: a working creator is used at the next request.
        NodeFactoryRegistry::instance().m_creators[QStringLiteral("X")] = [](std::shared_ptr<IObjectRegistry> r) {
            return std::make_shared<TestViewFactory>(r, std::vector<QString>{QStringLiteral("X")}, QStringLiteral("ok"));
        };
        // Goes to the same generic factory that just failed. A null or half-made entry in its
        // cache would show here.
        EXPECT_EQ(tagOf(views.getFactory(QStringLiteral("X"))), QStringLiteral("ok"));
        // The only createNode call found no factory and so gave up before a model node was
        // requested.
        EXPECT_EQ(m_models->requested.size(), 0u);
    }
}

TEST_F(GenericFactories, AnEmptyModelNodeIsAClearError)
{
    const CountingCreator creator{QStringLiteral("PAGE"), {QStringLiteral("PAGE")}};
    const GenericNodeFactory views(m_registry);
    // The empty pointers are typed to select the overloads that take a node; those that take a
    // name are not meant here.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"createNode", [&] { views.createNode(std::shared_ptr<model::IEditableNode>()); }},
        {"createLegacyNode", [&] { views.createLegacyNode(std::shared_ptr<model::INode>()); }},
    };
    LogCapture capture;
    for (const auto& [operation, call] : cases) {
        SCOPED_TRACE(operation);
        try {
            call();
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_EQ(std::string(e.what()), std::string(operation) + " requires a model node, but the given one is empty");
        }
    }
    // The check runs before the lookup: an empty node has no type to look up, so no creator was
    // called.
    EXPECT_EQ(*creator.calls, 0);
}

TEST_F(GenericFactories, RegisterObjectMakesANewFactoryOnEveryRequestForItsTwoIds)
{
    const CountingCreator creator{QStringLiteral("PAGE"), {QStringLiteral("PAGE")}};
    registerObject("GENERIC_VIEW_NODE_FACTORY", m_registry);
    const auto first = m_registry->getObject<INodeFactory>("GENERIC_VIEW_NODE_FACTORY");
    registerObject("GENERIC_VIEW_NODE_FACTORY", m_registry);
    const auto second = m_registry->getObject<INodeFactory>("GENERIC_VIEW_NODE_FACTORY");
    // The first factory is still held here, so the second cannot have been placed at the same
    // address by chance.
    EXPECT_NE(first, second);
    // The new factory took its own snapshot of the creator names when it was built.
    EXPECT_EQ(second->supportedTypes(), std::vector<QString>{QStringLiteral("PAGE")});
    // Casts across from the factory interface to the registered-object one, which works because
    // the generic factory derives from both. The constructor is not given the id; the object gets
    // it by being added to the registry.
    EXPECT_EQ(std::dynamic_pointer_cast<IRegisteredObject>(second)->objectID(), "GENERIC_VIEW_NODE_FACTORY");

    registerObject("GENERIC_VIEW_NODE_COMPONENT_FACTORY", m_registry);
    EXPECT_NE(m_registry->getObject<INodeComponentFactory>("GENERIC_VIEW_NODE_COMPONENT_FACTORY"), nullptr);

    const auto before = m_registry->registeredObjectIds();
    // Ids are compared exactly, so a trailing blank or another case is not recognised, and an
    // unrecognised id adds nothing.
    for (const char* id : {"GENERIC_VIEW_NODE_FACTORY ", "generic_view_node_factory", "GENERIC_MODEL_NODE_FACTORY", ""})
        registerObject(id, m_registry);
    EXPECT_EQ(m_registry->registeredObjectIds(), before);
    // With a null registry the entry returns at once, before it builds anything that would have to
    // be added.
    registerObject("GENERIC_VIEW_NODE_FACTORY", nullptr);

    // The view node factory that the factory bases fetch is the registered generic one.
    const TestViewFactory views(m_registry, {});
    // The registry gives out the object added last under the id, so this is the second factory and
    // not the first.
    EXPECT_EQ(views.viewNodeFactory(), second);
}
