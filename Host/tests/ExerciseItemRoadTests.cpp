// Number houses and pyramids on the document road: made by type id, saved in the host's file layout
// and read back through their kind's serialization face, each keeping its own exercise.

#include "HostTestSupport.h"

#include <Host/DocumentTree.h>
#include <Plinth/INodeFactory.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/INumberHouseItem.h>
#include <Tessel/INumberPyramidItem.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

using ExerciseItemRoadTest = Host::test::ModelLibrariesTest;

// Three cells with values and a configuration of the kind's own, none of it drawn at random.
void editPyramid(INumberPyramidItem& item, int levels)
{
    // Cells 0 to 2 get levels, levels + 1 and levels + 2, so a count of 4 stores 4, 5 and 6. Fixed
    // values let the later checks name the number they expect after reading back.
    item.typedExercise()->actualConfig()->setNumLevels(levels);
    for (std::size_t i = 0; i < 3; ++i)
        item.typedExercise()->numberElement(i)->setValue(levels + static_cast<int>(i));
    item.fontProperties()->setFaceName(QStringLiteral("Verdana"));
}

// The interface is cast to BaseItem to reach setEditable. As a cast to a reference it throws
// std::bad_cast for an item of another base, which fails the test instead of leaving the flag
// unset.
void editHouse(INumberHouseItem& item)
{
    item.typedExercise()->actualConfig()->setNumberSpace(100);
    item.typedExercise()->numberElement(0)->setValue(42);
    dynamic_cast<BaseItem&>(item).setEditable(false);
}

// Collects in page order and then child order, looking only at the direct children of each page.
// Nodes that are no exercise items are skipped, so an index into the result matches the order of
// appending only while pages hold nothing else.
std::vector<std::shared_ptr<IExerciseItem>> exerciseItems(const INode& document)
{
    std::vector<std::shared_ptr<IExerciseItem>> items;
    for (std::size_t p = 0; p < document.hierarchy()->childCount(); ++p) {
        const auto page = document.hierarchy()->child(p);
        for (std::size_t i = 0; i < page->hierarchy()->childCount(); ++i)
            if (auto item = std::dynamic_pointer_cast<IExerciseItem>(page->hierarchy()->child(i)))
                items.push_back(std::move(item));
    }
    return items;
}

// A file that cannot be opened raises nothing here: the text stays empty, and parseJson is what
// meets the empty string.
Json modelGolden(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_MODEL_TEST_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return serialization::parseJson(text.str());
}

} // namespace

TEST_F(ExerciseItemRoadTest, TheGoldenItemsReadBackThroughTheHostsFileLayout)
{
    const std::vector<std::pair<std::string, std::string>> goldens = {
        {"NUMBERHOUSE_ITEM", "NumberHouseItem.json"},
        {"NUMBERHOUSE_ITEM", "NumberHouseItemEdited.json"},
        {"NUMBERPYRAMID_ITEM", "NumberPyramidItem.json"},
        {"NUMBERPYRAMID_ITEM", "NumberPyramidItemEdited.json"},
    };
    const auto factory = nodeFactory();
    const auto document = INodeFactory::create<IDocumentNode>(factory, "DOCUMENT");
    document->hierarchy()->appendChild(INodeFactory::create<IDocumentPage>(factory, "DOCUMENTPAGE"));
    // Writing a document with one empty page supplies the surrounding layout, so only the page's
    // list of children has to be made by hand.
    Json tree = Host::DocumentTree::write(document);
    // This is a reference into tree: replacing and filling children below changes what is read
    // afterwards.
    Json& children = tree.at("root").at("children").at(0)["children"];
    children = Json::array();
    for (const auto& [type, file] : goldens)
        children.push_back(Json{{"type", type}, {"node", modelGolden(file)}});

    const auto read = Host::DocumentTree::read(tree, factoryManager(), factory);
    // Reading and then writing again puts both directions under test, since a value lost in either
    // one makes the node differ from its golden.
    const Json written = Host::DocumentTree::write(read);
    const Json& items = written.at("root").at("children").at(0).at("children");
    // Stops the test on a different count, because the loop indexes both lists by the goldens'
    // positions.
    ASSERT_EQ(items.size(), goldens.size());
    const auto page = read->hierarchy()->child(0)->hierarchy();
    for (std::size_t i = 0; i < goldens.size(); ++i) {
        SCOPED_TRACE(goldens[i].second);
        EXPECT_EQ(items.at(i).at("node"), modelGolden(goldens[i].second));
        EXPECT_EQ(page->child(i)->type().toStdString(), goldens[i].first);
        // Read twice over, the same item again.
        const auto again = factory->createNode(QString::fromStdString(goldens[i].first));
        // Declared before the reader that is built on it, so it is also destroyed after it.
        const Json golden = modelGolden(goldens[i].second);
        serialization::DeSerializer reader(factoryManager(), golden);
        dynamic_cast<serialization::ISerializationObject&>(*again).fromJson(serialization::JsonPointer(), reader.root(), &reader);
        // Compares the item that came through the document with one filled directly from the same
        // JSON, so both ways must give equal items.
        EXPECT_TRUE(*page->child(i) == *again);
    }
}

TEST_F(ExerciseItemRoadTest, HousesAndPyramidsAreSavedAndReadBackEqualWithExercisesOfTheirOwn)
{
    const auto factory = nodeFactory();
    const auto document = INodeFactory::create<IDocumentNode>(factory, "DOCUMENT");
    // The pages differ on purpose: the edited pyramid has 3 levels on the first and 4 on the
    // second, and only the second page's house is edited.
    for (int p = 0; p < 2; ++p) {
        const auto page = INodeFactory::create<IDocumentPage>(factory, "DOCUMENTPAGE");
        document->hierarchy()->appendChild(page);
        const auto fresh = INodeFactory::create<INumberPyramidItem>(factory, "NUMBERPYRAMID_ITEM");
        const auto edited = INodeFactory::create<INumberPyramidItem>(factory, "NUMBERPYRAMID_ITEM");
        editPyramid(*edited, 3 + p);
        const auto house = INodeFactory::create<INumberHouseItem>(factory, "NUMBERHOUSE_ITEM");
        if (p == 1)
            editHouse(*house);
        // The common INode type lets pyramids and houses share one list. Its order fixes the
        // indexes used below: 0 to 2 on the first page, 3 to 5 on the second.
        for (const std::shared_ptr<INode>& item : std::vector<std::shared_ptr<INode>>{fresh, edited, house})
            page->hierarchy()->appendChild(item);
    }

    QTemporaryDir folder;
    const QString fileName = folder.filePath("exercises.json");
    Host::DocumentTree::save(document, fileName);
    const auto read = Host::DocumentTree::load(fileName, factoryManager(), factory);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(Host::DocumentTree::equal(*read, *document));
    EXPECT_EQ(Host::DocumentTree::writeText(read), Host::DocumentTree::writeText(document));

    const auto written = exerciseItems(*document);
    const auto items = exerciseItems(*read);
    // Two pages of three items make six; the check also guards the fixed index 4 further down.
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->type(), written[i]->type());
        EXPECT_NE(items[i]->exercise(), written[i]->exercise());
        // Each item is compared with all earlier ones, 0 + 1 + 2 + 3 + 4 + 5 = 15 pairs, so two
        // items sharing one exercise cannot go unnoticed.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(items[i]->exercise(), items[j]->exercise());
    }
    // Index 4 is the second item of the second page, the pyramid edited with 3 + 1 = 4 levels. It
    // therefore has 4 + 3 + 2 + 1 = 10 cells, and its first cell holds 4.
    const auto secondPyramid = std::dynamic_pointer_cast<INumberPyramidItem>(items[4]);
    ASSERT_NE(secondPyramid, nullptr);
    EXPECT_EQ(secondPyramid->numElements(), 10u);
    EXPECT_EQ(secondPyramid->typedExercise()->numberElement(0)->value(), 4);

    // Each kind's JSON opens with its class name, its exercise with the exercise's.
    const Json tree = Host::DocumentTree::write(read);
    const Json& pyramidJson = tree.at("root").at("children").at(0).at("children").at(1).at("node");
    EXPECT_EQ(pyramidJson.begin().key(), "$(type)");
    EXPECT_EQ(pyramidJson.at("$(type)"), "NumberPyramidItem");
    EXPECT_EQ(pyramidJson.at("exercise").at("$(type)"), "NumberPyramidExercise");
}
