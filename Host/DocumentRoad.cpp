#include <Host/DocumentRoad.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Host/DocumentTree.h>
#include <Host/OpenDocument.h>
#include <Host/SampleDocument.h>
#include <Plinth/IContentRefCollector.h>
#include <Plinth/IEditableNode.h>
#include <Plinth/IFeatureVersionExtractor.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Serialization/ISerializationFactoryManager.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/IInternalLinkManager.h>
#include <Tessel/ILegacyContentSerializer.h>
#include <Tessel/IGraphicsPlaceholderItem.h>
#include <Tessel/table/ITableXCell.h>
#include <Tessel/IShapeItem.h>
#include <Tessel/table/ITableXItem.h>
#include <Tessel/table/TableXGraphicsContent.h>

#include <QFileInfo>

#include <algorithm>
#include <set>
#include <ostream>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

struct Services
{
    std::shared_ptr<IGenericNodeFactory> nodeFactory;
    std::shared_ptr<serialization::ISerializationFactoryManager> factoryManager;
    std::shared_ptr<IFeatureVersionExtractor> versionExtractor;
    std::shared_ptr<IInternalLinkManager> linkManager;
};

Services services(IObjectRegistry& registry)
{
    return {registry.getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY"),
            registry.getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER"),
            registry.getObject<IFeatureVersionExtractor>("FEATURE_VERSION_EXTRACTOR"),
            registry.getObject<IInternalLinkManager>("INTERNAL_LINK_MANAGER")};
}

std::shared_ptr<INode> load(const Services& services, const QString& fileName)
{
    return DocumentTree::load(fileName, services.factoryManager, services.nodeFactory);
}

QString folderOf(const QString& fileName) { return QFileInfo(fileName).absolutePath(); }

// Before the items are read, so that items whose content is missing find the copies beside the file.
void restoreContentCopies(IObjectRegistry& registry, const QString& fileName)
{
    if (const auto legacy = registry.getObjectIfAvailable<ILegacyContentSerializer>(ILegacyContentSerializer::ID)) {
        legacy->clearCachedContent();
        legacy->restoreDocumentContent(folderOf(fileName));
    }
}

// A copy of every content the document's items show, beside the saved file; pictures fitted.
void storeContentCopies(IObjectRegistry& registry, const INode& document, const QString& fileName, std::ostream& out)
{
    const auto legacy = registry.getObjectIfAvailable<ILegacyContentSerializer>(ILegacyContentSerializer::ID);
    if (!legacy)
        return;
    legacy->clearCachedContent();
    const auto* editable = dynamic_cast<const IEditableNode*>(&document);
    if (const auto collector = editable ? editable->contentRefCollector() : nullptr)
        for (const auto& wrapper : collector->contentWrappers())
            if (const auto content = wrapper ? wrapper->baseContent() : nullptr)
                legacy->putContentOnStorage(ILegacyContentSerializer::STORE_CONTENT | ILegacyContentSerializer::STORE_SIZE,
                                            content, QVariant());
    if (!legacy->storeCachedContent(folderOf(fileName), true))
        out << "Some content copies could not be written beside " << fileName.toStdString() << '\n';
}

void countNodes(const INode& node, int depth, int counts[3])
{
    counts[std::min(depth, 2)] += 1;
    if (const auto hierarchy = node.hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            countNodes(*hierarchy->child(i), depth + 1, counts);
}

// Rows and columns are the sections between neighbouring grid lines.
std::size_t sections(std::size_t anchors)
{
    return anchors < 2 ? 0 : anchors - 1;
}

bool holdsPicture(const std::shared_ptr<tableX::ITableXContent>& content)
{
    const auto graphics = std::dynamic_pointer_cast<tableX::TableXGraphicsContent>(content);
    return graphics && graphics->baseItem();
}

void reportTables(const INode& node, std::ostream& out)
{
    if (const auto* table = dynamic_cast<const tableX::ITableXItem*>(&node)) {
        out << "Table with " << sections(table->yAnchors().size()) << " rows, " << sections(table->xAnchors().size())
            << " columns and " << table->cells().size() << " cells.\n";
        const auto cells = table->cells();
        const auto pictures = std::count_if(cells.begin(), cells.end(),
                                            [](const auto& cell) { return cell && holdsPicture(cell->content()); });
        if (pictures > 0)
            out << "Table cells holding a picture: " << pictures << ".\n";
    }
    if (const auto* placeholder = dynamic_cast<const IGraphicsPlaceholderItem*>(&node))
        out << "Graphics placeholder " << (holdsPicture(placeholder->content()) ? "holding a picture" : "without a picture")
            << (placeholder->isContentLocked() ? ", locked" : "") << ".\n";
    if (const auto hierarchy = node.hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            reportTables(*hierarchy->child(i), out);
}

// How many shapes the document holds, and of how many kinds.
void countShapes(const INode& node, std::set<QString>& kinds, int& count)
{
    if (dynamic_cast<const IShapeItem*>(&node)) {
        kinds.insert(node.type());
        ++count;
    }
    if (const auto hierarchy = node.hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            countShapes(*hierarchy->child(i), kinds, count);
}

void reportShapes(const INode& document, std::ostream& out)
{
    std::set<QString> kinds;
    int count = 0;
    countShapes(document, kinds, count);
    if (count > 0)
        out << count << " shapes of " << kinds.size() << " kinds.\n";
}

void report(const Services& services, const OpenDocument& open, std::ostream& out)
{
    int counts[3] = {0, 0, 0};
    countNodes(*open.document(), 0, counts);
    const QString name = open.document()->niceName();
    out << "Document \"" << (name.isEmpty() ? std::string("(unnamed)") : name.toStdString()) << "\" with "
        << counts[1] << " pages and " << counts[2] << " items, " << open.registeredLinks()
        << " of them links to pages of the document.\n";
    reportTables(*open.document(), out);
    reportShapes(*open.document(), out);
    const Version required = services.versionExtractor->getRequiredVersion(open.document());
    out << "Required application version: "
        << (required.text().isEmpty() ? std::string("(any)") : required.text().toStdString()) << '\n';
}

} // namespace

bool runDocumentRoad(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName, std::ostream& out)
{
    const Services road = services(*registry);
    const auto settingsFactory =
        registry->getObject<IInteractiveAssistanceSettingsFactory>(IInteractiveAssistanceSettingsFactory::ID);
    const std::shared_ptr<INode> document = buildTabletSampleDocument(*road.nodeFactory, *settingsFactory);
    addSampleTextItems(*road.nodeFactory, *document);
    addSampleCalculationItems(*road.nodeFactory, *document);
    addSampleWrittenMethodItems(*road.nodeFactory, *document);
    addSampleNumberItems(*road.nodeFactory, *document);
    addSampleFontItems(*road.nodeFactory, *document);
    addSampleNumberAidItems(*road.nodeFactory, *document);
    addSampleTextLineAndTableItems(*road.nodeFactory, *document);
    addSampleTableItems(*road.nodeFactory, *document);
    addSampleExerciseItems(*road.nodeFactory, *document);
    addSampleWordItems(*road.nodeFactory, *document);
    addSampleSoundAndEquationItems(*road.nodeFactory, *document);
    addSampleMediaItems(*road.nodeFactory, *document);
    addSamplePlaceholderItems(*road.nodeFactory, *document);
    addSampleCellPicture(*road.nodeFactory, *document);
    addSampleShapeItems(*road.nodeFactory, *document);
    addSampleChartItems(*road.nodeFactory, *document);
    DocumentTree::save(document, fileName);
    storeContentCopies(*registry, *document, fileName, out);
    out << "Saved the sample document to " << fileName.toStdString() << '\n';

    const OpenDocument readBack(load(road, fileName), road.linkManager);
    const bool same = DocumentTree::equal(*document, *readBack.document());
    out << (same ? "The document read back equals the saved one.\n"
                 : "The document read back differs from the saved one!\n");
    report(road, readBack, out);
    return same;
}

void describeDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName, std::ostream& out)
{
    const Services road = services(*registry);
    restoreContentCopies(*registry, fileName);
    report(road, OpenDocument(load(road, fileName), road.linkManager), out);
}

void rewriteDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName,
                     const QString& outputName, std::ostream& out)
{
    const Services road = services(*registry);
    restoreContentCopies(*registry, fileName);
    const OpenDocument open(load(road, fileName), road.linkManager);
    DocumentTree::save(open.document(), outputName);
    storeContentCopies(*registry, *open.document(), outputName, out);
    out << "Saved the document to " << outputName.toStdString() << '\n';
    report(road, open, out);
}

std::shared_ptr<INode> loadDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName)
{
    const Services road = services(*registry);
    restoreContentCopies(*registry, fileName);
    std::shared_ptr<INode> root = load(road, fileName);
    checkDocumentShape(*root);
    return root;
}

} // namespace JXV::Host
