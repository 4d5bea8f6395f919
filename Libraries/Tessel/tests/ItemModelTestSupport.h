#pragma once

// The environment of the item model's tests: a registry with the services the model fetches, the
// host's way of saving and reading nodes, golden files and an ordered log of signals.

#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/IItem.h>
#include <Tessel/IInternalLinkManager.h>
#include <Tessel/impl/InteractiveAssistanceSettingsFactory.h>
#include <Tessel/impl/InternalLinkManager.h>
#include <Tessel/impl/ItemColorTheme.h>
#include <Tessel/impl/VisualFrame.h>

#include <Content/ContentServices.h>

#include <Core/IAppStateParam.h>
#include <Core/ApplicationConfiguration.h>

#include <Plinth/INodeFactory.h>
#include <Plinth/impl/GenericNodeFactory.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/LibraryHandler.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Core/ApplicationMemory.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/CountingRegistry.h>
#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {

using serialization::Json;
using serialization::JsonPointer;

// A registry as the library handler fills it for the model, with the user's memory kept in-process.
struct ModelServices
{
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    std::shared_ptr<InternalLinkManager> linkManager = std::make_shared<InternalLinkManager>();
    std::shared_ptr<ApplicationConfiguration> configuration = std::make_shared<ApplicationConfiguration>();
    std::shared_ptr<content::ContentRefFactory> contentRefFactory;
    std::shared_ptr<serialization::SerializationFactoryManager> factoryManager;
    std::shared_ptr<GenericNodeFactory> nodeFactory;

    ModelServices()
    {
        registry->addRegisteredObject(IApplicationMemory::ID, memory);
        registry->addRegisteredObject(IInteractiveAssistanceSettingsFactory::ID,
                                      std::make_shared<InteractiveAssistanceSettingsFactory>(registry));
        registry->addRegisteredObject(IInternalLinkManager::ID, linkManager);
        registry->addRegisteredObject(IApplicationConfiguration::ID, configuration);
        registry->addRegisteredObject(IVisualFrameFactory::ID, std::make_shared<VisualFrameFactory>(registry));
        registry->addRegisteredObject(IItemColorThemeFactory::ID, std::make_shared<ItemColorThemeFactory>(registry));
        contentRefFactory = std::make_shared<content::ContentRefFactory>(registry);
        registry->addRegisteredObject(content::IContentRefFactory::ID, contentRefFactory);
        factoryManager = std::make_shared<serialization::SerializationFactoryManager>(registry);
        registry->addRegisteredObject(serialization::ISerializationFactoryManager::ID, factoryManager);
        nodeFactory = std::make_shared<GenericNodeFactory>(registry);
    }

    // The configuration's minimum pen thickness.
    std::shared_ptr<Hostwork::IAppStateParam<int>> penThickness() const
    {
        return std::dynamic_pointer_cast<Hostwork::IAppStateParam<int>>(
            configuration->appStateParam(IApplicationConfiguration::PEN_THICKNESS_LP));
    }

    template <class T>
    std::shared_ptr<T> create(const QString& type) const
    {
        return INodeFactory::create<T>(nodeFactory, type);
    }
};

// The model's libraries loaded as the host loads them, with the user's memory in-process.
inline std::unique_ptr<LibraryHandler> loadModelLibraries()
{
    return model::loadModelLibraries(QStringLiteral(VELMORA_TEST_LIBRARY_DIR));
}

// Saving as the host does: one object manager per pass, then the references. Nodes are written
// through their serializable side.
template <class Object>
Json save(const Object& node)
{
    return writeJsonShared(dynamic_cast<const serialization::ISerializationObject&>(node));
}

// Reads json as a document reader meets it: through the factory of its "$(type)".
inline std::shared_ptr<IItem> readItem(const Json& json,
                                       const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    serialization::DeSerializer reader(manager, json);
    return reader.deserializeObject<IItem>(JsonPointer());
}

// Reading as the host does: one reading context per document.
template <class Object>
void load(Object& node, const Json& json, const ModelServices& services)
{
    auto& object = dynamic_cast<serialization::ISerializationObject&>(node);
    serialization::DeSerializer deserializer(services.factoryManager, json);
    object.fromJson(JsonPointer(), deserializer.root(), &deserializer);
}

inline std::vector<std::string> keysOf(const Json& json)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    return keys;
}

// Key order counts: ordered JSON objects compare member by member.
inline void expectGolden(const Json& written, const std::string& name)
{
    const Json golden = readGolden(name);
    EXPECT_EQ(written, golden) << "written:\n" << written.dump(2) << "\n" << name << ":\n" << golden.dump(2);
}

// Records the emissions of several signals in order, by name.
class SignalLog
{
public:
    void watch(const Signals::Signal<>& signal, std::string name)
    {
        m_connections.emplace_back(signal.connect([this, name = std::move(name)] { m_names.push_back(name); }));
    }

    std::vector<std::string> take() { return std::exchange(m_names, {}); }
    std::size_t count(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count(m_names.begin(), m_names.end(), name));
    }

private:
    std::vector<std::string> m_names;
    std::vector<nod::scoped_connection> m_connections;
};

} // namespace JXV::worksheet::model::test
