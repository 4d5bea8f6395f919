/*
 * Builds behaviours from scene file entries, runs a scene's scripted input step by step, and
 * compares or prints the outcome. makeKinetraBehavior serves as the callback while a scene file is
 * read, and checkKinetraGraph tries the graph on a scene kept for that purpose.
 * simulateKinetraScript gathers states, log, opened links and any error into a KinetraRun, which
 * checkKinetraRun and kinetraRunLines then only read. Building a graph changes the scene, so a
 * check and a run each need a freshly read script.
 */
#include <Host/KinetraRoad.h>

#include <Core/BaseException.h>
#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/behaviors/AudioPlaybackBehavior.h>
#include <Kinetra/behaviors/GenericBehavior.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>
#include <Kinetra/behaviors/VariantSwitchBehavior.h>
#include <Kinetra/behaviors/VisibilityShowBehavior.h>
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/IPage.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/simulation/Simulator.h>
#include <Kinetra/types/Mat44.h>

#include <algorithm>
#include <limits>

namespace JXV::Host {
namespace {

using Kinetra::Json;
using namespace KinetraFile;

// A missing key gives fallback, but a present value of the wrong kind is an error, never replaced
// by the fallback. 2.0 is refused too, since JSON holds it as a floating-point number.
int readInt(const Json& entry, const std::string& key, const std::string& where, int fallback)
{
    const Json* value = member(entry, key);
    if (!value)
        return fallback;
    // Unsigned values are compared as unsigned first, because a huge one read as int64 could turn
    // negative and pass. So 2147483648 is refused, while 2147483647 and -2147483648 are accepted.
    if (!value->is_number_integer() ||
        (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) ||
        (!value->is_number_unsigned() && (value->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                          value->get<std::int64_t>() > std::numeric_limits<int>::max())))
        fail(where + "/" + key, "must be a whole number in the 32-bit range");
    return value->get<int>();
}

// The key is optional and means false when absent; 0 and 1 are not taken for flags.
bool readFlag(const Json& entry, const std::string& key, const std::string& where)
{
    const Json* value = member(entry, key);
    if (!value)
        return false;
    if (!value->is_boolean())
        fail(where + "/" + key, "must be true or false");
    return value->get<bool>();
}

// Unlike the two readers above, this one has no fallback: a missing key is an error. The last line
// dereferences value, so it relies on fail not returning.
std::string readText(const Json& entry, const std::string& key, const std::string& where)
{
    const Json* value = member(entry, key);
    if (!value || !value->is_string())
        fail(where + "/" + key, "must be a text");
    return value->get<std::string>();
}

// A behaviour whose graph the scene file gives; "$(0)" becomes the item id when it is applied.
class ScriptedGraphBehavior : public Kinetra::GenericBehavior
{
public:
    // The way to make one, as the constructor is private; that is also why new is used in place of
    // make_shared. The behaviour is attached to the item before it is returned, so callers need
    // not add it.
    static std::shared_ptr<ScriptedGraphBehavior> create(const std::shared_ptr<Kinetra::IItem>& item,
                                                         const std::string& graph)
    {
        auto behavior = std::shared_ptr<ScriptedGraphBehavior>(new ScriptedGraphBehavior(item));
        behavior->setBehaviorGraphAsString(graph);
        behavior->m_graph = graph;
        item->addBehavior(behavior);
        return behavior;
    }

    // Goes through create, so the copy is also added to the same item, not merely returned.
    std::shared_ptr<Kinetra::IBehavior> clone() const override { return create(item(), m_graph); }

private:
    explicit ScriptedGraphBehavior(const std::shared_ptr<Kinetra::IItem>& item) : GenericBehavior(item) {}

    // The graph text as given, kept so that clone can build an equal behaviour from it.
    std::string m_graph;
};

// Appends one line per item, the parent before its children, at any depth. The lines are not
// indented; the item path at the start of each tells where it belongs.
void describeItems(const std::vector<std::shared_ptr<Kinetra::IItem>>& items, std::vector<std::string>& lines)
{
    for (const auto& item : items)
    {
        std::string line = Kinetra::itemPathText(item->path());
        if (item->name())
            line += " '" + *item->name() + "'";
        const Kinetra::Mat44 trafo = item->relTrafo();
        line += " at (" + number(trafo.trans.x) + "," + number(trafo.trans.y) + ")";
        // An exact comparison: any rotation other than zero is written, however small, and an
        // unrotated item has no "rot" part.
        if (trafo.rot != 0.0)
            line += " rot " + number(trafo.rot);
        line += std::string(" visible ") + (item->visibilityFlag() ? "true" : "false");
        // The z value exists once a node drives it.
        if (item->nodeReference(Kinetra::IItem::Property::Z) && item->hasVariableZValue())
        {
            // zValue() may throw although the checks above passed. It is evaluated before anything
            // is appended, so the line then just lacks its "z" part and the item is still listed.
            try
            {
                line += " z " + std::to_string(item->zValue());
            }
            catch (const std::exception&)
            {
            }
        }
        lines.push_back(line);
        describeItems(item->children(), lines);
    }
}

// Covers all pages in document order, not just the active one.
std::vector<std::string> itemStates(Kinetra::IDocument& document)
{
    std::vector<std::string> lines;
    for (const auto& page : document.pages())
        describeItems(page->items(), lines);
    return lines;
}

} // namespace

// Creates the behaviour named by entry's "type" on item. Each known type first has its keys
// checked by allowOnly, so a misspelt key is reported instead of silently falling back to a
// default. where is the entry's place in the file and is put before the key in messages, as in
// where + "/page". A missing "type" or one that is not a text makes the JSON library throw.
void makeKinetraBehavior(const std::shared_ptr<Kinetra::IItem>& item, const Json& entry, const std::string& where)
{
    const std::string type = entry.at("type").get<std::string>();
    if (type == "GotoPageBehavior")
    {
        allowOnly(entry, {"type", "page"}, where);
        Kinetra::GotoPageBehavior::create(item, readInt(entry, "page", where, 0));
    }
    else if (type == "MoveItem")
    {
        allowOnly(entry, {"type"}, where);
        Kinetra::MoveBehavior::create(item);
    }
    else if (type == "OpenHyperlinkBehavior")
    {
        allowOnly(entry, {"type", "url", "contentType", "securityLevel"}, where);
        // Presence is tested first because readText would refuse a missing key; absent means
        // "website", but a value that is not a text is still an error.
        const std::string contentType = member(entry, "contentType") ? readText(entry, "contentType", where) : "website";
        Kinetra::ContentType kind = Kinetra::ContentType::Website;
        if (contentType == "image")
            kind = Kinetra::ContentType::Image;
        else if (contentType == "video")
            kind = Kinetra::ContentType::Video;
        else if (contentType != "website")
            fail(where + "/contentType", "must be \"image\", \"video\" or \"website\"");
        // "url" is required, while "securityLevel" falls back to 0.
        Kinetra::OpenHyperlinkBehavior::create(item, readText(entry, "url", where), kind,
                                               readInt(entry, "securityLevel", where, 0));
    }
    else if (type == "AudioPlaybackBehavior")
    {
        allowOnly(entry, {"type", "content", "durationMs", "loop", "resume"}, where);
        // All four settings are optional: the numbers default to 0 and the flags to false.
        Kinetra::AudioPlaybackBehavior::create(item, readInt(entry, "content", where, 0),
                                               readInt(entry, "durationMs", where, 0), readFlag(entry, "loop", where),
                                               readFlag(entry, "resume", where));
    }
    else if (type == "SwitchItemVariants")
    {
        allowOnly(entry, {"type"}, where);
        Kinetra::VariantSwitchBehavior::create(item);
    }
    else if (type == "SwitchItemVisibility_show")
    {
        allowOnly(entry, {"type"}, where);
        Kinetra::VisibilityShowBehavior::create(item);
    }
    else if (type == "SwitchItemVisibility_toggle")
    {
        allowOnly(entry, {"type"}, where);
        Kinetra::VisibilityToggleBehavior::create(item);
    }
    else if (type == "graph")
    {
        allowOnly(entry, {"type", "graph"}, where);
        const Json* graph = member(entry, "graph");
        if (!graph || !graph->is_object())
            fail(where + "/graph", "must be a behaviour graph object");
        // The behaviour takes its graph as text, so the parsed object is written out again on one
        // line. The replace handler substitutes invalid UTF-8 instead of throwing.
        ScriptedGraphBehavior::create(item, graph->dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    else
    {
        fail(where + "/type", "names no behaviour: '" + type + "'");
    }
}

// The built graph is dropped; only whether building throws matters. The const reference does not
// protect the scene behind the document pointer, so the script passed here must not be simulated
// or exported afterwards.
void checkKinetraGraph(const KinetraScript& freshScript)
{
    try
    {
        Kinetra::GraphBuilder::create(freshScript.document)->buildGraph();
    }
    catch (const std::exception& error)
    {
        JXV_THROW(BaseException, std::string("Scene file: its behaviour graph cannot be built: ") + error.what());
    }
}

// A failure inside the try block becomes run.error and does not leave the function, so callers
// must look there. The script's document is changed by the run despite the const reference.
KinetraRun simulateKinetraScript(const KinetraScript& script)
{
    KinetraRun run;
    const auto& document = script.document;
    // The player and the simulator live outside the try block because the log is drawn from them
    // even after a failed step.
    KinetraHostPlayer player(document->pages().size(), document->activePageIdx());
    Kinetra::Simulator simulator;
    try
    {
        // The export's preparation without folding: items follow only numbered nodes.
        const auto zSetter = std::make_shared<Kinetra::VariableZLayerItemSetter>();
        const auto connector = std::make_shared<Kinetra::SceneBehaviorConnector>();
        const Kinetra::InteractiveDocumentExporter preparation(zSetter, nullptr, connector, nullptr);
        // The z values are set before the graph is built from the document, and the node
        // references are added only once that graph exists and has its IDs.
        zSetter->setVariableZValues(document);
        const auto graph = Kinetra::GraphBuilder::create(document)->buildGraph();
        preparation.setPersistentIDs(graph, Kinetra::IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
        preparation.cleanUpNodesForReset(document);
        connector->addNodeReferences(document, graph);
        simulator.initScene(document, graph);
        simulator.setInputEvents(script.input);
        for (std::size_t step = 0; step < script.steps; ++step)
        {
            // stepsRun is raised only after process returns. If step 3 throws, stepsRun stays 3
            // and states holds those of steps 0, 1 and 2.
            simulator.process(1);
            ++run.stepsRun;
            run.states.push_back(itemStates(*document));
        }
    }
    catch (const std::exception& error)
    {
        run.error = error.what();
    }
    // Also done after an error, so the events up to the failure are kept. The links are read
    // afterwards because the player receives the events only through kinetraLog.
    run.log = kinetraLog(simulator.sceneEvents(), player);
    run.openedLinks = player.openedLinks();
    return run;
}

// Gives the first difference found, or empty when the run matches. The error is compared first,
// then the opened links, then the log, so a failed run is not reported as a mere log difference.
std::optional<std::string> checkKinetraRun(const KinetraScript& script, const KinetraRun& run)
{
    // Two absent errors are equal; otherwise both must be present with the same text.
    if (run.error != script.expectedError)
    {
        return "the run " + (run.error ? "failed with \"" + *run.error + "\"" : std::string("did not fail")) +
               (script.expectedError ? ", expected \"" + *script.expectedError + "\"" : std::string(", expected no failure"));
    }
    // Without expectedOpened the links are not checked, whereas a present but empty list demands
    // that none was opened.
    if (script.expectedOpened && *script.expectedOpened != run.openedLinks)
    {
        std::string opened;
        for (const auto& link : run.openedLinks)
            opened += "\n    " + link;
        return "the host opened other links than expected:" + (opened.empty() ? std::string(" none") : opened);
    }
    return compareKinetraLog(script.expected, run.log);
}

// Expects a run from simulateKinetraScript and leaves it unchanged; whatever should not be
// printed, such as an error, has to be removed by the caller beforehand.
std::vector<std::string> kinetraRunLines(const KinetraRun& run)
{
    std::vector<std::string> lines;
    for (std::size_t step = 0; step < run.stepsRun; ++step)
    {
        // A completed step without log entries is left out entirely, its item states included, so
        // the output shows only steps where something happened.
        const auto found = run.log.find(step);
        if (found == run.log.end())
            continue;
        lines.push_back("step " + std::to_string(step));
        for (const auto& line : found->second)
            lines.push_back("  " + line);
        for (const auto& state : run.states[step])
            lines.push_back("  state " + state);
    }
    // A step that failed logs nothing of its own, but an earlier one may have.
    for (const auto& [step, stepLines] : run.log)
    {
        // Takes just the steps the first loop did not reach, so none is printed twice. They have
        // no "state" lines: with stepsRun 3, a log entry for step 3 appears here alone.
        if (step >= run.stepsRun)
        {
            lines.push_back("step " + std::to_string(step));
            for (const auto& line : stepLines)
                lines.push_back("  " + line);
        }
    }
    // Comes last, after the lines of every logged step.
    if (run.error)
        lines.push_back("error: " + *run.error);
    return lines;
}

} // namespace JXV::Host
