// Scene files from outside: every malformed part is a clear error naming its place, and nothing
// that the file asks for is built without bound.

#include <Host/KinetraScene.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/Document.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace JXV::Host::test {
namespace {

using Kinetra::Json;

// Stands in for makeKinetraBehavior: it accepts whatever behaviour is asked for and adds none.
// That way these tests read scenes without loading a library.
void noBehaviors(const std::shared_ptr<Kinetra::IItem>&, const Json&, const std::string&) {}

// Gives the message of the failed read, which the callers search for a part of the text. Only a
// BaseException is turned into a message; an exception of another kind escapes and fails the test.
std::string errorOf(const Json& json)
{
    LogCapture log;
    try
    {
        readKinetraScript(json, noBehaviors);
    }
    catch (const BaseException& error)
    {
        return error.what();
    }
    // Returned as text and not reported here, so that the caller's search fails and its output
    // shows that the file was accepted.
    return "(read without error)";
}

// Wraps the item in the smallest scene around it: one page, one item. Its place is therefore
// '/pages/0/items/0', the path that the messages in the table start from.
Json sceneWithItem(const Json& item)
{
    return Json{{"pages", Json::array({Json{{"size", {800, 600}}, {"items", Json::array({item})}}})}};
}

TEST(KinetraSceneFile, MalformedPartsNameTheirPlace)
{
    // JSON text has no way to write NaN or infinity. They can only get in through values built in
    // code, which is why the table holds Json objects and not file texts.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // (file content, what the message must say)
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json::array(), "Scene file: '/' must be an object, but is array"},
        {Json::object(), "Scene file: '/pages' is missing"},
        {Json{{"pages", Json::object()}}, "Scene file: '/pages' must be an array, but is object"},
        {Json{{"pages", {1}}}, "Scene file: '/pages/0' must be an object, but is number"},
        {Json{{"pages", Json::array()}, {"stpes", 3}}, "Scene file: '/stpes' is not a known key"},
        {sceneWithItem({{"at", {1e300, 0}}}), "Scene file: '/pages/0/items/0/at/0' must be a whole number within"},
        {sceneWithItem({{"at", {0, nan}}}), "Scene file: '/pages/0/items/0/at/1' must be a whole number within"},
        {sceneWithItem({{"size", {infinity, 1}}}), "Scene file: '/pages/0/items/0/size/0' must be a whole number"},
        {sceneWithItem({{"at", {0.5, 1}}}), "Scene file: '/pages/0/items/0/at/0' must be a whole number"},
        {sceneWithItem({{"at", {"1", 1}}}), "'/pages/0/items/0/at/0' must be a whole number within ±1000000, but is string"},
        {sceneWithItem({{"at", {1}}}), "Scene file: '/pages/0/items/0/at' must be an array of two numbers"},
        {sceneWithItem({{"rot", 1e300}}), "Scene file: '/pages/0/items/0/rot' must be a whole number"},
        {sceneWithItem({{"visible", 1}}), "Scene file: '/pages/0/items/0/visible' must be true or false, but is number"},
        {sceneWithItem({{"name", 7}}), "Scene file: '/pages/0/items/0/name' must be a text, but is number"},
        {sceneWithItem({{"image", -1}}), "Scene file: '/pages/0/items/0/image' must be a whole number from 0"},
        {sceneWithItem({{"items", "none"}}), "Scene file: '/pages/0/items/0/items' must be an array, but is string"},
        {sceneWithItem({{"behaviors", {Json::object()}}}), "Scene file: '/pages/0/items/0/behaviors/0/type' must be"},
        {sceneWithItem({{"behaviors", {{{"type", 3}}}}}), "Scene file: '/pages/0/items/0/behaviors/0/type' must be"},
        {Json{{"pages", Json::array()}, {"steps", -1}}, "Scene file: '/steps' must be a whole number from 0 to 100000"},
        {Json{{"pages", Json::array()}, {"steps", 1e9}}, "Scene file: '/steps' must be a whole number from 0 to 100000"},
        {Json{{"pages", Json::array()}, {"input", {{{"click", {1, 1}}}}}}, "Scene file: '/input/0/step' is missing"},
        {Json{{"pages", Json::array()}, {"input", {{{"step", 0}, {"click", "here"}}}}},
         "Scene file: '/input/0/click' must be an array of two numbers"},
        {Json{{"pages", Json::array()}, {"input", {{{"step", 0}, {"drag", {{"trans", {1, 1}}}}}}}},
         "Scene file: '/input/0/drag/at' is missing"},
        {Json{{"pages", Json::array()}, {"input", {{{"step", 0}, {"page", 1e12}}}}},
         "Scene file: '/input/0/page' must be a whole number in the 32-bit range"},
        {Json{{"pages", Json::array()}, {"input", {{{"step", 0}}}}},
         "Scene file: '/input/0' must hold one of \"click\", \"drag\" or \"page\""},
        {Json{{"pages", Json::array()}, {"steps", 2}, {"expected", {{"x", Json::array()}}}},
         "Scene file: '/expected/x' must be named by a step number or a window"},
        {Json{{"pages", Json::array()}, {"steps", 4}, {"expected", {{"3..1", Json::array()}}}},
         "Scene file: '/expected/3..1' names steps outside 0 to 3"},
        {Json{{"pages", Json::array()}, {"steps", 4}, {"expected", {{"9", Json::array()}}}},
         "Scene file: '/expected/9' names steps outside 0 to 3"},
    };
    // The expected text is searched for within the message, so a case may leave out the end, such
    // as the exact range. The scene is printed with the message to tell the cases apart.
    for (const auto& [json, expected] : cases)
    {
        const std::string message = errorOf(json);
        EXPECT_NE(message.find(expected), std::string::npos) << json.dump() << "\n  gave: " << message;
    }
}

TEST(KinetraSceneFile, SizeIsBoundedBeforeAnythingIsBuilt)
{
    // 100,000 items on one page, and the same count spread over many pages.
    Json items = Json::array();
    // Empty objects are enough, since the length of the list alone must lead to the refusal:
    // 100000 entries against a limit of 10000.
    for (int index = 0; index < 100000; ++index)
        items.push_back(Json::object());
    EXPECT_NE(errorOf(Json{{"pages", {{{"items", items}}}}}).find("'/pages/0/items' holds 100000 entries, more than 10000"),
              std::string::npos);

    Json pages = Json::array();
    Json page = {{"items", Json::array()}};
    // 1000 items a page stay well below the limit for one list. Ten pages reach 10000 exactly and
    // the eleventh passes it, so only a count kept across pages can notice.
    for (int index = 0; index < 1000; ++index)
        page["items"].push_back(Json::object());
    for (int index = 0; index < 11; ++index)
        pages.push_back(page);
    EXPECT_NE(errorOf(Json{{"pages", pages}}).find("is one item more than 10000"), std::string::npos);

    // Items nested 40 levels deep, each holding the next.
    Json nested = Json::object();
    // Built from the inside out: each turn makes the object so far the only child of a new one.
    // Every list holds a single entry, so neither the list limit nor the total count is reached
    // and the depth alone is refused.
    for (int level = 0; level < 40; ++level)
        nested = Json{{"items", Json::array({std::move(nested)})}};
    EXPECT_NE(errorOf(Json{{"pages", {{{"items", Json::array({nested})}}}}}).find("nests items deeper than 32 levels"),
              std::string::npos);
}

// These cases go through readKinetraScriptFile, as the text itself is at fault: it is nested too
// deeply for the parser or is no complete JSON. errorOf starts from parsed values and cannot cover
// them.
TEST(KinetraSceneFile, FilesTooDeepOrNotJsonAreRefusedByTheReader)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // (file text, what the message must say)
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // Every bracket is closed again, so depth is the only thing wrong with this text. Each of the
    // 10000 rounds opens an object and an array, which with the four levels around them makes
    // 20004.
    std::string deepItems = R"({"pages":[{"items":[)";
    for (int level = 0; level < 10000; ++level)
        deepItems += R"({"items":[)";
    for (int level = 0; level < 10000; ++level)
        deepItems += "]}";
    deepItems += "]}]}";
    // The third case is correct JSON syntax, but 1e400 lies beyond the largest double, about
    // 1.8e308. The 1e300 in the table further up still fits and is refused by the range check
    // instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {deep, "nesting exceeds the limit"},
        {deepItems, "nesting exceeds the limit"},
        {R"({"pages":[{"items":[{"at":[1e400,0]}]}]})", ""},
        {R"({"pages":[)", ""},
        {"", ""},
    };
    for (std::size_t index = 0; index < cases.size(); ++index)
    {
        const QString name = folder.filePath(QString("scene%1.json").arg(index));
        // The temporary stream closes at the end of the statement, so the reader below finds the
        // whole text. Each case has a file of its own, named by its index.
        std::ofstream(name.toStdString()) << cases[index].first;
        LogCapture log;
        try
        {
            readKinetraScriptFile(name, noBehaviors);
            // Not fatal, so the remaining cases still run. An exception other than BaseException
            // is not caught here and fails the test.
            ADD_FAILURE() << "read without error: case " << index;
        }
        catch (const BaseException& error)
        {
            EXPECT_NE(std::string(error.what()).find(cases[index].second), std::string::npos)
                << "case " << index << ": " << error.what();
        }
    }
    LogCapture log;
    // A file that does not exist must be reported by the same kind of exception as one with bad
    // content, so that callers need only one handler.
    EXPECT_THROW(readKinetraScriptFile(folder.filePath("missing.json"), noBehaviors), BaseException);
}

TEST(KinetraSceneFile, AWellFormedSceneBuildsItsDocument)
{
    // Covers the optional parts together: nested items, an item without position or size, a page
    // without items, two inputs at one step, an input after the last step and both forms of step
    // names.
    const Json json = Json::parse(R"({
        "pages": [{"size": [800, 600], "items": [
            {"name": "A", "at": [10, 20], "size": [30, 40], "items": [{"name": "A1", "visible": false}]},
            {"name": "B"}]},
          {"size": [800, 600]}],
        "activePage": 1,
        "steps": 3,
        "input": [{"step": 2, "click": [15, 25]}, {"step": 2, "page": 0},
                  {"step": 7, "drag": {"at": [1, 1], "trans": [5, 0], "started": true}}],
        "expected": {"1": ["x"], "0..2": []}
    })");
    const KinetraScript script = readKinetraScript(json, noBehaviors);
    // Fatal, because the lines below reach into the pages by index.
    ASSERT_EQ(script.document->pages().size(), 2u);
    EXPECT_EQ(script.document->activePageIdx(), 1u);
    // The path runs from the page over its item to the child: page 0, item 0 ("A"), child 0
    // ("A1"). The shorter path {0, 0} further down names "A" itself.
    const auto a1 = script.document->item({0, 0, 0});
    EXPECT_EQ(a1->name(), std::optional<std::string>("A1"));
    EXPECT_FALSE(a1->visibilityFlag());
    const auto a = script.document->item({0, 0});
    // "at" becomes the translation, with no rotation as the file gives none. "size" [30, 40]
    // becomes a rectangle that starts at the item's own origin, so the position does not show up
    // in the bounds.
    EXPECT_EQ(a->relTrafo(), Kinetra::Mat44({10, 20}, 0));
    EXPECT_EQ(a->relBounds(), Kinetra::Rectangle({0, 0}, {0, 40}, {30, 40}, {30, 0}));
    EXPECT_EQ(script.steps, 3u);
    // Input is grouped by step. The click and the page change share step 2, and the drag stands
    // alone at step 7, so three entries give two groups. Step 7 is kept although the scene runs
    // only 3 steps.
    ASSERT_EQ(script.input.size(), 2u);
    EXPECT_EQ(script.input.at(2).size(), 2u);
    // One entry for the single step "1" and one for the window "0..2", which counts although its
    // list is empty.
    ASSERT_EQ(script.expected.size(), 2u);
}

// An expectation holds a first step, a last step and the lines wanted between them. The cases show
// that a window may be wider than the step that logged, that the order of lines matters, and that
// every logged line must be expected.
TEST(KinetraSceneFile, LogComparisonTable)
{
    // Steps 1 and 3 logged something, step 2 did not. With {0, 1} and {2, 3} each window holds
    // exactly one logged step, so the log matches. With {1, 1} alone the "c" of step 3 is left
    // over, so it does not.
    const KinetraLog log = {{1, {"a", "b"}}, {3, {"c"}}};
    using Steps = std::vector<KinetraExpectedStep>;
    // (expected, whether the log matches)
    const std::vector<std::pair<Steps, bool>> cases = {
        {{{1, 1, {"a", "b"}}, {3, 3, {"c"}}}, true},
        {{{0, 1, {"a", "b"}}, {2, 3, {"c"}}}, true},
        {{{1, 1, {"b", "a"}}, {3, 3, {"c"}}}, false},
        {{{1, 1, {"a", "b"}}}, false},
        {{{1, 1, {"a", "b"}}, {3, 3, {"c"}}, {4, 4, {"d"}}}, false},
        {{{1, 1, {"a", "b"}}, {2, 2, {"c"}}}, false},
        // An expectation of no lines is met by a step that logged nothing, and only by such a step.
        {{{1, 1, {"a", "b"}}, {3, 3, {"c"}}, {2, 2, {}}}, true},
        {{{1, 1, {"a", "b"}}, {3, 3, {}}}, false},
    };
    // The comparison gives an empty result when the log matches and a description of the
    // difference otherwise, hence the negation.
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(!compareKinetraLog(cases[index].first, log), cases[index].second) << "case " << index;
}

TEST(KinetraSceneFile, HostOpensOnlyWebLinksAndShownPagesOnly)
{
    // With two pages, the indices 0 and 1 can be shown. The events below ask for 1, which is
    // shown, and then for 2 and -1, which are ignored.
    KinetraHostPlayer player(2);
    // The links differ in their scheme: http and https are opened, also in capitals, while file,
    // javascript and an address without a scheme are not. Quotes, a backslash and "$(" in a web
    // address do not stop it from being opened.
    const Kinetra::SceneEventList events = {
        std::make_shared<Kinetra::OpenBrowserEvent>(Kinetra::Hyperlink{"https://example.org/?q=\"a\"\\$(3)"}),
        std::make_shared<Kinetra::OpenBrowserEvent>(Kinetra::Hyperlink{"HTTP://EXAMPLE.ORG"}),
        std::make_shared<Kinetra::OpenBrowserEvent>(Kinetra::Hyperlink{"file:///etc/passwd"}),
        std::make_shared<Kinetra::OpenBrowserEvent>(Kinetra::Hyperlink{"javascript:alert(1)"}),
        std::make_shared<Kinetra::OpenBrowserEvent>(Kinetra::Hyperlink{"https://x.org/$(touch /tmp/p)"}),
        std::make_shared<Kinetra::OpenBrowserEvent>(Kinetra::Hyperlink{"relative/page.html"}),
        std::make_shared<Kinetra::ActivePageCameraEvent>(0, 1),
        std::make_shared<Kinetra::ActivePageCameraEvent>(1, 2),
        std::make_shared<Kinetra::ActivePageCameraEvent>(2, -1),
    };
    LogCapture log;
    const std::vector<std::string> lines = player.play(events);
    // One line for each event, in the order of the events. Quotes and backslashes are escaped in
    // these lines, though not in the recorded links. The raw strings need the delimiter x because
    // some texts contain a parenthesis followed by a quote, which would end a plain one.
    const std::vector<std::string> expected = {
        R"x(host: open "https://example.org/?q=\"a\"\\$(3)")x",
        R"x(host: open "HTTP://EXAMPLE.ORG")x",
        R"x(host: not opened "file:///etc/passwd")x",
        R"x(host: not opened "javascript:alert(1)")x",
        R"x(host: open "https://x.org/$(touch /tmp/p)")x",
        R"x(host: not opened "relative/page.html")x",
        "host: show page 1",
        "host: page 2 ignored",
        "host: page -1 ignored",
    };
    EXPECT_EQ(lines, expected);
    // Recorded byte for byte; the refused ones and the ignored pages are logged as warnings.
    EXPECT_EQ(player.openedLinks(), (std::vector<std::string>{"https://example.org/?q=\"a\"\\$(3)", "HTTP://EXAMPLE.ORG",
                                                              "https://x.org/$(touch /tmp/p)"}));
    // The two ignored requests came after page 1 was shown and must leave it in place.
    EXPECT_EQ(player.shownPage(), 1u);
    // Three refused links and two ignored pages make five warnings; the opened links and the shown
    // page add none.
    EXPECT_EQ(log.warnings().size(), 5u);
}

// Fixes the exact text of the log lines, which the expectations in the scene files are compared
// with. A change of format here also breaks those files.
TEST(KinetraSceneFile, EventLinesTable)
{
    // A rotation is written only when there is one: the first transformation at 0 degrees ends
    // after its position, the second adds "rot 90". A default rectangle shows four corners at
    // (0,0). The quote, backslash and line break in the link are escaped, so an event stays on one
    // line.
    const std::vector<std::pair<std::shared_ptr<const Kinetra::ISceneEvent>, std::string>> cases = {
        {std::make_shared<Kinetra::ZItemEvent>(0, 1), "itemEvent_z 0 -> 1"},
        {std::make_shared<Kinetra::VisibilityFlagItemEvent>(true, false), "itemEvent_visibilityFlag true -> false"},
        {std::make_shared<Kinetra::RelTrafoItemEvent>(Kinetra::Mat44({100, 50}, 0), Kinetra::Mat44({120.5, -3}, 90)),
         "itemEvent_relTrafo (100,50) -> (120.5,-3) rot 90"},
        {std::make_shared<Kinetra::RelBoundsItemEvent>(Kinetra::Rectangle(),
                                                       Kinetra::Rectangle({0, 0}, {0, 2}, {3, 2}, {3, 0})),
         "itemEvent_relBounds (0,0)(0,0)(0,0)(0,0) -> (0,0)(0,2)(3,2)(3,0)"},
        {std::make_shared<Kinetra::StateAudioPlayerEvent>(Kinetra::AudioPlayerState::Stopped,
                                                          Kinetra::AudioPlayerState::Playing),
         "audioPlayerEvent_state Stopped -> Playing"},
        {std::make_shared<Kinetra::ProgressAudioPlayerEvent>(0, 1), "audioPlayerEvent_progress 0 -> 1"},
        {std::make_shared<Kinetra::ActivePageCameraEvent>(0, 1), "cameraEvent_activePage 0 -> 1"},
        {std::make_shared<Kinetra::OpenBrowserEvent>(
             Kinetra::Hyperlink{"a\"b\\c\nd", Kinetra::ContentType::Video, -3}),
         R"(browserEvent_open "a\"b\\c\nd" video -3)"},
    };
    for (const auto& [event, expected] : cases)
        EXPECT_EQ(describeSceneEvent(*event), expected);
}

} // namespace
} // namespace JXV::Host::test
