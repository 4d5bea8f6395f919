/*
 * Turns a JSON scene file into a Kinetra document with scripted input and expectations, and turns
 * the scene events of a run into text lines to compare with those expectations. Reading goes from
 * readKinetraScriptFile through readKinetraScript, which checks the script's own parts first and
 * then lets SceneReader build pages, items and behaviours. The checks stop at the first fault with
 * a BaseException that names its place. On the way back, kinetraLog describes the events of each
 * step and lets a KinetraHostPlayer react to them, and compareKinetraLog holds the result against
 * the expected step windows. The player carries the shown page and the opened links from one step
 * to the next.
 */
#include <Host/KinetraScene.h>

#include <Core/BaseException.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Serialization/Json.h>

#include <QUrl>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <cmath>
#include <limits>

namespace JXV::Host {

using Kinetra::Json;

namespace KinetraFile {

// Never returns, so callers need no return value or else branch after it. The root of the file is
// the empty string and is shown as "/".
[[noreturn]] void fail(const std::string& where, const std::string& problem)
{
    JXV_THROW(BaseException, "Scene file: '" + (where.empty() ? std::string("/") : where) + "' " + problem);
}

// Places in the file are written as JSON pointers: "/pages/0/items/1/at".
std::string child(const std::string& where, const std::string& key)
{
    return where + "/" + key;
}

// Array entries count from 0: child("/pages", 2) gives "/pages/2".
std::string child(const std::string& where, std::size_t index)
{
    return child(where, std::to_string(index));
}

// Null means the key is absent. A key whose value is JSON null is present, so it reaches the
// reader's type check and fails there instead of taking the fallback. The pointer leads into the
// object and is valid only as long as the object lives unchanged.
const Json* member(const Json& object, const std::string& key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Hands the same value back, so a caller can check it and bind it in one expression.
const Json& requireObject(const Json& value, const std::string& where)
{
    if (!value.is_object())
        fail(where, std::string("must be an object, but is ") + value.type_name());
    return value;
}

// A misspelt key would silently keep a default; every key must be one the reader knows.
void allowOnly(const Json& object, std::initializer_list<std::string_view> keys, const std::string& where)
{
    for (const auto& [key, value] : object.items())
    {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            fail(child(where, key), "is not a known key");
    }
}

// Writes whole numbers without a fraction or exponent, and other values in the shortest form that
// reads back to the same double. 20.0 gives "20" and 0.5 gives "0.5"; negative zero gives "0".
std::string number(double value)
{
    if (value == 0.0)
        return "0";
    // Without this branch to_chars would pick the shorter scientific form for round values: 100000
    // would come out as "1e+05". The bound keeps the cast well inside the range of long long.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace KinetraFile

namespace {

using namespace KinetraFile;

// The size is checked before any entry is read, so an oversized array costs no further work.
const Json& requireArray(const Json& value, const std::string& where, std::size_t maxSize)
{
    if (!value.is_array())
        fail(where, std::string("must be an array, but is ") + value.type_name());
    if (value.size() > maxSize)
        fail(where, "holds " + std::to_string(value.size()) + " entries, more than " + std::to_string(maxSize));
    return value;
}

bool readBool(const Json& object, const std::string& key, const std::string& where, bool fallback)
{
    const Json* value = member(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        fail(child(where, key), std::string("must be true or false, but is ") + value->type_name());
    return value->get<bool>();
}

// Accepts only JSON integers, so 3 passes and 3.0 does not. The sign is checked on the signed
// value first, because a negative number read as uint64_t would wrap to a huge count.
std::size_t readCount(const Json& value, const std::string& where, std::size_t max)
{
    if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<std::int64_t>() < 0))
        fail(where, "must be a whole number from 0 to " + std::to_string(max));
    const auto count = value.get<std::uint64_t>();
    if (count > max)
        fail(where, "must be a whole number from 0 to " + std::to_string(max));
    return static_cast<std::size_t>(count);
}

// The fallback is returned as it is, without a check against max.
std::size_t readCount(const Json& object, const std::string& key, const std::string& where, std::size_t max,
                      std::size_t fallback)
{
    const Json* value = member(object, key);
    return value ? readCount(*value, child(where, key), max) : fallback;
}

// Scene coordinates are whole numbers of a bounded size, so every position a fixture names is exact.
double readCoordinate(const Json& value, const std::string& where)
{
    const std::string problem =
        "must be a whole number within ±" + std::to_string(static_cast<long>(KinetraSceneLimits::maxCoordinate));
    if (!value.is_number())
        fail(where, problem + ", but is " + value.type_name());
    // Unlike readCount this goes by value and not by JSON type: 2.0 is accepted as 2, and 2.5 is
    // refused.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > KinetraSceneLimits::maxCoordinate || number != std::trunc(number))
        fail(where, problem);
    return number;
}

// The fallback stands in only for a missing key; an array of the wrong length fails. Errors in one
// component name its index, as in "/pages/0/size/1".
Kinetra::Vec2 readVec2(const Json& object, const std::string& key, const std::string& where, Kinetra::Vec2 fallback)
{
    const Json* value = member(object, key);
    if (!value)
        return fallback;
    const std::string place = child(where, key);
    if (!value->is_array() || value->size() != 2)
        fail(place, "must be an array of two numbers");
    return {readCoordinate((*value)[0], child(place, 0)), readCoordinate((*value)[1], child(place, 1))};
}

// Corners a, b, c, d from the origin: a at the top left, b below it, d to its right.
Kinetra::Rectangle boxOfSize(const Kinetra::Vec2& size)
{
    // A size of (30,20) gives the corners (0,0), (0,20), (30,20), (30,0).
    return Kinetra::Rectangle({0.0, 0.0}, {0.0, size.y}, {size.x, size.y}, {size.x, 0.0});
}

// Builds one document in two passes: first every page, then the items of each page depth first
// with their behaviours. The item count is never reset, so each document needs a reader of its
// own.
class SceneReader
{
public:
    explicit SceneReader(const KinetraBehaviorMaker& makeBehavior) : m_makeBehavior(makeBehavior) {}

    // Expects the root to be an object with known keys only, which readKinetraScript has checked
    // before. "pages" must be there but may be empty.
    std::shared_ptr<Kinetra::Document> read(const Json& root)
    {
        auto document = std::make_shared<Kinetra::Document>();
        const Json* pages = member(root, "pages");
        if (!pages)
            fail("/pages", "is missing");
        requireArray(*pages, "/pages", KinetraSceneLimits::maxPages);
        // Pages first, so behaviours may name any page of the document.
        std::vector<std::shared_ptr<Kinetra::Page>> made;
        for (std::size_t index = 0; index < pages->size(); ++index)
        {
            const std::string where = child("/pages", index);
            const Json& entry = requireObject((*pages)[index], where);
            allowOnly(entry, {"size", "thumbnail", "items"}, where);
            auto page = Kinetra::Page::create(document);
            page->setBounds(boxOfSize(readVec2(entry, "size", where, {0.0, 0.0})));
            page->setThumbnailContentIndex(readCount(entry, "thumbnail", where, std::numeric_limits<std::int32_t>::max(), 0));
            made.push_back(page);
        }
        // Both loops walk the same array in the same order, so made[index] is the page built from
        // entry index.
        for (std::size_t index = 0; index < pages->size(); ++index)
        {
            const std::string where = child("/pages", index);
            if (const Json* items = member((*pages)[index], "items"))
                readItems(*items, child(where, "items"), made[index], nullptr, 1);
        }
        // With three pages the index may be 0 to 2. With no pages only 0 is accepted, which keeps
        // pages->size() - 1 from wrapping below zero.
        document->setActivePageIdx(readCount(root, "activePage", "", pages->empty() ? 0 : pages->size() - 1, 0));
        return document;
    }

private:
    // Reads one list of items and calls itself for the children of each. A null parent means the
    // items sit directly on the page; depth is 1 there and grows by one with each nesting.
    void readItems(const Json& items, const std::string& where, const std::shared_ptr<Kinetra::Page>& page,
                   const std::shared_ptr<Kinetra::Item>& parent, std::size_t depth)
    {
        // Checked before the list is touched, so the limit also bounds the recursion.
        if (depth > KinetraSceneLimits::maxItemDepth)
            fail(where, "nests items deeper than " + std::to_string(KinetraSceneLimits::maxItemDepth) + " levels");
        // This bounds a single list; the running count below bounds all lists of the document
        // together, since several lists could each stay under the limit and still exceed it in
        // sum.
        requireArray(items, where, KinetraSceneLimits::maxItems);
        for (std::size_t index = 0; index < items.size(); ++index)
        {
            const std::string place = child(where, index);
            const Json& entry = requireObject(items[index], place);
            allowOnly(entry, {"name", "at", "rot", "size", "visible", "image", "items", "behaviors"}, place);
            if (++m_itemCount > KinetraSceneLimits::maxItems)
                fail(place, "is one item more than " + std::to_string(KinetraSceneLimits::maxItems));
            // An item without "name" passes an empty optional to create, which is different from
            // an item named "".
            std::optional<std::string> name;
            if (const Json* value = member(entry, "name"))
            {
                if (!value->is_string())
                    fail(child(place, "name"), std::string("must be a text, but is ") + value->type_name());
                name = value->get<std::string>();
            }
            auto item = parent ? Kinetra::Item::create(std::static_pointer_cast<Kinetra::IItem>(parent), name)
                               : Kinetra::Item::create(std::static_pointer_cast<Kinetra::IPage>(page), name);
            item->setRelTrafo(Kinetra::Mat44(readVec2(entry, "at", place, {0.0, 0.0}), readRotation(entry, place)));
            item->setRelBounds(boxOfSize(readVec2(entry, "size", place, {0.0, 0.0})));
            item->setVisibilityFlag(readBool(entry, "visible", place, true));
            // Set only when the key is there, because 0 is a valid index and could not stand for
            // "no image". The fallback of 0 is therefore never used.
            if (member(entry, "image"))
                item->setImageContentIndex(readCount(entry, "image", place, std::numeric_limits<std::int32_t>::max(), 0));
            // Children before behaviours: a variant switch checks the item's structure as it is made.
            if (const Json* children = member(entry, "items"))
                readItems(*children, child(place, "items"), page, item, depth + 1);
            // Behaviours are made while the scene is still growing: the item has its children by
            // now, but its later siblings and the items of later pages do not exist yet. A
            // behaviour maker must not look for those here.
            if (const Json* behaviors = member(entry, "behaviors"))
            {
                const std::string list = child(place, "behaviors");
                requireArray(*behaviors, list, 64);
                for (std::size_t number = 0; number < behaviors->size(); ++number)
                {
                    const std::string behaviorPlace = child(list, number);
                    const Json& behavior = requireObject((*behaviors)[number], behaviorPlace);
                    // Only the presence of a text is checked here. Which names and which further
                    // keys are allowed depends on the behaviour, so there is no allowOnly and the
                    // maker gets the whole entry with its place.
                    const Json* type = member(behavior, "type");
                    if (!type || !type->is_string())
                        fail(child(behaviorPlace, "type"), "must be the name of a behaviour");
                    m_makeBehavior(item, behavior, behaviorPlace);
                }
            }
        }
    }

    // Rotations pass through readCoordinate too, so they are whole numbers under the same bound as
    // positions.
    double readRotation(const Json& entry, const std::string& where)
    {
        const Json* value = member(entry, "rot");
        return value ? readCoordinate(*value, child(where, "rot")) : 0.0;
    }

    // Held by reference: the maker must outlive the reader.
    const KinetraBehaviorMaker& m_makeBehavior;
    // Counts over all pages and nesting levels, not per list.
    std::size_t m_itemCount = 0;
};

// The keys are tried in the order click, drag, page, and the first one found decides the kind of
// event. The step number is read by the caller.
std::shared_ptr<const Kinetra::IInputEvent> readInputEvent(const Json& entry, const std::string& where)
{
    if (const Json* click = member(entry, "click"))
    {
        const Json holder = {{"click", *click}};
        return std::make_shared<Kinetra::ClickInputEvent>(readVec2(holder, "click", where, {}));
    }
    if (const Json* drag = member(entry, "drag"))
    {
        const std::string place = child(where, "drag");
        requireObject(*drag, place);
        // "at" is required; "started" and "finished" are false unless given, so each phase of a
        // drag has to be spelled out in its own entry.
        allowOnly(*drag, {"at", "trans", "started", "finished"}, place);
        if (!member(*drag, "at"))
            fail(child(place, "at"), "is missing");
        return std::make_shared<Kinetra::DragInputEvent>(readVec2(*drag, "at", place, {}),
                                                         readVec2(*drag, "trans", place, {}),
                                                         readBool(*drag, "started", place, false),
                                                         readBool(*drag, "finished", place, false));
    }
    if (const Json* page = member(entry, "page"))
    {
        // The last test is for unsigned values beyond the int64_t range, which wrap when read as
        // signed: 18446744073709551615 would read as -1 and pass the first two tests. Negative
        // page numbers are allowed.
        if (!page->is_number_integer() || page->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            page->get<std::int64_t>() > std::numeric_limits<int>::max() ||
            (page->is_number_unsigned() && page->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())))
            fail(child(where, "page"), "must be a whole number in the 32-bit range");
        return std::make_shared<Kinetra::PageControlEvent>(page->get<int>());
    }
    fail(where, "must hold one of \"click\", \"drag\" or \"page\"");
}

// Turns a key of "expected" into its first and last step, both inclusive: "3" gives {3, 3} and
// "2..5" gives {2, 5}.
std::pair<std::size_t, std::size_t> readWindow(const std::string& key, std::size_t steps)
{
    // The whole text must be digits. from_chars takes no plus sign or leading space and reports
    // overflow, and comparing end with the end of the text refuses leftovers such as the "x" in
    // "3x".
    const auto parse = [&key](std::string_view text) {
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            fail(child("/expected", key), "must be named by a step number or a window \"first..last\"");
        return value;
    };
    const auto dots = key.find("..");
    // Without dots the position is npos, and substr then yields the whole key. In "1..2..3" the
    // second part is "2..3", which parse refuses.
    const std::size_t first = parse(std::string_view(key).substr(0, dots));
    const std::size_t last = dots == std::string::npos ? first : parse(std::string_view(key).substr(dots + 2));
    // A script of 5 steps allows 0 to 4, and a reversed window such as "4..2" is refused. With no
    // steps, the max still lets "0" through, so such a script can carry an expectation for step 0.
    if (last < first || last >= std::max<std::size_t>(steps, 1))
        fail(child("/expected", key), "names steps outside 0 to " + std::to_string(steps == 0 ? 0 : steps - 1));
    return {first, last};
}

std::string text(const Kinetra::Vec2& value)
{
    return "(" + number(value.x) + "," + number(value.y) + ")";
}

// The rotation appears only when it is not zero: "(10,20)" or "(10,20) rot 90". Expected lines in
// scene files must follow the same form.
std::string text(const Kinetra::Mat44& value)
{
    return text(value.trans) + (value.rot == 0.0 ? "" : " rot " + number(value.rot));
}

std::string text(const Kinetra::Rectangle& value)
{
    return text(value.a()) + text(value.b()) + text(value.c()) + text(value.d());
}

std::string text(bool value)
{
    return value ? "true" : "false";
}

std::string text(int value)
{
    return std::to_string(value);
}

// There is no default case; a value outside the three named ones falls through to its number.
std::string text(Kinetra::AudioPlayerState value)
{
    switch (value)
    {
    case Kinetra::AudioPlayerState::Stopped:
        return "Stopped";
    case Kinetra::AudioPlayerState::Playing:
        return "Playing";
    case Kinetra::AudioPlayerState::Paused:
        return "Paused";
    }
    return "state " + std::to_string(static_cast<int>(value));
}

// Describes an event as "type old -> new" if it is an ItemEvent of exactly this T, otherwise gives
// nullopt so the caller can try the next type. The text overloads must stay above this template:
// argument-dependent lookup does not search this namespace for them, so one declared further down
// would not be found.
template <class T>
std::optional<std::string> change(const Kinetra::ISceneEvent& event)
{
    const auto* typed = dynamic_cast<const Kinetra::ItemEvent<T>*>(&event);
    if (!typed)
        return std::nullopt;
    return event.eventType() + " " + text(typed->oldValue()) + " -> " + text(typed->newValue());
}

// A link as one JSON text, so quotes, backslashes and line breaks stay visible and on one line.
std::string quoted(const std::string& url)
{
    // An indent of -1 keeps the text on one line, false leaves non-ASCII characters readable, and
    // replace puts a substitute character in place of invalid UTF-8, where dump would otherwise
    // throw.
    return Json(url).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

// Reads input and expectations before the document, so a mistake in them is reported before any
// page is created or the behaviour maker is called.
KinetraScript readKinetraScript(const Json& json, const KinetraBehaviorMaker& makeBehavior)
{
    requireObject(json, "");
    allowOnly(json, {"description", "pages", "activePage", "steps", "input", "expected", "expectedError",
                     "expectedOpened"},
              "");
    KinetraScript script;
    // Has to come before "expected", whose windows are checked against this number.
    script.steps = readCount(json, "steps", "", KinetraSceneLimits::maxSteps, 0);
    if (const Json* input = member(json, "input"))
    {
        requireArray(*input, "/input", KinetraSceneLimits::maxInputEvents);
        for (std::size_t index = 0; index < input->size(); ++index)
        {
            const std::string where = child("/input", index);
            const Json& entry = requireObject((*input)[index], where);
            allowOnly(entry, {"step", "click", "drag", "page"}, where);
            const Json* step = member(entry, "step");
            if (!step)
                fail(child(where, "step"), "is missing");
            // The step is limited only to the 32-bit range here and is not compared with "steps".
            // Events for the same step keep their order in the file.
            const std::size_t stepNo = readCount(*step, child(where, "step"), std::numeric_limits<std::uint32_t>::max());
            script.input[stepNo].push_back(readInputEvent(entry, where));
        }
    }
    if (const Json* expected = member(json, "expected"))
    {
        requireObject(*expected, "/expected");
        for (const auto& [key, lines] : expected->items())
        {
            const auto [first, last] = readWindow(key, script.steps);
            // An empty list of lines is a real expectation: some step of the window must log
            // nothing.
            KinetraExpectedStep step{first, last, {}};
            requireArray(lines, child("/expected", key), 10000);
            for (std::size_t index = 0; index < lines.size(); ++index)
            {
                if (!lines[index].is_string())
                    fail(child(child("/expected", key), index), "must be a text");
                step.lines.push_back(lines[index].get<std::string>());
            }
            script.expected.push_back(std::move(step));
        }
    }
    if (const Json* error = member(json, "expectedError"))
    {
        if (!error->is_string())
            fail("/expectedError", "must be a text");
        script.expectedError = error->get<std::string>();
    }
    if (const Json* opened = member(json, "expectedOpened"))
    {
        requireArray(*opened, "/expectedOpened", 10000);
        std::vector<std::string> links;
        for (std::size_t index = 0; index < opened->size(); ++index)
        {
            if (!(*opened)[index].is_string())
                fail(child("/expectedOpened", index), "must be a text");
            links.push_back((*opened)[index].get<std::string>());
        }
        script.expectedOpened = std::move(links);
    }
    // Presence counts, not content. An empty "expected" object is still an expectation, and
    // compareKinetraLog then reports any step that logged something.
    script.hasExpectations = member(json, "expected") || member(json, "expectedError") || member(json, "expectedOpened");
    script.document = SceneReader(makeBehavior).read(json);
    return script;
}

KinetraScript readKinetraScriptFile(const QString& fileName, const KinetraBehaviorMaker& makeBehavior)
{
    // Each level of items takes two levels of JSON, an array and an object, so raising
    // maxItemDepth may call for a larger depth here as well.
    serialization::JsonLimits limits;
    limits.maxDepth = 128;
    return readKinetraScript(serialization::readJsonFile(fileName, limits), makeBehavior);
}

// Gives one line per event, which is the text that expected lines are compared with; changing the
// format breaks existing scene files. Links get their own form, changes of a known value type show
// old and new value, and anything else is just its event type.
std::string describeSceneEvent(const Kinetra::ISceneEvent& event)
{
    if (const auto* browser = dynamic_cast<const Kinetra::OpenBrowserEvent*>(&event))
    {
        Json contentType;
        to_json(contentType, browser->hyperlink().contentType);
        return event.eventType() + " " + quoted(browser->hyperlink().url) + " " + contentType.get<std::string>() + " " +
               std::to_string(browser->hyperlink().securityLevel);
    }
    // All five conversions are tried and the first that fits is used. A new value type needs an
    // entry here and a text overload; until then its events show no values.
    for (const auto& line : {change<Kinetra::Rectangle>(event), change<Kinetra::Mat44>(event), change<bool>(event),
                             change<int>(event), change<Kinetra::AudioPlayerState>(event)})
    {
        if (line)
            return *line;
    }
    return event.eventType();
}

KinetraHostPlayer::KinetraHostPlayer(std::size_t pageCount, std::size_t shownPage)
    : m_pageCount(pageCount), m_shownPage(shownPage)
{
}

// Needs a valid address with a host and the scheme http or https in any letter case. A mailto
// address, a file path or a relative link is refused.
bool KinetraHostPlayer::isOpenableLink(const std::string& url)
{
    const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == "http" || scheme == "https");
}

// Reacts only to links and page changes; other events yield no line. A null event is skipped too,
// since dynamic_cast of a null pointer gives null.
std::vector<std::string> KinetraHostPlayer::play(const Kinetra::SceneEventList& events)
{
    std::vector<std::string> lines;
    for (const auto& event : events)
    {
        if (const auto* browser = dynamic_cast<const Kinetra::OpenBrowserEvent*>(event.get()))
        {
            // Only links that pass the check enter m_openedLinks; a refused one leaves a warning
            // and a log line.
            const std::string& url = browser->hyperlink().url;
            if (isOpenableLink(url))
            {
                // The stand-in records the opening; a real host hands the address to the system's browser.
                m_openedLinks.push_back(url);
                lines.push_back("host: open " + quoted(url));
            }
            else
            {
                JXV_WARN("Link not opened, only http and https addresses are: " + quoted(url));
                lines.push_back("host: not opened " + quoted(url));
            }
            continue;
        }
        if (const auto* camera = dynamic_cast<const Kinetra::ActivePageCameraEvent*>(event.get()))
        {
            const int page = camera->newValue();
            // With 3 pages, 0 to 2 are shown. For -1 or 3 the shown page stays as it was, and the
            // log says the request was ignored.
            if (page >= 0 && static_cast<std::size_t>(page) < m_pageCount)
            {
                m_shownPage = static_cast<std::size_t>(page);
                lines.push_back("host: show page " + std::to_string(page));
            }
            else
            {
                JXV_WARN("Page " + std::to_string(page) + " ignored: the document has " + std::to_string(m_pageCount) +
                         " pages");
                lines.push_back("host: page " + std::to_string(page) + " ignored");
            }
        }
    }
    return lines;
}

// Within a step the descriptions of all events come first and the player's "host:" lines after
// them, so expected lines must be in that order.
KinetraLog kinetraLog(const Kinetra::SceneEventMap& events, KinetraHostPlayer& player)
{
    KinetraLog log;
    for (const auto& [step, list] : events)
    {
        // Creates the entry before any line is added, so a step with an empty event list still
        // appears in the log.
        auto& lines = log[step];
        for (const auto& event : list)
            lines.push_back(event ? describeSceneEvent(*event) : std::string("(no event)"));
        for (auto& line : player.play(list))
            lines.push_back(std::move(line));
    }
    return log;
}

// Returns nullopt when every expectation finds a step and every logged step is accounted for,
// otherwise the first difference as text. For example, "A" expected in 2..4 and logged in step 3
// only is a match; logged in steps 3 and 4, step 3 meets the expectation and step 4 is reported as
// more than expected.
std::optional<std::string> compareKinetraLog(const std::vector<KinetraExpectedStep>& expected, const KinetraLog& log)
{
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines)
            text += "\n    " + line;
        return text.empty() ? std::string("\n    (nothing)") : text;
    };
    // Used as a set of the steps that some expectation has matched; the stored value is never
    // read.
    std::map<std::size_t, bool> explained;
    for (const auto& step : expected)
    {
        std::optional<std::size_t> match;
        for (std::size_t number = step.first; number <= step.last; ++number)
        {
            const auto found = log.find(number);
            const std::vector<std::string> none;
            // A step that logged nothing meets an expectation of no lines.
            if ((found == log.end() ? none : found->second) == step.lines && !match)
            {
                // Only the earliest fitting step of the window is credited. The lines must be
                // equal in number, text and order, and two expectations may be met by the same
                // step.
                match = number;
                explained[number] = true;
            }
        }
        if (!match)
        {
            // The report shows each step of the window, including those that logged nothing, so a
            // line that came in a different form is easy to spot.
            std::string actual;
            for (std::size_t number = step.first; number <= step.last; ++number)
            {
                const auto found = log.find(number);
                actual += "\n  step " + std::to_string(number) + ":" +
                          joined(found == log.end() ? std::vector<std::string>{} : found->second);
            }
            return "expected in step " + std::to_string(step.first) +
                   (step.last == step.first ? "" : ".." + std::to_string(step.last)) + ":" + joined(step.lines) +
                   "\n  logged:" + actual;
        }
    }
    // Runs only after all expectations are met, and catches steps outside every window as well as
    // further steps within one.
    for (const auto& [number, lines] : log)
    {
        if (!explained.contains(number))
            return "step " + std::to_string(number) + " logged more than expected:" + joined(lines);
    }
    return std::nullopt;
}

// Each step gives a heading such as "step 3", with its lines below it indented by two spaces.
std::vector<std::string> kinetraLogLines(const KinetraLog& log)
{
    std::vector<std::string> lines;
    for (const auto& [step, stepLines] : log)
    {
        lines.push_back("step " + std::to_string(step));
        for (const auto& line : stepLines)
            lines.push_back("  " + line);
    }
    return lines;
}

} // namespace JXV::Host
