// The road of one document through the model, as the host drives it: nodes made by type id through
// the generic node factory, a tree of pages and items, one object manager per save, one reading
// context per load.

#include "ItemModelTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInteractiveAssistanceSettings.h>
#include <Tessel/IInternalLinkManager.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// A tree layout of the test's own: {"type", "node", "children"}.
Json writeTree(const INode& node, const JsonPointer& path, const std::shared_ptr<serialization::SerializationObjectManager>& manager)
{
    // A node's own fields go under "node" and its children under "children", so readTree can
    // restore one node before it turns to the next level down.
    Json json = Json::object();
    json["type"] = node.type().toStdString();
    // The path follows the place in the JSON, so the first child's data is written under
    // /children/0/node. The same manager goes down the whole recursion. A node that is no
    // serialization object makes the reference cast throw std::bad_cast.
    json["node"] = dynamic_cast<const serialization::ISerializationObject&>(node).toJson(path / "node", manager);
    // A leaf still gets an empty array, which readTree needs because it fetches this key with
    // at(). No key is added to json after this, so the reference stays good while the loop fills
    // it.
    Json& children = json["children"] = Json::array();
    const auto hierarchy = node.hierarchy();
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index)
        children.push_back(writeTree(*hierarchy->child(index), path / "children" / index, manager));
    return json;
}

// The mirror of writeTree: a node is made from its type id, filled from its own data, and only
// then given its children, each of them read with its whole subtree before it is appended.
std::shared_ptr<INode> readTree(const Json& json, const JsonPointer& path, serialization::DeSerializer& reader,
                                const IGenericNodeFactory& factory)
{
    const auto node = factory.createNode(QString::fromStdString(json.at("type").get<std::string>()));
    dynamic_cast<serialization::ISerializationObject&>(*node).fromJson(path / "node", json.at("node"), &reader);
    const Json& children = json.at("children");
    for (std::size_t index = 0; index < children.size(); ++index)
        node->hierarchy()->appendChild(readTree(children.at(index), path / "children" / index, reader, factory));
    return node;
}

// Each node is compared by its own operator==, and the walk takes care of the children. The child
// counts are asserted because the loop indexes both trees up to the count of the read one.
void expectEqualTrees(const INode& read, const INode& written)
{
    EXPECT_TRUE(read == written) << written.type().toStdString();
    ASSERT_EQ(read.hierarchy()->childCount(), written.hierarchy()->childCount());
    for (std::size_t index = 0; index < read.hierarchy()->childCount(); ++index)
        expectEqualTrees(*read.hierarchy()->child(index), *written.hierarchy()->child(index));
}

} // namespace

TEST(DocumentRoadTests, ADocumentIsCreatedSavedAndReadBackEqual)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto factory = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    // The setting is written before the document is made. The check after reading expects
    // rewardAnimations to be disabled.
    registry->getObject<IApplicationMemory>(IApplicationMemory::ID)
        ->writeInt(QStringLiteral("App.Document.InteractiveAssistance.RewardAnimations"), 2);

    // (1) to (3): the document, its pages and items, and the switch to the tablet.
    const auto document = INodeFactory::create<IDocumentNode>(factory, "DOCUMENT");
    document->setNiceName(QStringLiteral("Ausflug"));
    for (int i = 0; i < 3; ++i) {
        const auto page = INodeFactory::create<IDocumentPage>(factory, "DOCUMENTPAGE");
        page->setTeacherNote(QStringLiteral("Seite %1").arg(i + 1));
        document->hierarchy()->appendChild(page);
        const auto link = INodeFactory::create<IHyperlinkItem>(factory, "HYPERLINK_ITEM");
        // The links form a ring: page 0 points to 1, page 1 to 2 and page 2 back to 0. At i = 0
        // the target page does not exist yet, so an index must be accepted ahead of its page.
        link->setInternalPageLink((i + 1) % 3);
        page->hierarchy()->appendChild(link);
    }
    const auto external = INodeFactory::create<IHyperlinkItem>(factory, "HYPERLINK_ITEM");
    external->setUrl(QStringLiteral("https://example.org/"));
    // Three plain bytes, no real picture: the road only has to carry them through unchanged.
    std::dynamic_pointer_cast<BaseItem>(external)->setReplacementImageData(std::make_shared<QByteArray>("png"));
    document->hierarchy()->child(0)->hierarchy()->appendChild(external);
    document->setOutputTarget(OutputTarget::Tablet);
    ASSERT_NE(document->interactiveAssistanceSettings(), nullptr);

    // (4) saving: one object manager for the whole pass.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json saved = writeTree(*document, JsonPointer(), objectManager);
    // Takes the JSON of the complete tree, so it runs after the last node is written and before
    // the text is made.
    objectManager->fillInReferences(saved);
    const std::string text = saved.dump();

    // (5) reading: one reading context over the whole file.
    const auto factoryManager =
        registry->getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER");
    // Reading starts from the dumped text and not from the JSON in memory, so every value must
    // also survive dump and parse.
    serialization::DeSerializer reader(factoryManager, serialization::parseJson(text));
    const auto read = readTree(reader.root(), JsonPointer(), reader, *factory);
    expectEqualTrees(*read, *document);

    const auto readDocument = std::dynamic_pointer_cast<IDocumentNode>(read);
    ASSERT_NE(readDocument, nullptr);
    ASSERT_NE(readDocument->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(readDocument->interactiveAssistanceSettings()->rewardAnimations(),
              IInteractiveAssistanceSettings::OptionalBool::disabled);
    // The second save uses a manager of its own and no fillInReferences, and must still equal the
    // first, so that call may leave nothing extra in the JSON of this document.
    EXPECT_EQ(writeTree(*read, JsonPointer(), std::make_shared<serialization::SerializationObjectManager>()), saved);
}
