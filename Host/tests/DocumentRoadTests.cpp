// The road of one document through the model, as the host drives it: nodes made by type id through
// the generic node factory, a tree of pages and items, saved and read back in the host's file layout
// with one object manager per save and one reading context per load.

#include "HostTestSupport.h"

#include <Core/IApplicationMemory.h>
#include <Host/DocumentRoad.h>
#include <Host/OpenDocument.h>
#include <Plinth/INodeFactory.h>
#include <Serialization/Json.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IAudioPlaybackItem.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IEquationEditorItem.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInteractiveAssistanceSettings.h>
#include <Tessel/IInternalLinkManager.h>
#include <Tessel/IReplacementImage.h>
#include <Tessel/ISinglePartialWrittenMethodItem.h>
#include <Tessel/ISingleWrittenMethodItem.h>
#include <Tessel/IGraphicsItem.h>
#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/ITextLineItem.h>
#include <Tessel/table/TableXGraphicsContent.h>
#include <Tessel/table/TableXItem.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

// Adds nothing to its base, which supplies registry(), nodeFactory() and factoryManager(); it only
// gives these tests a suite name of their own.
class DocumentRoadTest : public Host::test::ModelLibrariesTest
{
};

} // namespace

TEST_F(DocumentRoadTest, ADocumentIsCreatedSavedAndReadBackEqual)
{
    const auto factory = nodeFactory();
    // Written before the document exists, so that the setting is in place when the switch to the
    // tablet brings in the assistance settings. The 2 has to come back as OptionalBool::disabled
    // after reading.
    registry()->getObject<IApplicationMemory>(IApplicationMemory::ID)
        ->writeInt(QStringLiteral("App.Document.InteractiveAssistance.RewardAnimations"), 2);

    // (1) to (3): the document, its pages and items, and the switch to the tablet.
    const auto document = INodeFactory::create<IDocumentNode>(factory, "DOCUMENT");
    document->setNiceName(QStringLiteral("Ausflug"));
    for (int i = 0; i < 3; ++i) {
        const auto page = INodeFactory::create<IDocumentPage>(factory, "DOCUMENTPAGE");
        page->setTeacherNote(QStringLiteral("Seite %1").arg(i + 1));
        document->hierarchy()->appendChild(page);
        const auto link = INodeFactory::create<IHyperlinkItem>(factory, "HYPERLINK_ITEM");
        // The links form a ring: page 0 points to 1, page 1 to 2 and page 2 back to 0. The first
        // two name a page that has not been appended yet, so a link has to accept an index without
        // a page behind it.
        link->setInternalPageLink((i + 1) % 3);
        page->hierarchy()->appendChild(link);
    }
    const auto external = INodeFactory::create<IHyperlinkItem>(factory, "HYPERLINK_ITEM");
    external->setUrl(QStringLiteral("https://example.org/"));
    // The picture bytes are set through the BaseItem class, to which the item is cast from its
    // interface.
    std::dynamic_pointer_cast<BaseItem>(external)->setReplacementImageData(std::make_shared<QByteArray>("png"));
    // Becomes the second child of the first page, behind that page's internal link.
    document->hierarchy()->child(0)->hierarchy()->appendChild(external);
    document->setOutputTarget(OutputTarget::Tablet);
    // The settings have to exist once the target is the tablet; the checks on the read document
    // rely on it.
    ASSERT_NE(document->interactiveAssistanceSettings(), nullptr);

    // (4) and (5): saved in one pass, read in one pass over the whole file.
    const std::string text = Host::DocumentTree::writeText(document);
    const auto read = Host::DocumentTree::read(serialization::parseJson(text), factoryManager(), factory);
    EXPECT_TRUE(Host::DocumentTree::equal(*read, *document));

    const auto readDocument = std::dynamic_pointer_cast<IDocumentNode>(read);
    ASSERT_NE(readDocument, nullptr);
    // Stops the test here if the settings were lost, since the next check dereferences them.
    ASSERT_NE(readDocument->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(readDocument->interactiveAssistanceSettings()->rewardAnimations(),
              IInteractiveAssistanceSettings::OptionalBool::disabled);
    // Stricter than the comparison above: writing the read tree has to give the same characters,
    // so key order and number format must be stable too.
    EXPECT_EQ(Host::DocumentTree::writeText(read), text);
    // Takes back the value written at the top, so that it does not stay behind in the application
    // memory.
    registry()->getObject<IApplicationMemory>(IApplicationMemory::ID)
        ->removeValue(QStringLiteral("App.Document.InteractiveAssistance.RewardAnimations"));
}

TEST_F(DocumentRoadTest, TheHostsRoadSavesOpensAndReportsTheSample)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("sample.json");
    std::ostringstream out;
    // Both streams are the same object, so an error text lands in the output that the checks below
    // print when they fail.
    EXPECT_TRUE(Host::runDocumentRoad(registry(), fileName, out, out));
    // The counts are fixed numbers: an item added to the sample document changes the 90, and a
    // further page link the 6.
    EXPECT_NE(out.str().find("Document \"Sample worksheet\" with 3 pages and 90 items, 6 of them links to pages"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("16 shapes of 16 kinds."), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Graphics placeholder holding a picture, locked."), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Table cells holding a picture: 1."), std::string::npos) << out.str();

    // The saved sample took the tablet step and carries its replacement image.
    const auto saved = Host::DocumentTree::load(fileName, factoryManager(), nodeFactory());
    const auto document = std::dynamic_pointer_cast<IDocumentNode>(saved);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->outputTarget(), OutputTarget::Tablet);
    ASSERT_NE(document->interactiveAssistanceSettings(), nullptr);
    EXPECT_FALSE(document->interactiveAssistanceSettings()->isDefault());
    // Relies on the order of the sample: the item with the replacement image has to stay the first
    // child of the first page.
    const auto firstItem = std::dynamic_pointer_cast<BaseItem>(saved->hierarchy()->child(0)->hierarchy()->child(0));
    ASSERT_NE(firstItem, nullptr);
    EXPECT_NE(firstItem->replacementImage(), nullptr);

    // Text lines read back as text lines, so the single calculations report their results again.
    const auto firstPage = saved->hierarchy()->child(0)->hierarchy();
    std::map<std::string, QList<QString>> solutions;
    int textLines = 0;
    for (std::size_t i = 0; i < firstPage->childCount(); ++i) {
        // The cast gives null for a child that is not an item. The casts below then give null as
        // well, so item is dereferenced only after one of them succeeded.
        const auto item = std::dynamic_pointer_cast<IItem>(firstPage->child(i));
        if (std::dynamic_pointer_cast<ISingleWrittenMethodItem>(item) ||
            std::dynamic_pointer_cast<ISinglePartialWrittenMethodItem>(item))
            solutions[item->type().toStdString()] = item->solutions();
        // Adds 1 for a text line and 0 otherwise. Only direct children of the page are looked at,
        // so lines nested deeper in other items do not count.
        textLines += std::dynamic_pointer_cast<ITextLineItem>(item) != nullptr;
    }
    // A missing key makes the map insert an empty list, so a lost item shows up as a failed
    // comparison and not as a crash.
    EXPECT_EQ(solutions["SINGLEWRITTENMETHOD_ITEM"], QList<QString>{"735"});
    EXPECT_EQ(solutions["SINGLEPARTIALWRITTENMETHOD_ITEM"], QList<QString>{"408"});
    EXPECT_EQ(textLines, 1) << "the text line of its own";

    // The sound keeps its settings, and the equation editor item is there.
    std::shared_ptr<IAudioPlaybackItem> sound;
    int equations = 0;
    for (std::size_t i = 0; i < firstPage->childCount(); ++i) {
        if (const auto found = std::dynamic_pointer_cast<IAudioPlaybackItem>(firstPage->child(i)))
            sound = found;
        // The equation editor item is recognised by its type id alone, without a cast to its
        // interface.
        equations += firstPage->child(i)->type() == IEquationEditorItem::NODE_TYPE_ID;
    }
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->speechText(), QStringLiteral("Hör gut zu: Wie viele Äpfel sind es?"));
    EXPECT_EQ(sound->voiceLocale().name(), "de_DE");
    EXPECT_EQ(sound->behaviorOnTap(), IAudioPlaybackItem::Pause);
    EXPECT_TRUE(sound->loopPlayback());
    EXPECT_EQ(equations, 1);
}

// The picture in a table cell reads back with its values, and the document comparison sees it: a
// table compares as its written form, cells and their pictures included.
TEST_F(DocumentRoadTest, ATableCellPictureReadsBackAndCounts)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("sample.json");
    std::ostringstream out;
    ASSERT_TRUE(Host::runDocumentRoad(registry(), fileName, out, out)) << out.str();

    // Walks the children of the first page in order and returns the picture of the first table
    // cell that holds one, or null if there is none. Children that are not tables and cells with
    // other content fail their cast and are passed over.
    const auto cellPicture = [](const INode& document) -> std::shared_ptr<IGraphicsItem> {
        const auto page = document.hierarchy()->child(0)->hierarchy();
        for (std::size_t i = 0; i < page->childCount(); ++i)
            if (const auto table = std::dynamic_pointer_cast<tableX::TableXItem>(page->child(i)))
                for (const auto& cell : table->cells())
                    if (const auto graphics = std::dynamic_pointer_cast<tableX::TableXGraphicsContent>(cell->content()))
                        return graphics->baseItem();
        return nullptr;
    };
    const auto saved = Host::DocumentTree::load(fileName, factoryManager(), nodeFactory());
    // Loaded a second time to get an independent tree: the change below must reach only this one,
    // or both sides would change together and still compare equal.
    const auto again = Host::DocumentTree::load(fileName, factoryManager(), nodeFactory());
    const auto picture = cellPicture(*again);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->contentWrapper()->contentPath(), "pictures/sunflower.png");
    EXPECT_TRUE(picture->effectsPipeline()->mirrorVertically());
    // Has to come before the change. Without proof that the trees start out equal, the difference
    // found afterwards would say nothing.
    EXPECT_TRUE(Host::DocumentTree::equal(*saved, *again));

    // The value was just checked to be true, so this is a real change. It reaches the tree because
    // the picture is the object held in the cell.
    picture->effectsPipeline()->setMirrorVertically(false);
    EXPECT_FALSE(Host::DocumentTree::equal(*saved, *again));
}
