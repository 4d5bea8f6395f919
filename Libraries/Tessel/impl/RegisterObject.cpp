// The library's entry: the services Tessel serves through the object registry. Each request builds
// a new object and registers it under the requested id; any other id is ignored.

#include <Tessel/impl/InteractiveAssistanceSettingsFactory.h>
#include <Tessel/impl/ItemColorTheme.h>
#include <Tessel/impl/VisualFrame.h>
#include <Tessel/impl/InternalLinkManager.h>
#include <Tessel/table/TableXFormatManager.h>

#include <Serialization/SerializationFactoryManager.h>

#include <Core/IObjectRegistry.h>

JXV_REGISTER_OBJECT_ENTRY
{
    using namespace JXV::worksheet::model;
    if (!registry)
        return;
    std::shared_ptr<JXV::IRegisteredObject> object;
    if (id == IItemColorThemeFactory::ID)
        object = std::make_shared<ItemColorThemeFactory>(registry);
    else if (id == IVisualFrameFactory::ID)
        object = std::make_shared<VisualFrameFactory>(registry);
    else if (id == IInteractiveAssistanceSettingsFactory::ID)
        object = std::make_shared<InteractiveAssistanceSettingsFactory>(registry);
    else if (id == IInternalLinkManager::ID)
        object = std::make_shared<InternalLinkManager>();
    else if (id == tableX::ITableXFormatManager::ID)
        object = std::make_shared<tableX::TableXFormatManager>();
    else if (id == JXV::serialization::ISerializationFactoryManager::ID)
        object = std::make_shared<JXV::serialization::SerializationFactoryManager>(registry);
    if (object)
        registry->addRegisteredObject(id, std::move(object));
}
