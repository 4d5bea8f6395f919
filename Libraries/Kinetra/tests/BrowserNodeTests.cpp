/*
 * Checks which links a browser node asks to open, and how it reads and writes them as JSON. Links
 * come from defaults in the node's own entry and from connected sources, whose values the harness
 * changes from step to step; linksToOpen reads the combined list from the "link" input. The last
 * test folds a fixed source into the browser and expects its link to become a default.
 */
#include "MediaNodeTestSupport.h"

#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/BrowserNodeFactory.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

Hyperlink link(const std::string& url, ContentType type = ContentType::Website)
{
    return Hyperlink{url, type, 0};
}

// The links the browser is asked to open in the current step, as the simulator gathers them.
std::vector<Hyperlink> linksToOpen(const std::shared_ptr<INode>& browser)
{
    // The slot yields all values present, defaults and connected ones together, not just a single
    // one.
    return browser->allInputSlot<Hyperlink>("link")->values();
}

} // namespace

TEST(BrowserNodeTests, EveryLinkOfAStepIsOpenedDefaultsFirstAndRepeatsKept)
{
    const DocumentNodes nodes;
    StepHarness harness;
    harness.source<Hyperlink>("a");
    harness.source<Hyperlink>("b");
    harness.source<Hyperlink>("again");
    const auto browser = harness.add(nodes.make<BrowserNode>(
        {{"type", "browser"}, {"I:link", {{{"url", "https://c.example"}, {"contentType", "image"}, {"securityLevel", 3}}}}}));
    // The order of these connections is the order of the links in each step, after the default.
    harness.connect("a", browser, "link");
    harness.connect("b", browser, "link");
    harness.connect("again", browser, "link");

    const Hyperlink a = link("https://a.example"), b = link("https://b.example", ContentType::Video);
    const Hyperlink c{"https://c.example", ContentType::Image, 3};
    const struct
    {
        // A null Json stands for a source that offers nothing in that step.
        Json a, b, again;
        std::vector<Hyperlink> opened;
    } steps[] = {
        {nullptr, nullptr, nullptr, {c}},
        {a, b, nullptr, {c, a, b}},
        // The same link twice in a step is opened twice, and nothing remembers the last step.
        {a, nullptr, a, {c, a, a}},
        {nullptr, b, c, {c, b, c}},
    };
    for (const auto& [fromA, fromB, fromAgain, opened] : steps) {
        SCOPED_TRACE(fromA.dump() + " " + fromB.dump() + " " + fromAgain.dump());
        // All three sources are set in each round, so a link left over from an earlier step could
        // come only from the browser.
        harness.set("a", fromA);
        harness.set("b", fromB);
        harness.set("again", fromAgain);
        harness.step();
        EXPECT_EQ(linksToOpen(browser), opened);
    }
    EXPECT_FALSE(browser->resolve());
    // The entry has no id, yet the node still gets this fixed one.
    EXPECT_EQ(browser->persistentID(), UniString("S:browser"));
}

TEST(BrowserNodeTests, ABrowserWithoutLinksOpensNothingAndWritesNoLinkList)
{
    const DocumentNodes nodes;
    for (const Json& entry : {Json{{"type", "browser"}, {"id", "browser"}}, Json{{"type", "browser:x"}, {"I:link", Json::array()}},
                              Json{{"type", "browser"}, {"id", "elsewhere"}, {"name", "links"}}}) {
        SCOPED_TRACE(entry.dump());
        const auto browser = nodes.make<BrowserNode>(entry);
        browser->process();
        EXPECT_TRUE(linksToOpen(browser).empty());
        // The suffix in "browser:x", the id "elsewhere" and the empty link list all disappear on
        // writing; a name is the one thing kept.
        Json expected = {{"type", "browser"}, {"id", "browser"}};
        if (entry.contains("name"))
            expected["name"] = "links";
        EXPECT_EQ(nodeToJson(*browser), expected);
    }
}

TEST(BrowserNodeTests, AFoldedLinkSourceBecomesADefaultThatOpensAtEveryStep)
{
    const DocumentNodes nodes;
    const auto fixed = StepSourceNode<Hyperlink>::create();
    fixed->offer(std::optional<Hyperlink>(link("https://fixed.example")));
    const auto browser = nodes.make<BrowserNode>({{"type", "browser"}});
    const auto graph = graphOf({fixed, browser});
    graph->addConnection(fixed, {"value"}, browser, "link", false);

    // Resolving the source moves its link into the browser and removes the dependency, so the
    // checks below must come after it.
    EXPECT_TRUE(fixed->resolve());
    EXPECT_EQ(browser->outgoingConnections().size(), 0u);
    EXPECT_FALSE(browser->isDependent());
    // No step has run, so the link can be read as soon as the source is folded.
    EXPECT_EQ(linksToOpen(browser), std::vector<Hyperlink>{link("https://fixed.example")});
    EXPECT_EQ(nodeToJson(*browser).at("I:link").size(), 1u);
    // Even with no source left to wait for, the browser itself does not fold away.
    EXPECT_FALSE(browser->resolve());
}
