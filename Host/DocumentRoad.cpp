#include <Host/DocumentRoad.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/IFeatureVersionExtractor.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <iostream>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

struct Services
{
    std::shared_ptr<IGenericNodeFactory> nodeFactory;
    std::shared_ptr<serialization::ISerializationFactoryManager> factoryManager;
    std::shared_ptr<IFeatureVersionExtractor> versionExtractor;
};

Services services(IObjectRegistry& registry)
{
    return {registry.getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY"),
            registry.getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER"),
            registry.getObject<IFeatureVersionExtractor>("FEATURE_VERSION_EXTRACTOR")};
}

std::shared_ptr<INode> load(const Services& services, const QString& fileName)
{
    return DocumentTree::load(fileName, services.factoryManager, services.nodeFactory);
}

void countNodes(const INode& node, int depth, int counts[3])
{
    counts[std::min(depth, 2)] += 1;
    if (const auto hierarchy = node.hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            countNodes(*hierarchy->child(i), depth + 1, counts);
}

void report(const Services& services, const std::shared_ptr<INode>& document)
{
    int counts[3] = {0, 0, 0};
    countNodes(*document, 0, counts);
    std::cout << "Document \"" << document->type().toStdString() << "\" with " << counts[1] << " pages and "
              << counts[2] << " items.\n";
    const Version required = services.versionExtractor->getRequiredVersion(document);
    std::cout << "Required application version: "
              << (required.text().isEmpty() ? std::string("(any)") : required.text().toStdString()) << '\n';
}

} // namespace

bool runDocumentRoad(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName)
{
    const Services road = services(*registry);
    const std::shared_ptr<INode> document = buildSampleDocument(*road.nodeFactory);
    addSampleTextItems(*road.nodeFactory, *document);
    DocumentTree::save(document, fileName);
    std::cout << "Saved the sample document to " << fileName.toStdString() << '\n';

    const std::shared_ptr<INode> readBack = load(road, fileName);
    const bool same = DocumentTree::equal(*document, *readBack);
    std::cout << (same ? "The document read back equals the saved one.\n"
                       : "The document read back differs from the saved one!\n");
    report(road, readBack);
    return same;
}

void describeDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName)
{
    const Services road = services(*registry);
    report(road, load(road, fileName));
}

} // namespace JXV::Host
