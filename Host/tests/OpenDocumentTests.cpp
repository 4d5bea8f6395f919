/*
 * Checks what happens when a tree read from JSON is opened as a worksheet and its pages then
 * change. Opening refuses trees without the order document, page, item, and registers the internal
 * links with the link manager, after which inserting and removing pages through the opened
 * document renumbers them. The tests look at the outcome on the tree itself or in its saved text,
 * because the opened document works on the same root node they hold.
 */
#include "HostTestSupport.h"

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Host/OpenDocument.h>
#include <Host/SampleDocument.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInternalLinkManager.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

class OpenDocumentTest : public Host::test::ModelLibrariesTest
{
protected:
    static std::shared_ptr<IInternalLinkManager> linkManager()
    {
        return registry()->getObject<IInternalLinkManager>("INTERNAL_LINK_MANAGER");
    }

    // The sample read back from its saved form, as a host loads it.
    static std::shared_ptr<INode> loadedSample()
    {
        // Goes through the text form rather than using the built tree directly, so the links under
        // test are read items and not freshly created ones.
        return read(Json::parse(Host::DocumentTree::writeText(Host::buildSampleDocument(*nodeFactory(), 3, 4))));
    }

    // Collects the target page of each internal link, page by page and in item order, so one
    // comparison covers the whole document. Other items and links with another kind of target are
    // skipped; an internal link whose target page is gone stays in the list as an empty optional.
    static std::vector<std::optional<std::int32_t>> linkNumbers(const INode& document)
    {
        std::vector<std::optional<std::int32_t>> numbers;
        for (std::size_t p = 0; p < document.hierarchy()->childCount(); ++p) {
            const auto page = document.hierarchy()->child(p);
            for (std::size_t i = 0; i < page->hierarchy()->childCount(); ++i) {
                const auto link = std::dynamic_pointer_cast<IHyperlinkItem>(page->hierarchy()->child(i));
                if (link && link->currentTarget() == IHyperlinkItem::Internal)
                    numbers.push_back(link->internalLinkPageNumber());
            }
        }
        return numbers;
    }
};

// Wraps a root node in the file's header, so the cases need to spell out only the node tree.
Json tree(const std::string& root)
{
    return Json::parse(R"({"format": "VelmoraDocumentTree", "formatVersion": 1, "root": )" + root + "}");
}

} // namespace

TEST_F(OpenDocumentTest, OnlyAWorksheetsShapeOpens)
{
    const std::string page = R"({"type": "DOCUMENTPAGE", "node": {}})";
    const std::string link = R"({"type": "HYPERLINK_ITEM", "node": {}})";
    const struct
    {
        // An empty error means the tree must open. Places in the messages are child indexes
        // counted from 0: '/1/1' is the second child of the second page.
        std::string root;
        std::string error;
    } cases[] = {
        {page, "The document's root is a 'DOCUMENTPAGE', not a document"},
        {R"({"type": "DOCUMENT", "node": {}, "children": [)" + link + "]}",
         "The node at '/0' is a 'HYPERLINK_ITEM', where a page belongs"},
        {R"({"type": "DOCUMENT", "node": {}, "children": [)" + page + ", " +
             R"({"type": "DOCUMENTPAGE", "node": {}, "children": [)" + link + ", " + page + "]}]}",
         "The node at '/1/1' is a 'DOCUMENTPAGE', where an item belongs"},
        {R"({"type": "DOCUMENT", "node": {}, "children": [{"type": "DOCUMENT", "node": {}}]})",
         "The node at '/0' is a 'DOCUMENT', where a page belongs"},
        // Kinds this version does not know stand where a page or an item belongs.
        {R"({"type": "DOCUMENT", "node": {}, "children": [{"type": "HOLOGRAM_PAGE", "node": {}}, )"
         R"({"type": "DOCUMENTPAGE", "node": {}, "children": [{"type": "FUTURE_ITEM", "node": {}}]}]})",
         ""},
    };
    LogCapture capture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // Reading stays outside the try block, so a tree that cannot even be read fails the test
        // instead of passing for a refused shape.
        const auto root = read(tree(c.root));
        try {
            Host::OpenDocument open(root, linkManager());
            // Reached only when nothing was thrown, so it fails for each case that names an error.
            EXPECT_EQ(c.error, "") << "opened";
        } catch (const BaseException& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

TEST_F(OpenDocumentTest, LoadedLinksFollowPagesInsertedAndRemoved)
{
    // Links 1, 1, 2, 2, 0, 0: each page's odd items link to the next page.
    const auto root = loadedSample();
    // Page numbers count from 0. The three pages hold two links each, and the last page's links
    // lead back to page 0.
    const std::vector<std::optional<std::int32_t>> loaded = {1, 1, 2, 2, 0, 0};
    ASSERT_EQ(linkNumbers(*root), loaded);

    // Read items do not register themselves: the host registers them when it opens the document.
    Host::OpenDocument open(root, linkManager());
    EXPECT_EQ(open.registeredLinks(), 6);

    // The new page takes index 1, so targets 1 and 2 become 2 and 3 while links to page 0 stay. It
    // has no links itself, so there are still six numbers.
    open.insertPage(INodeFactory::create<IDocumentPage>(nodeFactory(), IDocumentPage::NODE_TYPE_ID), 1);
    EXPECT_EQ(linkNumbers(*root), (std::vector<std::optional<std::int32_t>>{2, 2, 3, 3, 0, 0}));

    // Holding the page keeps it alive through its removal, so the very same node can be put back.
    // It is the former second page, moved to index 2 by the insertion.
    const auto thirdPage = std::dynamic_pointer_cast<IDocumentPage>(root->hierarchy()->child(2));
    open.removePage(2);
    // The removed page takes its own two links out of the list, and the first page's links to it
    // lose their number; they are not turned to the page that moves up to index 2.
    EXPECT_EQ(linkNumbers(*root), (std::vector<std::optional<std::int32_t>>{std::nullopt, std::nullopt, 0, 0}));
    open.insertPage(thirdPage, 2);
    // Putting the same page back restores all six numbers: the links that lost it find it again,
    // and its own links lead to page 3 once more.
    EXPECT_EQ(linkNumbers(*root), (std::vector<std::optional<std::int32_t>>{2, 2, 3, 3, 0, 0}));

    LogCapture capture;
    // Four pages are left, with indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(open.removePage(4), BaseException);
    EXPECT_THROW(open.insertPage(thirdPage, -1), BaseException);
}

TEST_F(OpenDocumentTest, KeptDataStandsAloneWhenPagesGo)
{
    // An item of a newer kind on the second page refers to the first page's margin.
    const auto root = read(tree(R"J({"type": "DOCUMENT", "node": {}, "children": [
        {"type": "DOCUMENTPAGE", "node": {"margin": {"$(type)": "MarginComponent", "left": 7, "right": 0, "top": 0, "bottom": 0}}},
        {"type": "DOCUMENTPAGE", "node": {}, "children": [
            {"type": "FUTURE_ITEM", "node": {"frame": {"$(ref)": "/root/children/0/node/margin"}, "glow": 3}}]}]})J"));
    Host::OpenDocument open(root, linkManager());
    // The margin that the kept item refers to leaves with this page, so a reference written
    // afterwards would lead nowhere.
    open.removePage(0);

    const Json saved = Json::parse(Host::DocumentTree::writeText(root));
    // The former second page is now child 0. Its item must carry the margin written out in full in
    // place of the reference, with its other data unchanged.
    const Json& kept = saved.at("root").at("children").at(0).at("children").at(0).at("node");
    EXPECT_EQ(kept.at("frame"), Json::parse(R"J({"$(type)": "MarginComponent", "left": 7, "right": 0, "top": 0, "bottom": 0})J"));
    EXPECT_EQ(kept.at("glow"), 3);

    // What is written back reads back the same.
    const auto again = read(saved);
    EXPECT_TRUE(Host::DocumentTree::equal(*root, *again));
    // Compared as text as well, so a further save must also keep the order of keys and the number
    // format.
    EXPECT_EQ(Host::DocumentTree::writeText(again), saved.dump());
}
