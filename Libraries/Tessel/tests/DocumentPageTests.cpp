/*
 * Checks a page's defaults, setters, JSON form, margins, ids and equality, mostly on pages made by
 * the shared services. A page hands out one margin component and keeps it: new margins are copied
 * into it, and its changes are forwarded to the page's changed signal. Both this component and the
 * page's other properties may be created late, so several tests compare a page in that state with
 * one where they exist. Reading stores plain values silently, while setters signal real changes.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IMarginComponent.h>
#include <Tessel/impl/DocumentPage.h>
#include <Tessel/impl/DocumentPageFactory.h>
#include <Tessel/impl/MarginComponent.h>

#include <Serialization/JsonWriter.h>

#include <Core/LogCapture.h>
#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Requires the whole string to match, so exactly 32 digits are needed and capital letters are
// refused.
bool isPageId(const std::string& id)
{
    // Static, so the pattern is compiled once and not again for each of the several hundred ids
    // checked below.
    static const std::regex pattern("[0-9a-f]{32}");
    return std::regex_match(id, pattern);
}

class DocumentPageTest : public ::testing::Test
{
protected:
    std::shared_ptr<DocumentPage> newPage() const { return services.create<DocumentPage>("DOCUMENTPAGE"); }

    ModelServices services;
};

} // namespace

TEST_F(DocumentPageTest, NewPageWritesItsNineKeysWithoutTypeOrId)
{
    const auto page = newPage();
    EXPECT_EQ(page->type(), "DOCUMENTPAGE");
    EXPECT_NE(page->hierarchy(), nullptr);
    EXPECT_NE(page->contentRefCollector(), nullptr);
    EXPECT_EQ(DocumentPageFactory(services.registry).createNode("DOCUMENT"), nullptr);

    // The size of -1 by -1 is what a default QSize holds, and paper size 0 is the number saved for
    // A4.
    const Json expected = serialization::parseJson(R"json({
        "margin": {"$(type)": "MarginComponent", "left": 0, "right": 0, "top": 0, "bottom": 0},
        "sizeLP": [-1, -1], "lineThickness": 2, "format": "Portrait", "boardworkAspectRatio": "SixteenToNine",
        "paperSize": 0, "isHandDrawnRendering": false, "syncSolutionItemSizes": false, "teacherNote": ""})json");
    // Gives the page an id before saving, so that the comparison proves the id is left out of the
    // JSON and not just empty.
    page->ensurePageId();
    EXPECT_EQ(save(*page), expected);
}

TEST_F(DocumentPageTest, MatchesTheGoldenFileAndReadsItBackEqual)
{
    const auto page = newPage();
    // The values set here differ from the defaults, so a property lost while writing or reading
    // would show up as a difference.
    page->margin()->set(Margin(100, 200, 300, 400));
    page->setSizeLP(QSize(21000, 29700));
    page->setLineThickness(3);
    page->setFormat(PageFormat::Landscape);
    page->setBoardworkAspectRatio(BoardworkAspectRatio::FourToThree);
    page->setPaperSize(QPageSize::A3);
    page->setIsHandDrawnRendering(true);
    page->setSyncSolutionItemSizes(true);
    page->setTeacherNote(QStringLiteral("Für Gruppe B ✓"));
    const Json json = save(*page);
    expectGolden(json, "DocumentPage.json");

    const auto read = newPage();
    load(*read, readGolden("DocumentPage.json"), services);
    EXPECT_TRUE(*read == static_cast<const INode&>(*page));
    EXPECT_EQ(save(*read), json);
    EXPECT_EQ(read->paperSize(), QPageSize::A3);
    EXPECT_EQ(read->teacherNote(), QStringLiteral("Für Gruppe B ✓"));
}

TEST_F(DocumentPageTest, ReadingStoresTheValuesWithoutSignals)
{
    const auto page = newPage();
    SignalLog log;
    log.watch(page->changedSignal(), "changed");
    log.watch(page->lineThicknessChangedSignal(), "lineThickness");
    log.watch(page->handDrawnRenderingChangedSignal(), "handDrawn");
    Json json = save(*page);
    json["lineThickness"] = 5;
    json["isHandDrawnRendering"] = true;
    json["sizeLP"] = Json::array({10, 20});
    json["teacherNote"] = "note";
    load(*page, json, services);
    // Thickness and hand-drawn rendering have signals of their own, and these stay silent on
    // reading too, although both values changed.
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    EXPECT_EQ(page->lineThickness(), 5);
    EXPECT_TRUE(page->isHandDrawnRendering());
    EXPECT_EQ(page->sizeLP(), QSize(10, 20));

    // Margins that differ reach the page through its margin component.
    json["margin"]["left"] = 7;
    load(*page, json, services);
    EXPECT_EQ(log.take(), std::vector<std::string>{"changed"});
    EXPECT_EQ(page->margin()->left(), 7);
}

TEST_F(DocumentPageTest, SettersEmitTheirOwnSignalFirstAndOnlyOnAChange)
{
    const auto page = newPage();
    SignalLog log;
    log.watch(page->changedSignal(), "changed");
    log.watch(page->lineThicknessChangedSignal(), "lineThickness");
    log.watch(page->handDrawnRenderingChangedSignal(), "handDrawn");

    // This block sets each property to the default it already has. A default QSize equals the
    // stored -1 by -1, and a null QString equals the empty note, so nothing may be emitted.
    page->setLineThickness(2);
    page->setSizeLP(QSize());
    page->setFormat(PageFormat::Portrait);
    page->setPaperSize(QPageSize::A4);
    page->setBoardworkAspectRatio(BoardworkAspectRatio::SixteenToNine);
    page->setIsHandDrawnRendering(false);
    page->setSyncSolutionItemSizes(false);
    page->setTeacherNote(QString());
    EXPECT_EQ(log.take(), std::vector<std::string>{});

    page->setLineThickness(3);
    // The specific signal comes before the general one; a listener of the general signal can rely
    // on the specific one having been sent.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"lineThickness", "changed"}));
    page->setIsHandDrawnRendering(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"handDrawn", "changed"}));
    page->setSyncSolutionItemSizes(true);
    page->setSizeLP(QSize(-1, 5));
    page->setFormat(PageFormat::Landscape);
    page->setPaperSize(QPageSize::Letter);
    page->setBoardworkAspectRatio(BoardworkAspectRatio::FourToThree);
    page->setTeacherNote(QStringLiteral("x"));
    // These six properties have no signal of their own among those watched, so each setter adds
    // exactly one general signal.
    EXPECT_EQ(log.take(), std::vector<std::string>(6, "changed"));
}

TEST_F(DocumentPageTest, EnumerationsAreReadByTheirExactNames)
{
    const std::vector<std::tuple<Json, PageFormat, BoardworkAspectRatio>> cases = {
        {"Landscape", PageFormat::Landscape, BoardworkAspectRatio::SixteenToNine},
        {"FourToThree", PageFormat::Portrait, BoardworkAspectRatio::FourToThree},
        {"landscape", PageFormat::Portrait, BoardworkAspectRatio::SixteenToNine},
        {1, PageFormat::Portrait, BoardworkAspectRatio::SixteenToNine},
        {true, PageFormat::Portrait, BoardworkAspectRatio::SixteenToNine},
    };
    const auto page = newPage();
    Json json = save(*page);
    for (const auto& [stored, format, ratio] : cases) {
        // The same value goes into both keys, and a name fits at most one of the two enumerations.
        // "Landscape" sets the format and leaves the ratio at its default SixteenToNine.
        json["format"] = stored;
        json["boardworkAspectRatio"] = stored;
        // The page is reused, so a value that does not fit must bring the default back: after
        // "Landscape", the "FourToThree" row expects Portrait again.
        load(*page, json, services);
        EXPECT_EQ(page->format(), format) << stored.dump();
        EXPECT_EQ(page->boardworkAspectRatio(), ratio) << stored.dump();
    }
    // Adjusting turns an index into a name, which the plain load above does not do for 1. An index
    // beyond the names, such as 9, becomes the default "Portrait".
    EXPECT_EQ(page->findProperty("format")->adjustJsonValue(1), "Landscape");
    EXPECT_EQ(page->findProperty("format")->adjustJsonValue(9), "Portrait");
}

TEST_F(DocumentPageTest, PaperSizesOutsideQtsTableAreKeptAndMeanA4)
{
    // One value below the table, one just past its end and one far outside it.
    for (const int stored : {-1, int(QPageSize::LastPageSize) + 1, 100000}) {
        SCOPED_TRACE(stored);
        const auto page = newPage();
        Json json = save(*page);
        json["paperSize"] = stored;
        load(*page, json, services);
        EXPECT_EQ(page->paperSize(), QPageSize::A4);
        // The getter answers A4, but the number as read is kept and written back, so loading and
        // saving a page does not alter it.
        EXPECT_EQ(save(*page)["paperSize"], stored);
        // A page that says A4 is not the same page.
        const auto plain = newPage();
        EXPECT_FALSE(*plain == static_cast<const INode&>(*page));
        // The getter already says A4, yet this call must take effect. The setter has to compare
        // with the stored number, not with the getter's answer, or the save below would still hold
        // the old number.
        page->setPaperSize(QPageSize::A4);
        EXPECT_EQ(save(*page)["paperSize"], 0);
    }
}

TEST_F(DocumentPageTest, ReadingRefusesValuesThePageCannotHold)
{
    const auto page = newPage();
    Json json = save(*page);
    // A fraction is cut off, not rounded: 2.9 is stored as 2. The page keeps this value as the
    // reference for the failing loads below.
    json["paperSize"] = 2.9;
    load(*page, json, services);
    EXPECT_EQ(page->paperSize(), QPageSize::PageSizeId(2));

    struct Case
    {
        const char* key;
        Json value;
        // Only a part of the expected message; the test searches for it within the full text.
        std::string error;
    };
    const std::vector<Case> cases = {
        {"paperSize", "A4", "type must be number, but is string"},
        {"paperSize", 1e10, "is out of range"},
        {"sizeLP", Json::array({5}), "array index 1 is out of range"},
        {"sizeLP", "5x5", "type_error.305] cannot use operator[] with a numeric argument with string"},
        {"lineThickness", "thick", "type must be number, but is string"},
        {"teacherNote", 5, "type must be string, but is number"},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        // Works on a copy, so each case holds a single bad value and no failure can hide behind an
        // earlier one.
        Json bad = json;
        bad[c.key] = c.value;
        const std::string message = thrownMessage<BaseException>([&] { load(*page, bad, services); });
        EXPECT_NE(message.find(std::string("Failed to deserialize Framework B property '") + c.key + "'"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
    // The failed loads left the properties they hit untouched. The array with only one number did
    // not store 5 as a width before failing at index 1.
    EXPECT_EQ(page->paperSize(), QPageSize::PageSizeId(2));
    EXPECT_EQ(page->sizeLP(), QSize());

    // Any stored integer becomes a signed one.
    const Json adjusted = page->findProperty("paperSize")->adjustJsonValue(Json(5u));
    // The JSON library counts unsigned numbers as integers too, so the second condition is needed
    // to show that 5u really became signed.
    EXPECT_TRUE(adjusted.is_number_integer() && !adjusted.is_number_unsigned());
    EXPECT_EQ(adjusted, 5);
}

TEST_F(DocumentPageTest, MarginValuesAreCopiedIntoTheHeldComponent)
{
    const auto page = newPage();
    const auto held = page->margin();
    SignalCounter changes(page->changedSignal());

    page->setMargin(nullptr);
    page->setMargin(held);
    // A different component with equal values is no change either: the values are compared, not
    // the pointers.
    page->setMargin(std::make_shared<MarginComponent>());
    EXPECT_EQ(changes.count(), 0);

    auto other = std::make_shared<MarginComponent>();
    other->set(Margin(1, 2, 3, 4));
    page->setMargin(other);
    EXPECT_EQ(page->margin(), held);
    // Margin takes left, right, top, bottom, while QMargins takes left, top, right, bottom. So 1,
    // 2, 3, 4 comes out as 1, 3, 2, 4.
    EXPECT_EQ(held->toMargins(), QMargins(1, 3, 2, 4));
    // Four margins changed in one copy, announced once.
    EXPECT_EQ(changes.count(), 1);

    {
        // What happens while the page's signal is blocked is dropped: the count does not catch up
        // after the scope.
        const auto blocker = Signals::SignalBlocker::create(page->changedSignal());
        held->setLeft(9);
    }
    EXPECT_EQ(changes.count(), 1);
    {
        // Two margin changes within the delayer's scope reach listeners as one signal when the
        // scope ends, taking the count from 1 to 2.
        const auto delayer = Signals::SignalDelayer::create(page->changedSignal());
        held->setTop(9);
        held->setBottom(9);
    }
    EXPECT_EQ(changes.count(), 2);
}

// The page hears of its margins before any listener of the margin component does, whoever asks
// for which signal first, and exactly once however often the forward is connected.
TEST_F(DocumentPageTest, MarginChangesReachThePageFirstAndOnce)
{
    enum class First { MarginListener, PageListener, Delayer, ConnectSignals };
    for (const First first : {First::MarginListener, First::PageListener, First::Delayer, First::ConnectSignals}) {
        const auto page = newPage();
        const auto margin = page->margin();
        SignalLog log;
        switch (first) {
        case First::MarginListener:
            log.watch(margin->changedSignal(), "margin");
            log.watch(page->changedSignal(), "page");
            break;
        case First::PageListener:
            log.watch(page->changedSignal(), "page");
            log.watch(margin->changedSignal(), "margin");
            break;
        case First::Delayer:
            // The returned delayer is not kept, so it is gone when the statement ends and does not
            // hold back setLeft below. What counts is that the margin's signal was asked for
            // before anyone listened to the page.
            Signals::SignalDelayer::create(margin->changedSignal());
            log.watch(margin->changedSignal(), "margin");
            log.watch(page->changedSignal(), "page");
            break;
        case First::ConnectSignals:
            // Connecting twice must not forward twice; a second connection would put "page" into
            // the log two times.
            page->connectSignals();
            page->connectSignals();
            log.watch(margin->changedSignal(), "margin");
            log.watch(page->changedSignal(), "page");
            break;
        }
        margin->setLeft(3);
        // The full log is compared, so a wrong order, a missing forward and a doubled one all
        // fail. The trace number tells which case it was.
        EXPECT_EQ(log.take(), (std::vector<std::string>{"page", "margin"})) << static_cast<int>(first);
    }
}

TEST_F(DocumentPageTest, AMarginThatOutlivesItsPageNoLongerReachesIt)
{
    // Runs once with nobody listening to the page and once with a listener, since the forward has
    // to end with the page in both situations.
    for (const bool listened : {false, true}) {
        auto page = newPage();
        const auto margin = page->margin();
        SignalLog log;
        if (listened)
            log.watch(page->changedSignal(), "page");
        // Releases the test's only pointer to the page while the margin component lives on. A
        // forward still connected would now call into a destroyed page.
        page.reset();
        margin->setLeft(3);
        // Watching starts after setLeft, so the log holds just the entry for setRight. A "page"
        // entry in the second run would mean that the forward survived.
        log.watch(margin->changedSignal(), "margin");
        margin->setRight(4);
        EXPECT_EQ(log.take(), std::vector<std::string>{"margin"}) << listened;
    }
}

TEST_F(DocumentPageTest, PageIdsAreThirtyTwoHexDigitsAndStable)
{
    const auto page = newPage();
    EXPECT_EQ(page->pageId(), "");
    // A page has no id until this first call creates one; later calls return the same id.
    const std::string id = page->ensurePageId();
    EXPECT_TRUE(isPageId(id)) << id;
    EXPECT_EQ(page->ensurePageId(), id);
    EXPECT_EQ(page->pageId(), id);

    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        const std::string generated = page->generatePageId();
        EXPECT_TRUE(isPageId(generated)) << generated;
        ids.insert(generated);
    }
    // An id of 32 hex digits carries 128 bits, so chance would practically never repeat one within
    // 200 draws. A smaller set means the generation itself is broken.
    EXPECT_EQ(ids.size(), 200u);

    // Each thread draws from an engine of its own.
    std::string fromThread;
    // The thread is joined in the same statement, so the string is completely written before the
    // test reads it.
    std::thread([&] { fromThread = page->generatePageId(); }).join();
    EXPECT_TRUE(isPageId(fromThread));
    EXPECT_FALSE(ids.contains(fromThread));

    // An id can be cleared again, which returns the page to the state without one.
    page->setPageId("");
    EXPECT_EQ(page->pageId(), "");
}

TEST_F(DocumentPageTest, EnsureDistinctPageIdRenewsOnlyADuplicate)
{
    const auto document = services.create<INode>("DOCUMENT");
    const auto first = newPage();
    const auto second = newPage();
    const auto link = services.create<IHyperlinkItem>("HYPERLINK_ITEM");
    document->hierarchy()->appendChild(first);
    // A sibling that is not a page stands between the two pages; the search for duplicates has to
    // pass over it.
    document->hierarchy()->appendChild(link);
    document->hierarchy()->appendChild(second);

    // Both pages have an empty id, but that is not a duplicate, and the call does not create an id
    // either.
    second->ensureDistinctPageId();
    EXPECT_EQ(second->pageId(), "");

    first->setPageId("0123456789abcdef0123456789abcdef");
    second->setPageId(first->pageId());
    // The page that is asked gets the new id, and its sibling keeps the old one. Anything
    // referring to the first page by id therefore still finds it.
    second->ensureDistinctPageId();
    EXPECT_EQ(first->pageId(), "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(isPageId(second->pageId()));
    EXPECT_NE(second->pageId(), first->pageId());

    const std::string distinct = second->pageId();
    second->ensureDistinctPageId();
    EXPECT_EQ(second->pageId(), distinct);

    // Without a parent there is nothing to compare with.
    const auto loose = newPage();
    // Carries the same id as the second page on purpose; without a parent this is not noticed and
    // the id stays.
    loose->setPageId(distinct);
    loose->ensureDistinctPageId();
    EXPECT_EQ(loose->pageId(), distinct);
}

TEST_F(DocumentPageTest, EqualityComparesTheSetUpOnly)
{
    const auto page = newPage();
    const auto other = newPage();
    EXPECT_TRUE(*page == static_cast<const INode&>(*other));

    // An id and a child are given to one page only, and equality must ignore both. The margin is
    // part of the comparison, so it is changed on both pages alike.
    other->setPageId(other->generatePageId());
    other->hierarchy()->appendChild(services.create<INode>("HYPERLINK_ITEM"));
    other->margin()->setLeft(5);
    page->margin()->setLeft(5);
    EXPECT_TRUE(*page == static_cast<const INode&>(*other));
    EXPECT_FALSE(*page != static_cast<const INode&>(*other));

    other->setTeacherNote(QStringLiteral("note"));
    EXPECT_FALSE(*page == static_cast<const INode&>(*other));
    // A node of another type is simply unequal; the comparison does not throw.
    EXPECT_FALSE(*page == static_cast<const INode&>(*services.create<INode>("DOCUMENT")));
}

// A page's margin component is made when first asked for; until then the page writes, compares,
// reads and is assigned as if it held a default one.
TEST_F(DocumentPageTest, AMarginNeverAskedForActsAsTheDefaultOne)
{
    const auto untouched = newPage();
    const auto asked = newPage();
    // This first request creates the component, and the next one returns the same object. The
    // other page is not asked, so that it stays without one.
    const auto held = asked->margin();
    EXPECT_EQ(asked->margin(), held);
    EXPECT_EQ(held->get().left, 0);

    EXPECT_EQ(save(*untouched), save(*asked));
    // Direct text writing and building a JSON value are two ways to the same output and must agree
    // to the character, also for a page without a component.
    EXPECT_EQ(serialization::writeJsonText(*untouched), save(*untouched).dump());
    EXPECT_TRUE(*untouched == static_cast<const INode&>(*asked));
    held->setTop(4);
    // Compared in both directions, because the page without a component can stand on either side.
    EXPECT_FALSE(*untouched == static_cast<const INode&>(*asked));
    EXPECT_FALSE(*asked == static_cast<const INode&>(*untouched));

    // Default margins read in change nothing; others reach the component.
    Json json = save(*untouched);
    load(*untouched, json, services);
    EXPECT_TRUE(*untouched == static_cast<const INode&>(*newPage()));
    json["margin"]["top"] = 4;
    const auto read = newPage();
    load(*read, json, services);
    EXPECT_TRUE(*read == static_cast<const INode&>(*asked));

    // Assignment from a page without a component brings the defaults back.
    read->assignFrom(untouched.get());
    EXPECT_EQ(read->margin()->top(), 0);
    EXPECT_TRUE(*read == static_cast<const INode&>(*untouched));
}

namespace {

// A page that tells whether its set-up has been made.
struct ProbedPage : DocumentPage
{
    bool setUpMade() const { return !propertiesDeferred(); }
};

// A page whose set-up differs from the default in every value.
void setUpFully(DocumentPage& page)
{
    page.margin()->set(Margin(1, 2, 3, 4));
    page.setSizeLP(QSize(100, 200));
    page.setLineThickness(4);
    page.setFormat(PageFormat::Landscape);
    page.setBoardworkAspectRatio(BoardworkAspectRatio::FourToThree);
    page.setPaperSize(QPageSize::A5);
    page.setIsHandDrawnRendering(true);
    page.setSyncSolutionItemSizes(true);
    page.setTeacherNote(QStringLiteral("Notiz"));
}

} // namespace

// Most pages are read from {} or made and left alone: their set-up is made when first needed, and
// until then the page answers, writes and compares as a default page.
TEST_F(DocumentPageTest, APageReadFromAnEmptyObjectIsADefaultPage)
{
    ProbedPage probed;
    load(probed, Json::object(), services);
    // Thickness 2 and an empty note are the defaults. The setters must recognise this without
    // creating the set-up, or pages left alone would pay for one.
    probed.setLineThickness(2);
    probed.setTeacherNote(QString());
    EXPECT_FALSE(probed.setUpMade()) << "nothing was read and nothing changed";

    const auto read = newPage();
    load(*read, Json::object(), services);
    EXPECT_EQ(read->sizeLP(), QSize());
    EXPECT_EQ(read->lineThickness(), 2);
    EXPECT_EQ(read->format(), PageFormat::Portrait);
    EXPECT_EQ(read->boardworkAspectRatio(), BoardworkAspectRatio::SixteenToNine);
    EXPECT_EQ(read->paperSize(), QPageSize::A4);
    EXPECT_FALSE(read->isHandDrawnRendering());
    EXPECT_FALSE(read->syncSolutionItemSizes());
    EXPECT_EQ(read->teacherNote(), QString());

    // A page whose set-up was made and given back its defaults.
    const auto made = newPage();
    // Filling the page first forces its set-up into existence; the assignment then returns the
    // values to the defaults. Comparing it with the page read from an empty object sets a made
    // set-up against one never needed.
    setUpFully(*made);
    made->assignFrom(newPage().get());
    const Json expected = save(*made);
    EXPECT_EQ(serialization::writeJsonText(*read), expected.dump());
    EXPECT_EQ(save(*read), expected);
    EXPECT_TRUE(*read == static_cast<const INode&>(*made));
    EXPECT_TRUE(*made == static_cast<const INode&>(*newPage()));
    // Looking up a property must also work on a page whose set-up has been deferred.
    EXPECT_EQ(read->findProperty("teacherNote")->name(), "teacherNote");
}

// Assignment, adjustment and comparison between pages whose set-up is made and pages whose is not.
TEST_F(DocumentPageTest, PagesWithAndWithoutASetUpAssignBothWays)
{
    const auto full = newPage();
    setUpFully(*full);
    const Json fullJson = save(*full);

    const auto fromFull = newPage();
    fromFull->assignFrom(full.get());
    EXPECT_EQ(save(*fromFull), fullJson);
    EXPECT_TRUE(*fromFull == static_cast<const INode&>(*full));
    // Either operand may be the one without a set-up, so both orders are checked.
    EXPECT_FALSE(*newPage() == static_cast<const INode&>(*full));
    EXPECT_FALSE(*full == static_cast<const INode&>(*newPage()));

    const auto adjusted = newPage();
    // Adjusting a default page to a full one must carry over the same values as assignment,
    // margins included.
    adjusted->adjustTo(*full);
    EXPECT_EQ(save(*adjusted), fullJson);

    // A page with no set-up brings back every default, the margins' too.
    const Json defaults = save(*newPage());
    // The source has no set-up to copy from, so its defaults have to be applied actively;
    // otherwise the target would keep the full page's values.
    fromFull->assignFrom(newPage().get());
    EXPECT_EQ(save(*fromFull), defaults);
    EXPECT_EQ(fromFull->teacherNote(), QString());
    adjusted->adjustTo(*newPage());
    EXPECT_EQ(save(*adjusted), defaults);

    // A page with no set-up reads a whole one as any page does.
    const auto read = newPage();
    // Reading non-default values has to create the set-up first and then store them, as the saved
    // JSON and the note confirm.
    load(*read, fullJson, services);
    EXPECT_EQ(save(*read), fullJson);
    EXPECT_EQ(read->teacherNote(), QStringLiteral("Notiz"));
}
