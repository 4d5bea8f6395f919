/*
 * Exports whole documents with the real collaborators and looks at the result: compared with
 * stored files, run through the rule checker, or searched for single values. The helpers give
 * pages and items the values that writing needs, so a test sets just what differs. Items are
 * addressed by their index under the parent, so the order of the create calls fixes their IDs. One
 * test leaves the export out and drives the scene connector on a single item node.
 */
#include "BehaviorSupport.h"
#include "InteractiveDocumentChecks.h"
#include "SceneTestSupport.h"

#include <Kinetra/behaviors/AudioPlaybackBehavior.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>
#include <Kinetra/behaviors/VariantSwitchBehavior.h>
#include <Kinetra/behaviors/VisibilityShowBehavior.h>
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>
#include <Kinetra/nodes/ItemNode.h>

#include <QDir>
#include <QFile>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

std::shared_ptr<InteractiveDocumentExporter> exporter()
{
    return std::make_shared<InteractiveDocumentExporter>(
        std::make_shared<VariableZLayerItemSetter>(), std::make_shared<GraphOptimizer>(),
        std::make_shared<SceneBehaviorConnector>(), std::make_shared<BehaviorGraphExporter>());
}

// Returns a value, so ASSERT cannot be used here. When the file does not open, the failure is
// recorded and parsing the empty text then throws, which ends the test.
Json readData(const QString& name)
{
    QFile file(QStringLiteral(KINETRA_TEST_DATA_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return Json::parse(file.readAll().toStdString());
}

// Kept for the schema check that runs after this binary.
void keepExport(const std::string& name, const Json& exported)
{
    QDir().mkpath(QStringLiteral(KINETRA_EXPORT_DIR));
    QFile file(QStringLiteral(KINETRA_EXPORT_DIR "/") + QString::fromStdString(name) + ".json");
    // A failure leaves this helper but not the calling test. Truncate keeps the tail of a longer
    // earlier export out of the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(exported.dump(1)));
}

std::shared_ptr<Page> pageOf(const std::shared_ptr<Document>& document, std::size_t thumbnail)
{
    auto page = Page::create(document);
    page->setBounds(Rectangle(800, 600));
    page->setThumbnailContentIndex(thumbnail);
    return page;
}

// Takes a page or an item as parent. The parent keeps the new item, so callers may drop the
// result.
template <class Parent>
std::shared_ptr<Item> itemOf(const std::shared_ptr<Parent>& parent, double x = 10, double y = 20, bool visible = true)
{
    auto item = Item::create(parent);
    item->setRelBounds(Rectangle(100, 50));
    item->setRelTrafo(Mat44{Vec2{x, y}, 0});
    item->setVisibilityFlag(visible);
    return item;
}

class InteractiveDocumentTest : public ::testing::Test
{
protected:
    ScopedBehaviorFolder folder;
};

} // namespace

TEST_F(InteractiveDocumentTest, OnePageWithoutBehaviorsWritesPlainValuesAndNoNodes)
{
    auto document = std::make_shared<Document>();
    auto page = pageOf(document, 3);
    auto item = itemOf(page);
    // Built by hand because it needs a rotation and an image index, which itemOf does not offer.
    auto child = Item::create(item);
    child->setRelBounds(Rectangle(4, 2));
    child->setRelTrafo(Mat44{Vec2{-5, 0}, 90});
    child->setVisibilityFlag(false);
    child->setImageContentIndex(2);
    const Json exported = exporter()->exportDocument(document);
    // Both sides are dumped from parsed JSON with the same indent, so the stored file's own
    // spacing does not matter and a mismatch shows as readable text.
    EXPECT_EQ(exported.dump(1), readData("interactive/OnePageNoBehavior.json").dump(1));
    EXPECT_EQ(interactiveDocumentProblems(exported, document), std::vector<std::string>{});
}

TEST_F(InteractiveDocumentTest, TwoPagesWithoutBehaviorsKeepOnlyTheCamera)
{
    auto document = std::make_shared<Document>();
    itemOf(pageOf(document, 0));
    // The second page is what keeps the camera in the graph; the one-page document above ends up
    // with no nodes.
    pageOf(document, 1);
    const Json exported = exporter()->exportDocument(document);
    EXPECT_EQ(exported.dump(1), readData("interactive/TwoPagesNoBehavior.json").dump(1));
    EXPECT_EQ(interactiveDocumentProblems(exported, document), std::vector<std::string>{});
}

TEST_F(InteractiveDocumentTest, EveryBehaviorExportsADocumentThatKeepsTheRules)
{
    // Holds quotes and backslashes, which JSON text must escape, and $(n) groups that a
    // placeholder replacement could pick up. The link found at the end has to equal it character
    // for character.
    const std::string url = "https://example.test/a?b=\"c\"&d=\\e\\$(3)$(0)";
    auto document = std::make_shared<Document>();
    auto first = pageOf(document, 0);
    auto second = pageOf(document, 1);
    GotoPageBehavior::create(itemOf(first, 0, 0), 1);
    OpenHyperlinkBehavior::create(itemOf(first, 100, 0), url, ContentType::Website, 3);
    AudioPlaybackBehavior::create(itemOf(first, 200, 0), 0, 1000, false, false);
    AudioPlaybackBehavior::create(itemOf(first, 300, 0), 1, 2000, true, true);
    VisibilityToggleBehavior::create(itemOf(first, 0, 100));
    VisibilityShowBehavior::create(itemOf(first, 100, 100, false));
    auto group = itemOf(first, 200, 100);
    MoveBehavior::create(itemOf(group, 0, 0));
    MoveBehavior::create(itemOf(group, 10, 10));
    auto switcher = itemOf(first, 300, 100);
    itemOf(switcher, 0, 0);
    auto variants = itemOf(switcher, 0, 0);
    for (int index = 0; index < 3; ++index)
        itemOf(variants, 0, 0, index == 0);
    VariantSwitchBehavior::create(switcher);
    MoveBehavior::create(itemOf(second, 0, 0));
    MoveBehavior::create(itemOf(second, 50, 50));
    itemOf(second, 100, 100);

    const Json exported = exporter()->exportDocument(document);
    EXPECT_EQ(interactiveDocumentProblems(exported, document), std::vector<std::string>{});
    // Reached even when the checker reported problems, since EXPECT does not stop the test, so a
    // broken export can still be looked at.
    keepExport("EveryBehavior", exported);

    // Finds the link by its content, as its position in the list can change with what the
    // optimiser folds.
    std::vector<Json> links;
    for (const Json& node : exported["behaviors"]["nodes"])
        if (node.contains("I:value_1") && node["I:value_1"].contains("url"))
            links.push_back(node["I:value_1"]);
    ASSERT_EQ(links.size(), 1u) << exported["behaviors"].dump();
    EXPECT_EQ(links[0], (Json{{"url", url}, {"contentType", "website"}, {"securityLevel", 3}}));

    // The first movable item of the group is followed by another, so both draw in a changing order;
    // on the second page the last item's siblings after the first movable one do too.
    EXPECT_TRUE(group->children()[0]->hasVariableZValue());
    EXPECT_TRUE(group->children()[1]->hasVariableZValue());
    EXPECT_FALSE(group->hasVariableZValue());
    // Has no behavior itself; it is marked because it comes after the movable item at index 0.
    EXPECT_TRUE(second->items()[2]->hasVariableZValue());
}

TEST_F(InteractiveDocumentTest, AnItemNodeWithZAndVisibilityGivesExactlyTwoReferences)
{
    auto document = std::make_shared<Document>();
    auto page = pageOf(document, 0);
    // Takes index 0, so that the item under test is 0:1, as the node's ID below says.
    itemOf(page);
    auto item = itemOf(page);
    auto builder = GraphBuilder::create(document);
    auto node = builder->getNode<ItemNode>("item", UniString("0:1"));
    // This call and the next make the inner nodes that drive z and visibility, and these decide
    // which properties get a reference.
    node->addVariableZValueHandling();
    node->visibilityFlagNode();
    std::set<std::shared_ptr<const ItemNode>> visited;
    SceneBehaviorConnector().checkItemNode(document, node, visited);
    const std::pair<IItem::Property, const char*> expected[] = {
        {IItem::Property::RelBounds, nullptr},
        {IItem::Property::RelTrafo, nullptr},
        {IItem::Property::VisibilityFlag, "value"},
        {IItem::Property::Z, "result"},
    };
    for (const auto& [property, slot] : expected) {
        const auto reference = item->nodeReference(property);
        EXPECT_EQ(reference.has_value(), slot != nullptr) << static_cast<int>(property);
        // The EXPECT above does not stop the loop, so both sides are tested again before the
        // optional is read.
        if (reference && slot) {
            EXPECT_EQ(reference->slotPath, SlotPath{slot});
        }
    }
    EXPECT_FALSE(document->item({0, 0})->nodeReference(IItem::Property::Z));
}

// Takes the export through a chain of 301 nested items and a list of 5000 siblings. The move
// behavior sits on the deepest item, so the whole chain has to be walked to reach it; the final
// count shows that no sibling got lost.
TEST_F(InteractiveDocumentTest, DeepAndWideScenesExportWithoutTrouble)
{
    auto document = std::make_shared<Document>();
    auto page = pageOf(document, 0);
    auto parent = itemOf(page);
    for (int depth = 0; depth < 300; ++depth)
        parent = itemOf(parent);
    MoveBehavior::create(parent);
    auto wide = pageOf(document, 1);
    for (int index = 0; index < 5000; ++index)
        itemOf(wide);
    const Json exported = exporter()->exportDocument(document);
    EXPECT_EQ(exported["scene"]["pages"][1]["items"].size(), 5000u);
}
