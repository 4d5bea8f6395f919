// The host's interactive worksheets: a scene file read into the engine's scene, with its script.
#pragma once

// The host's interactive worksheets: a scene file read into the behaviour engine's scene, with the
// scripted input of a simulation and the log the host expects of it, and the text the host prints
// for scene events.

#include <Kinetra/Json.h>
#include <Kinetra/scene/ISceneEvent.h>
#include <Kinetra/simulation/ISimulator.h>

#include <QString>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JXV::Kinetra {
class Document;
class IItem;
} // namespace JXV::Kinetra

namespace JXV::Host {

// Reading a scene file: places in it are JSON pointers ("/pages/0/items/1/at").
namespace KinetraFile {
// A BaseException "Scene file: '<where>' <problem>".
[[noreturn]] void fail(const std::string& where, const std::string& problem);
std::string child(const std::string& where, const std::string& key);
std::string child(const std::string& where, std::size_t index);
// Null when the key is missing.
const Kinetra::Json* member(const Kinetra::Json& object, const std::string& key);
// A misspelt key would silently keep a default, so every key must be one of these.
void allowOnly(const Kinetra::Json& object, std::initializer_list<std::string_view> keys, const std::string& where);
// Whole numbers without a fraction, others in their shortest form.
std::string number(double value);
} // namespace KinetraFile

// Attaches the behaviour described by entry (its "type" and values) to the item; where names the
// entry in the file for messages.
using KinetraBehaviorMaker =
    std::function<void(const std::shared_ptr<Kinetra::IItem>& item, const Kinetra::Json& entry, const std::string& where)>;

// Lines of a simulation log by step number: the scene events, then what the host made of them.
using KinetraLog = std::map<std::size_t, std::vector<std::string>>;

// What a step, or one step of a window of steps, must have logged.
struct KinetraExpectedStep
{
    std::size_t first = 0;
    std::size_t last = 0;
    std::vector<std::string> lines;
};

struct KinetraScript
{
    std::shared_ptr<Kinetra::Document> document;
    Kinetra::InputEventMap input;
    std::size_t steps = 0;
    // Whether the file says what the run must log ("expected", "expectedError" or "expectedOpened").
    bool hasExpectations = false;
    std::vector<KinetraExpectedStep> expected;
    // The message the run must fail with, after the steps before it logged what is expected.
    std::optional<std::string> expectedError;
    // The links the host must have opened, byte for byte.
    std::optional<std::vector<std::string>> expectedOpened;
};

// Limits of a scene file: everything it asks for is built, so its size is bounded.
struct KinetraSceneLimits
{
    static constexpr std::size_t maxPages = 1000;
    static constexpr std::size_t maxItems = 10000;
    static constexpr std::size_t maxItemDepth = 32;
    static constexpr std::size_t maxSteps = 100000;
    static constexpr std::size_t maxInputEvents = 100000;
    static constexpr double maxCoordinate = 1000000.0;
};

// A fresh scene from the file's JSON; every problem is a BaseException naming the place in the file.
KinetraScript readKinetraScript(const Kinetra::Json& json, const KinetraBehaviorMaker& makeBehavior);
// Reads the file with the limits for outside JSON first.
KinetraScript readKinetraScriptFile(const QString& fileName, const KinetraBehaviorMaker& makeBehavior);

// One line per scene event: its type id and values ("itemEvent_z 0 -> 1").
std::string describeSceneEvent(const Kinetra::ISceneEvent& event);

// What the host does with a step's scene events: opens http and https links (recorded, never through
// a shell) and refuses any other, turns to pages inside the document and ignores others with a warning.
class KinetraHostPlayer
{
public:
    explicit KinetraHostPlayer(std::size_t pageCount, std::size_t shownPage = 0);

    // The host's lines for the events, in their order.
    std::vector<std::string> play(const Kinetra::SceneEventList& events);

    const std::vector<std::string>& openedLinks() const { return m_openedLinks; }
    std::size_t shownPage() const { return m_shownPage; }

    static bool isOpenableLink(const std::string& url);

private:
    std::size_t m_pageCount;
    std::size_t m_shownPage;
    std::vector<std::string> m_openedLinks;
};

// The log of the steps so far: each step's event lines followed by the host's lines.
KinetraLog kinetraLog(const Kinetra::SceneEventMap& events, KinetraHostPlayer& player);

// Empty when the log is what the script expects; otherwise what differs.
std::optional<std::string> compareKinetraLog(const std::vector<KinetraExpectedStep>& expected, const KinetraLog& log);

// The log as printed: "step N" and its lines indented.
std::vector<std::string> kinetraLogLines(const KinetraLog& log);

} // namespace JXV::Host
