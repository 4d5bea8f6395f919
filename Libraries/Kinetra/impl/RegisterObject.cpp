/*
 * Supplies two objects to the object registry, each built when the entry at the end runs with its
 * id. The helper chosen there builds the object, hands it what it needs and adds it under that
 * same id. The behaviour source request also sets the template folder on AbstractBehavior itself,
 * so its effect reaches beyond the registered object.
 */
#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>
#include <Kinetra/impl/BehaviorSource.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>

namespace {

// The ":/" prefix is Qt's notation for a path among embedded resources, not on disk.
const QString kBehaviorFolder = QStringLiteral(":/behaviors");

void registerBehaviorSource(JXV::IObjectRegistry& registry)
{
    using namespace JXV;
    const auto pathFactory = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    auto source = std::make_shared<Kinetra::BehaviorSource>();
    source->init(pathFactory->createPath(kBehaviorFolder, 0, {}));
    // Only once the folder is known to exist do the behaviours read from it.
    Kinetra::AbstractBehavior::setBehaviorTemplateFileFolder(pathFactory->createPath(kBehaviorFolder, 0, {}));
    // Added last, so the registry does not hold this source before init() has run.
    registry.addRegisteredObject("BEHAVIOR_SOURCE", source);
}

void registerInteractiveDocumentExporter(JXV::IObjectRegistry& registry)
{
    using namespace JXV::Kinetra;
    // Each call makes a new exporter with four new helpers, sharing none with an earlier one.
    auto exporter = std::make_shared<InteractiveDocumentExporter>(
        std::make_shared<VariableZLayerItemSetter>(), std::make_shared<GraphOptimizer>(),
        std::make_shared<SceneBehaviorConnector>(), std::make_shared<BehaviorGraphExporter>());
    registry.addRegisteredObject("INTERACTIVE_DOCUMENT_EXPORTER", exporter);
}

} // namespace

// Ids are compared byte for byte; any other id fetches, builds and registers nothing.
JXV_REGISTER_OBJECT_ENTRY
{
    if (id == "BEHAVIOR_SOURCE")
        registerBehaviorSource(*registry);
    else if (id == "INTERACTIVE_DOCUMENT_EXPORTER")
        registerInteractiveDocumentExporter(*registry);
}
