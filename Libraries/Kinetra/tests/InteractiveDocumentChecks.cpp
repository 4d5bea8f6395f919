/*
 * Looks for structural faults in an exported interactive document and returns them as texts, an
 * empty list meaning that none was found. Checker does its work in its constructor: it goes
 * through "behaviors" first and remembers the node list, then resolves the references in "scene"
 * against it. Both halves append to the caller's list and mostly carry on after a fault, so one
 * run can report several. If the list is still empty, reExported reads "behaviors" into a graph
 * and exports it again, and the result must equal the input.
 */
#include "InteractiveDocumentChecks.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <set>

namespace JXV::Kinetra::Testing {

namespace {

// Virtual kinds are expanded before export; none may be written.
const std::set<std::string> kVirtualKinds = {"item", "page", "clickSensor", "dragSensor"};

// What an item property may be driven by: the reference under key + "Ref" must name a node of
// drivingKind and end in slotPath.
struct PropertyRule
{
    const char* key;
    const char* drivingKind;
    const char* slotPath;
};

// z differs from the others in its slot: its reference ends in "result", not "value".
constexpr std::array<PropertyRule, 4> kItemProperties = {{
    {"relativeTrafo", "mat44", "value"},
    {"relativeBounds", "rectangle", "value"},
    {"visibilityFlag", "bool", "value"},
    {"z", "index", "result"},
}};

// Cuts the type at its first colon, so "bool:x" gives "bool". Without a colon find() returns npos
// and the whole type stays; a missing type gives an empty text.
std::string kindOf(const Json& entry)
{
    const std::string type = entry.value("type", std::string());
    return type.substr(0, type.find(':'));
}

class Checker
{
public:
    // problems is held by reference and must outlive the checker.
    Checker(const Json& exported, std::vector<std::string>& problems) : m_problems(problems)
    {
        if (!exported.is_object()) {
            problem("the document is not an object");
            return;
        }
        // Collected in the order of iteration, so this compares the sequence of the keys as well
        // as their names.
        std::vector<std::string> keys;
        for (const auto& [key, value] : exported.items())
            keys.push_back(key);
        if (keys != std::vector<std::string>{"behaviors", "scene"})
            problem("top-level keys are not exactly \"behaviors\", \"scene\"");
        // A missing half is reported above, and the other is still checked. Behaviors must come
        // first because it sets m_nodes.
        if (exported.contains("behaviors"))
            checkBehaviors(exported["behaviors"]);
        if (exported.contains("scene"))
            checkScene(exported["scene"]);
    }

private:
    void problem(const std::string& text) { m_problems.push_back(text); }

    void checkBehaviors(const Json& behaviors)
    {
        if (!behaviors.is_object() || behaviors.size() != 2 || !behaviors.contains("nodes") ||
            !behaviors.contains("connections") || !behaviors["nodes"].is_array() || !behaviors["connections"].is_array())
            return problem("\"behaviors\" is not {\"nodes\": [...], \"connections\": [...]}");
        // Points into the exported document, not to a copy, and is set only once the shape is
        // known to be right.
        m_nodes = &behaviors["nodes"];
        for (std::size_t index = 0; index < m_nodes->size(); ++index) {
            const Json& entry = (*m_nodes)[index];
            const std::string where = "node " + std::to_string(index);
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                problem(where + " has no type");
                continue;
            }
            if (kVirtualKinds.count(kindOf(entry)))
                problem(where + " is of the virtual kind '" + kindOf(entry) + "'");
            for (const auto& [key, value] : entry.items())
                if (value.is_null())
                    problem(where + " writes null for '" + key + "'");
        }
        // A connection may refer to any node, so the list has to be in place before the ends are
        // resolved.
        for (const Json& connection : behaviors["connections"]) {
            // A missing flag becomes null through the default and fails the same boolean test as
            // one of the wrong type. With exactly three entries there is no room for further keys.
            if (!connection.is_object() || connection.size() != 3 || !connection.contains("source") ||
                !connection.contains("target") || !connection.value("ignoreDuringNodeSequenceCalculation", Json()).is_boolean()) {
                problem("connection " + connection.dump() + " is not {source, target, flag}");
                continue;
            }
            for (const char* end : {"source", "target"})
                nodeNamedBy(connection[end], std::string("connection end ") + connection[end].dump());
        }
    }

    // The entry that an "N:<i>:..." or "S:<type>:..." text names, or nothing after reporting why.
    const Json* nodeNamedBy(const Json& text, const std::string& where, bool slotPathRequired = true)
    {
        // "N:3:value" names entry 3 of the node list. Leading zeros do not match, so an index has
        // a single spelling.
        static const std::regex numbered("N:(0|[1-9][0-9]*)(:.+)?");
        static const std::regex system("S:([A-Za-z]+)(:.+)?");
        std::smatch match;
        // Anything but a string becomes an empty text, which matches neither pattern and ends in
        // the last report.
        const std::string value = text.is_string() ? text.get<std::string>() : std::string();
        if (!m_nodes) {
            problem(where + ": no nodes to name");
            return nullptr;
        }
        if (std::regex_match(value, match, numbered) && (match[2].matched || !slotPathRequired)) {
            const auto index = std::stoull(match[1].str());
            if (index < m_nodes->size())
                return &(*m_nodes)[index];
            problem(where + " is out of range");
            return nullptr;
        }
        // System nodes are found by type instead of position, and the whole type has to match.
        if (std::regex_match(value, match, system) && (match[2].matched || !slotPathRequired)) {
            for (const Json& entry : *m_nodes)
                if (entry.value("type", std::string()) == match[1].str())
                    return &entry;
            problem(where + " names a system node that is not exported");
            return nullptr;
        }
        problem(where + " is not a persistent ID" + (slotPathRequired ? " with a slot path" : ""));
        return nullptr;
    }

    void checkScene(const Json& scene)
    {
        if (!scene.is_object() || !scene.contains("activePageIdx") || !scene["activePageIdx"].is_number_unsigned())
            return problem("\"scene\" has no unsigned \"activePageIdx\"");
        // Pages are optional, unlike activePageIdx.
        if (!scene.contains("pages"))
            return;
        for (std::size_t index = 0; index < scene["pages"].size(); ++index) {
            const Json& page = scene["pages"][index];
            const std::string where = "page " + std::to_string(index);
            if (page.contains("nodesForPageReset")) {
                const Json& reset = page["nodesForPageReset"];
                std::vector<std::string> ids;
                for (const Json& id : reset) {
                    // Reset entries name whole nodes, so the slot path may be absent.
                    nodeNamedBy(id, where + " reset entry " + id.dump(), false);
                    ids.push_back(id.is_string() ? id.get<std::string>() : std::string());
                }
                // Sorted and without equal neighbours means strictly ascending. The order is that
                // of text, so "N:10" comes before "N:2".
                if (ids.empty() || !std::is_sorted(ids.begin(), ids.end()) ||
                    std::adjacent_find(ids.begin(), ids.end()) != ids.end())
                    problem(where + " reset list is empty, unsorted or repeats an ID");
            }
            for (const Json& item : page.value("items", Json::array()))
                checkItem(item, where);
        }
    }

    void checkItem(const Json& item, const std::string& parent)
    {
        const std::string where = parent + " item";
        for (const PropertyRule& rule : kItemProperties) {
            const std::string reference = std::string(rule.key) + "Ref";
            // Equal answers mean both forms or neither; exactly one of, say, "z" and "zRef" must
            // be present.
            if (item.contains(rule.key) == item.contains(reference)) {
                problem(where + " writes '" + rule.key + "' " + (item.contains(rule.key) ? "twice" : "not at all"));
                continue;
            }
            // A literal value needs no further check here.
            if (!item.contains(reference))
                continue;
            const Json& text = item[reference];
            const Json* node = nodeNamedBy(text, where + " " + reference);
            const std::string value = text.is_string() ? text.get<std::string>() : std::string();
            if (node && kindOf(*node) != rule.drivingKind)
                problem(where + " " + reference + " names a '" + kindOf(*node) + "' node");
            // The colon belongs to the suffix, so a path ending in "othervalue" does not pass for
            // "value". The length test comes first because the subtraction would otherwise wrap
            // around.
            const std::string suffix = std::string(":") + rule.slotPath;
            if (value.size() < suffix.size() || value.compare(value.size() - suffix.size(), suffix.size(), suffix) != 0)
                problem(where + " " + reference + " does not read '" + rule.slotPath + "'");
        }
        // Items nest to any depth, and the location text grows by " item" with each level.
        for (const Json& child : item.value("items", Json::array()))
            checkItem(child, where);
    }

    std::vector<std::string>& m_problems;
    // Stays null when "behaviors" is missing or malformed; references are then reported as having
    // no nodes to name.
    const Json* m_nodes = nullptr;
};

// The "behaviors" half read back, numbered and exported again.
std::optional<Json> reExported(const Json& behaviors, const std::shared_ptr<IDocument>& document,
                               std::vector<std::string>& problems)
{
    try {
        const auto graph = GraphBuilder::create(document)->getGraph(behaviors);
        // Numbers the nodes of the new graph before the export, which identifies them by those
        // IDs.
        InteractiveDocumentExporter(nullptr, nullptr, nullptr, nullptr)
            .setPersistentIDs(graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
        return BehaviorGraphExporter().exportGraph(graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
    } catch (const std::exception& error) {
        // Turns a failure into one more problem, so the caller gets a list instead of an
        // exception.
        problems.push_back(std::string("\"behaviors\" cannot be read back: ") + error.what());
        return std::nullopt;
    }
}

} // namespace

std::vector<std::string> interactiveDocumentProblems(const Json& exported, const std::shared_ptr<IDocument>& document)
{
    std::vector<std::string> problems;
    Checker(exported, problems);
    // A faulty document is not read back, as that would mostly repeat the same faults. An empty
    // list also guarantees that "behaviors" exists, which the const operator[] below requires.
    if (problems.empty()) {
        const auto again = reExported(exported["behaviors"], document, problems);
        // An empty result has already been reported by reExported.
        if (again && *again != exported["behaviors"])
            problems.push_back("\"behaviors\" read back and exported again differs: " + again->dump());
    }
    return problems;
}

} // namespace JXV::Kinetra::Testing
