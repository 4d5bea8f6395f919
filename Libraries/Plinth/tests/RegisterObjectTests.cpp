/*
 * Calls the library's entry function directly with an id and a registry, without a library handler
 * in between. The entry puts the matching object into the registry and ignores other ids. The
 * extractor needs the checker factory to be there already, so the tests register them in that
 * order, or leave the factory out to see the failure. Fakes stand in for the services that come
 * from other libraries.
 */
#include "TestSupport.h"

#include <Plinth/IFeatureVersionExtractor.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INodeCheckerFactory.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Core/LogCapture.h>
#include <Core/FeatureRegistry.h>
#include <Core/impl/ObjectRegistry.h>

#include <QJsonDocument>

#include <Core/LibraryEntry.h>

#include <gtest/gtest.h>


using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// This library's own entry: other libraries of the process export one of the same name.
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    // The address of a function in this library selects the entry that belongs to the same
    // library. The lookup runs once, on the first call.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&NodeFactoryRegistry::instance));
    entry(id, std::move(registry));
}

// Can be registered like any other object but is no checker factory, so it tests an id that is
// taken by the wrong class.
class Unrelated : public AbstractRegisteredObject
{
};

// Holds three services and no checker factory. Tests count on both: one expects exactly three ids,
// another expects the extractor to fail. The feature registry contains no features.
std::shared_ptr<ObjectRegistry> registryWithServices()
{
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject("FEATURE_REGISTRY", std::make_shared<FeatureRegistry>());
    registry->addRegisteredObject("ASSET_PACKAGE_MANAGER_ID", std::make_shared<FakeAssetPackageManager>());
    registry->addRegisteredObject("AUDIO_CONTENT_FACTORY_ID", std::make_shared<FakeAudioFactory>());
    return registry;
}

} // namespace

TEST(RegisterObject, ServesItsThreeIdsExactly)
{
    auto registry = registryWithServices();
    // A trailing blank, lower case, an id that is not served here and an empty id. None may add an
    // object, so the count stays at the three services.
    for (const char* id : {"GENERIC_MODEL_NODE_FACTORY ", "generic_model_node_factory", "APPLICATION_UTILS", ""})
        registerObject(id, registry);
    EXPECT_EQ(registry->registeredObjectIds().size(), 3u);

    // Has to precede the extractor, which looks this object up while it is being made.
    registerObject("NODE_CHECKER_FACTORY", registry);
    registerObject("FEATURE_VERSION_EXTRACTOR", registry);
    registerObject("GENERIC_MODEL_NODE_FACTORY", registry);
    EXPECT_NE(registry->getObject<INodeCheckerFactory>("NODE_CHECKER_FACTORY"), nullptr);
    EXPECT_EQ(registry->getObject<IFeatureVersionExtractor>("FEATURE_VERSION_EXTRACTOR")->objectID(),
              "FEATURE_VERSION_EXTRACTOR");
    const auto factory = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    EXPECT_EQ(factory->createNode(QStringLiteral("NOTHING_KNOWN"))->type(), QStringLiteral("UNDEFINED"));
    // An id that is not served must be dismissed before the registry is touched, so even a null
    // registry does no harm.
    registerObject("ANYTHING_ELSE", nullptr);
}

TEST(RegisterObject, SpecialCheckerFactoryIsOptional)
{
    const auto custom = QJsonObject{{"Type", "Custom"}};
    struct Case
    {
        const char* name;
        std::shared_ptr<IRegisteredObject> special;
    };
    // A missing special factory and an object of the wrong class have to behave alike: no warning,
    // and only the built-in checkers.
    const Case cases[] = {{"none", nullptr}, {"unrelated object", std::make_shared<Unrelated>()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts without any services, because the checker factory has to work without them.
        auto registry = std::make_shared<ObjectRegistry>();
        if (c.special)
            registry->addRegisteredObject("SPECIAL_NODE_CHECKER_FACTORY", c.special);
        LogCapture capture;
        registerObject("NODE_CHECKER_FACTORY", registry);
        EXPECT_TRUE(capture.warnings().empty());
        const auto factory = registry->getObject<INodeCheckerFactory>("NODE_CHECKER_FACTORY");
        // With no special factory to ask, an unknown checker type gives null and not an exception.
        EXPECT_EQ(factory->create(custom), nullptr);
        EXPECT_NE(factory->create(QJsonObject{{"Type", "NodeCheckerAND"}}), nullptr);
    }
}

TEST(RegisterObject, ExtractorBeforeCheckerFactoryFailsAndRegistersNothing)
{
    auto registry = registryWithServices();
    LogCapture capture;
    try {
        // The services are present, so the missing checker factory is the only possible cause of
        // the failure.
        registerObject("FEATURE_VERSION_EXTRACTOR", registry);
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_EQ(std::string(e.what()), "Object 'NODE_CHECKER_FACTORY' is registered but empty");
    }
    // Comparing the whole list also proves that nothing else was logged. There is no second
    // warning, as no handler wraps the exception.
    EXPECT_EQ(capture.warnings(),
              std::vector<std::string>{
                  "Core/IObjectRegistry.h(81): [getObject] Exception thrown! Object 'NODE_CHECKER_FACTORY' is "
                  "registered but empty"});
    // findRegisteredObject answers null for a missing object, where getObject would throw.
    EXPECT_EQ(registry->findRegisteredObject("FEATURE_VERSION_EXTRACTOR"), nullptr);
}
