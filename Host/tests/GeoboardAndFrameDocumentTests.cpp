// Geoboards and ten-and-twenty frames on the document road: what a document shares (a band or a point
// listed twice, one geoboard stored for two items) comes back shared after saving and reading.

#include "HostTestSupport.h"

#include <Host/DocumentTree.h>
#include <Plinth/INodeFactory.h>
#include <Serialization/Json.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IGeoboardItem.h>
#include <Tessel/ITenTwentyFrameItem.h>
#include <Tessel/Geoboard.h>

#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <Core/Signals/Signal.h>

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

using FramePoints = ITenTwentyFrameItem::Points;

class GeoboardAndFrameDocumentTest : public Host::test::ModelLibrariesTest
{
protected:
    template <class T>
    static std::shared_ptr<T> make(const QString& type)
    {
        return INodeFactory::create<T>(nodeFactory(), type);
    }

    // A document of two pages: a geoboard with one band drawn twice and a frame with one point listed
    // twice and an empty entry on the first, a plain geoboard on the second.
    static std::shared_ptr<IDocumentNode> twoPageDocument()
    {
        const auto document = make<IDocumentNode>("DOCUMENT");
        std::vector<std::shared_ptr<IDocumentPage>> pages;
        for (int i = 0; i < 2; ++i) {
            pages.push_back(make<IDocumentPage>("DOCUMENTPAGE"));
            document->hierarchy()->appendChild(pages.back());
        }
        const auto board = make<IGeoboardItem>("GEOBOARD_ITEM");
        auto band = std::make_shared<exercise::GeoboardRubberBand>();
        band->setCoordsList({{0, 0}, {3, 0}, {3, 3}});
        board->geoboard()->setRubberBands({band, band});
        board->setShowUnitSubLabel(true);
        pages[0]->hierarchy()->appendChild(board);

        const auto frame = make<ITenTwentyFrameItem>("TENTWENTYFRAME_ITEM");
        frame->fillDefaultPoints();
        FramePoints points = frame->points();
        points[0]->setColor(QColor(200, 0, 0));
        points.push_back(points[0]);
        points.push_back(nullptr);
        frame->setPoints(points);
        pages[0]->hierarchy()->appendChild(frame);

        pages[1]->hierarchy()->appendChild(make<IGeoboardItem>("GEOBOARD_ITEM"));
        return document;
    }

    static std::shared_ptr<INode> item(const std::shared_ptr<INode>& document, std::size_t page, std::size_t index)
    {
        return document->hierarchy()->child(page)->hierarchy()->child(index);
    }

    // The JSON pointers of the nodes of a type in a saved tree, in writing order.
    static void collectNodes(const Json& json, const std::string& at, const std::string& type,
                             std::vector<std::string>& found)
    {
        if (json.is_object()) {
            if (json.value("type", "") == type && json.contains("node"))
                found.push_back(at + "/node");
            for (const auto& [key, value] : json.items())
                collectNodes(value, at + "/" + key, type, found);
        } else if (json.is_array()) {
            for (std::size_t i = 0; i < json.size(); ++i)
                collectNodes(json[i], at + "/" + std::to_string(i), type, found);
        }
    }

    static std::vector<std::string> nodesOfType(const Json& json, const std::string& type)
    {
        std::vector<std::string> found;
        collectNodes(json, "", type, found);
        return found;
    }

    static std::shared_ptr<INode> saveAndLoad(const std::shared_ptr<INode>& document)
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("geoboards.json");
        Host::DocumentTree::save(document, fileName);
        return Host::DocumentTree::load(fileName, factoryManager(), nodeFactory());
    }
};

} // namespace

TEST_F(GeoboardAndFrameDocumentTest, ABandOrAPointListedTwiceComesBackAsOneObject)
{
    const auto document = twoPageDocument();
    const auto read = saveAndLoad(document);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(Host::DocumentTree::equal(*read, *document));
    EXPECT_TRUE(Host::DocumentTree::writeText(read) == Host::DocumentTree::writeText(document));

    const auto board = std::dynamic_pointer_cast<IGeoboardItem>(item(read, 0, 0));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->geoboard()->rubberBandCount(), 2u);
    EXPECT_EQ(board->geoboard()->rubberBand(0), board->geoboard()->rubberBand(1));
    EXPECT_TRUE(board->showUnitSubLabel());

    const auto frame = std::dynamic_pointer_cast<ITenTwentyFrameItem>(item(read, 0, 1));
    ASSERT_NE(frame, nullptr);
    const FramePoints& points = frame->points();
    ASSERT_EQ(points.size(), 22u);
    EXPECT_EQ(points[0], points[20]);
    EXPECT_EQ(points[21], nullptr);
    EXPECT_EQ(points[0]->color(), QColor(200, 0, 0));
    // Two connections: one change, two emissions.
    int emissions = 0;
    auto connection = frame->changedSignal().connect([&emissions] { ++emissions; });
    points[0]->setCrossedOut(true);
    EXPECT_EQ(emissions, 2);
    connection.disconnect();

    // The page items own their geoboards: none is shared unless the document says so.
    const auto other = std::dynamic_pointer_cast<IGeoboardItem>(item(read, 1, 0));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->geoboard(), board->geoboard());
}

TEST_F(GeoboardAndFrameDocumentTest, AGeoboardStoredOnceForTwoItemsComesBackShared)
{
    Json json = Host::DocumentTree::write(twoPageDocument());
    const std::vector<std::string> boards = nodesOfType(json, "GEOBOARD_ITEM");
    ASSERT_EQ(boards.size(), 2u);
    // The item on the second page stores the first one's geoboard by reference.
    json[Json::json_pointer(boards[1] + "/geoboard")] = Json{{"$(ref)", boards[0] + "/geoboard"}};

    const auto read = Host::DocumentTree::read(json, factoryManager(), nodeFactory());
    const auto first = std::dynamic_pointer_cast<IGeoboardItem>(item(read, 0, 0));
    const auto second = std::dynamic_pointer_cast<IGeoboardItem>(item(read, 1, 0));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->geoboard(), second->geoboard());
    EXPECT_EQ(second->geoboard()->rubberBandCount(), 2u);

    // Saved again, the geoboard is written once and referenced once; the road keeps the sharing.
    const Json again = Host::DocumentTree::write(read);
    EXPECT_EQ(again[Json::json_pointer(boards[1] + "/geoboard")], (Json{{"$(ref)", boards[0] + "/geoboard"}}));
    const auto reread = saveAndLoad(read);
    const auto a = std::dynamic_pointer_cast<IGeoboardItem>(item(reread, 0, 0));
    const auto b = std::dynamic_pointer_cast<IGeoboardItem>(item(reread, 1, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->geoboard(), b->geoboard());
    EXPECT_TRUE(Host::DocumentTree::equal(*reread, *read));

    // Assigning one item from the other copies the geoboard: the sharing read from the file is the
    // only one.
    const auto copy = make<IGeoboardItem>("GEOBOARD_ITEM");
    const auto own = copy->geoboard();
    dynamic_cast<serialization::ISerializationObject&>(*copy).assignFrom(
        &dynamic_cast<const serialization::ISerializationObject&>(*a));
    EXPECT_EQ(copy->geoboard(), own);
    EXPECT_NE(copy->geoboard(), a->geoboard());
    EXPECT_TRUE(*copy->geoboard() == *a->geoboard());
}
