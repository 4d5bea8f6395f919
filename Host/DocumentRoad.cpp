/*
 * Builds, saves, loads, compares and reports worksheet documents through one set of helpers. A
 * load is preceded by restoring the content copies, because the items look for their contents
 * while they are read; a save is followed by storing such copies beside the file. These steps work
 * together through the legacy content serializer of the registry, which caches contents and keeps
 * the list of missing ones, so their order matters. The reports walk the opened tree recursively
 * and print to out, while problems go to err.
 */
#include <Host/DocumentRoad.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/IObjectRegistry.h>
#include <Host/DocumentTree.h>
#include <Host/InputFile.h>
#include <Host/OpenDocument.h>
#include <Host/SampleDocument.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/MessageLine.h>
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

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>
#include <ostream>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

// Fetched once at the start of an entry point and then passed by reference. Shared ownership keeps
// the objects alive for the whole run.
struct Services
{
    std::shared_ptr<IGenericNodeFactory> nodeFactory;
    std::shared_ptr<serialization::ISerializationFactoryManager> factoryManager;
    std::shared_ptr<IFeatureVersionExtractor> versionExtractor;
    std::shared_ptr<IInternalLinkManager> linkManager;
};

// The fields are filled by position, so this order must match the declaration order in Services.
// These four are required and fetched with getObject; the optional legacy serializer is looked up
// with getObjectIfAvailable and checked for null where it is used.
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

// A relative name is resolved against the current directory: "sheet.json" used in /data/work gives
// "/data/work".
QString folderOf(const QString& fileName) { return QFileInfo(fileName).absolutePath(); }

// Before the items are read, so that items whose content is missing find the copies beside the file.
void restoreContentCopies(IObjectRegistry& registry, const QString& fileName)
{
    if (const auto legacy = registry.getObjectIfAvailable<ILegacyContentSerializer>(ILegacyContentSerializer::ID)) {
        // Cleared first, so that contents cached for a document handled earlier do not mix with
        // those restored for this one.
        legacy->clearCachedContent();
        legacy->restoreDocumentContent(folderOf(fileName));
    }
}

// A copy of every content the document's items show, beside the saved file; pictures fitted. False,
// after a line on err, when a copy could not be written.
bool storeContentCopies(IObjectRegistry& registry, const INode& document, const QString& fileName, std::ostream& err)
{
    const auto legacy = registry.getObjectIfAvailable<ILegacyContentSerializer>(ILegacyContentSerializer::ID);
    // Without the serializer there are no copies to make, which counts as success.
    if (!legacy)
        return true;
    // storeCachedContent below is given a folder but no list of contents, so the cache has to be
    // emptied here and filled from this document alone.
    legacy->clearCachedContent();
    // A document that is not editable or has no collector adds nothing to the cache, and empty
    // wrappers or contents are skipped. The store call below still runs in these cases.
    const auto* editable = dynamic_cast<const IEditableNode*>(&document);
    if (const auto collector = editable ? editable->contentRefCollector() : nullptr)
        for (const auto& wrapper : collector->contentWrappers())
            if (const auto content = wrapper ? wrapper->baseContent() : nullptr)
                legacy->putContentOnStorage(ILegacyContentSerializer::STORE_CONTENT | ILegacyContentSerializer::STORE_SIZE,
                                            content, QVariant());
    if (legacy->storeCachedContent(folderOf(fileName), true))
        return true;
    // The text says that the file was saved, so callers must have saved the document before
    // calling this function. The problem is read from the same serializer directly after the store
    // that failed.
    MessageLine(err) << "Failed: " << fileName.toStdString() << " was saved, but not all its content copies: "
                     << legacy->storeProblem().toStdString();
    return false;
}

// The contents the items of the document read last could not find, nor a copy of.
QStringList missingContentsOf(IObjectRegistry& registry)
{
    const auto legacy = registry.getObjectIfAvailable<ILegacyContentSerializer>(ILegacyContentSerializer::ID);
    return legacy ? legacy->missingContents() : QStringList();
}

// One line on err for contents that are missing: the rest of the work stands.
void reportMissingContents(const QString& fileName, const QStringList& missing, std::ostream& err)
{
    if (missing.isEmpty())
        return;
    MessageLine(err) << "Missing in " << fileName.toStdString() << ": " << missing.size()
                     << (missing.size() == 1 ? " content" : " contents")
                     << " found neither in place nor as a copy beside the file ("
                     << missing.join(QStringLiteral(", ")).toStdString() << ")";
}

// The sample's picture beside the sample, written there on first use; throws BaseException when it
// cannot be written, empty without a path factory.
std::shared_ptr<content::IContent> samplePictureBeside(IObjectRegistry& registry, const QString& fileName)
{
    const auto paths = registry.getObjectIfAvailable<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const QString file = QDir(folderOf(fileName)).filePath(QString::fromLatin1(SAMPLE_PICTURE_PATH));
    if (!paths)
        return nullptr; // the items say that their picture is missing
    // A file already there is used as it is, without a look at its content. Only a missing one is
    // written, and a failed write stops the run before the document is saved.
    if (!QFileInfo::exists(file))
        if (const auto written = FileSystem::writeFile(file, samplePicturePng()); !written)
            JXV_THROW(BaseException, written.message().toStdString());
    return samplePictureContent(paths->createPath(file));
}

void countNodes(const INode& node, int depth, int counts[3])
{
    // Depth 0 is the document and depth 1 its pages; items at depth 2 and deeper share the last
    // slot. Two pages with three items in total, one of them with two children, give {1, 2, 5}.
    // The caller must pass the counts zeroed.
    counts[std::min(depth, 2)] += 1;
    if (const auto hierarchy = node.hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            countNodes(*hierarchy->child(i), depth + 1, counts);
}

// Rows and columns are the sections between neighbouring grid lines.
std::size_t sections(std::size_t anchors)
{
    // Four grid lines give three sections. Zero or one line gives none; without the check, 0 - 1
    // would wrap around to the largest std::size_t.
    return anchors < 2 ? 0 : anchors - 1;
}

bool holdsPicture(const std::shared_ptr<tableX::ITableXContent>& content)
{
    // The cast of an empty pointer is empty too, so a cell or placeholder without content counts
    // as holding no picture.
    const auto graphics = std::dynamic_pointer_cast<tableX::TableXGraphicsContent>(content);
    return graphics && graphics->baseItem();
}

void reportTables(const INode& node, std::ostream& out)
{
    if (const auto* table = dynamic_cast<const tableX::ITableXItem*>(&node)) {
        out << "Table with " << sections(table->yAnchors().size()) << " rows, " << sections(table->xAnchors().size())
            << " columns and " << table->cells().size() << " cells.\n";
        // Kept in one local, so that begin() and end() below belong to the same container even if
        // cells() returns a fresh one.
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
    // The set keeps one entry per type text while the count grows with every shape: types a, a and
    // b give 3 shapes of 2 kinds. Both add up over the recursion, so the caller starts them empty.
    // A shape's own children are visited as well.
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
    // The name comes out of the document, so its control characters are escaped before it is
    // printed, and an empty one is shown as "(unnamed)".
    const QString name = open.document()->niceName();
    out << "Document \""
        << (name.isEmpty() ? std::string("(unnamed)") : escapeControlCharacters(name.toStdString())) << "\" with "
        << counts[1] << " pages and " << counts[2] << " items, " << open.registeredLinks()
        << " of them links to pages of the document.\n";
    reportTables(*open.document(), out);
    reportShapes(*open.document(), out);
    const Version required = services.versionExtractor->getRequiredVersion(open.document());
    out << "Required application version: "
        << (required.text().isEmpty() ? std::string("(any)") : escapeControlCharacters(required.text().toStdString())) << '\n';
}

} // namespace

bool runDocumentRoad(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName, std::ostream& out,
                     std::ostream& err)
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
    // Fetched once and handed to the three helpers below that place a picture. It is null when the
    // registry has no path factory, and the items are then added without one.
    const auto picture = samplePictureBeside(*registry, fileName);
    addSampleMediaItems(*road.nodeFactory, *document, picture);
    addSamplePlaceholderItems(*road.nodeFactory, *document, picture);
    addSampleCellPicture(*road.nodeFactory, *document, picture);
    addSampleShapeItems(*road.nodeFactory, *document);
    addSampleChartItems(*road.nodeFactory, *document);
    DocumentTree::save(document, fileName);
    // This follows the save, which throws on failure, so copies are not stored for a document that
    // was never written.
    const bool copied = storeContentCopies(*registry, *document, fileName, err);
    out << "Saved the sample document to " << fileName.toStdString() << '\n';
    // Without its copies the document would not read back as saved: the copies are the cause.
    if (!copied)
        return false;

    // Empties the cache that storing has just filled and loads it again from the folder, so the
    // document read back depends on the copies on disk and not on contents still in memory.
    restoreContentCopies(*registry, fileName);
    const OpenDocument readBack(load(road, fileName), road.linkManager);
    const bool same = DocumentTree::equal(*document, *readBack.document());
    if (same)
        out << "The document read back equals the saved one.\n";
    else
        MessageLine(err) << "Failed: the document read back from " << fileName.toStdString()
            << " differs from the saved one";
    // Printed even when the comparison failed, so that the output shows what was actually read
    // back.
    report(road, readBack, out);
    return same;
}

void describeDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName, std::ostream& out,
                      std::ostream& err)
{
    const Services road = services(*registry);
    restoreContentCopies(*registry, fileName);
    // Loading and opening both run inside readInput, so a failure of either is treated as a fault
    // of the input file. Fetching the services and restoring the copies stay outside it.
    const auto open = readInput(fileName, [&] { return std::make_unique<OpenDocument>(load(road, fileName), road.linkManager); });
    report(road, *open, out);
    // Asked only after the load, since the items find out what they lack while they are read.
    reportMissingContents(fileName, missingContentsOf(*registry), err);
}

bool rewriteDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName,
                     const QString& outputName, std::ostream& out, std::ostream& err)
{
    const Services road = services(*registry);
    restoreContentCopies(*registry, fileName);
    const auto open = readInput(fileName, [&] { return std::make_unique<OpenDocument>(load(road, fileName), road.linkManager); });
    // Taken directly after the load, before storeContentCopies uses the same serializer again and
    // could change what it reports.
    const QStringList missing = missingContentsOf(*registry);
    DocumentTree::save(open->document(), outputName);
    const bool copied = storeContentCopies(*registry, *open->document(), outputName, err);
    out << "Saved the document to " << outputName.toStdString() << '\n';
    report(road, *open, out);
    // When a copy could not be written, that failure already has its line on err, and the line
    // about missing contents is left out.
    if (copied)
        reportMissingContents(fileName, missing, err);
    return copied;
}

std::shared_ptr<INode> loadDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName)
{
    const Services road = services(*registry);
    restoreContentCopies(*registry, fileName);
    // No OpenDocument is made here, so no links are registered and the shape has to be checked
    // explicitly. The check sits inside readInput, so that a wrong shape is reported as bad input
    // just like a file that cannot be parsed.
    return readInput(fileName, [&] {
        std::shared_ptr<INode> root = load(road, fileName);
        checkDocumentShape(*root);
        return root;
    });
}

} // namespace JXV::Host
