// The two roads of an interactive worksheet in the host: exported, and simulated with scripted input.
#pragma once

// The two roads of an interactive worksheet in the host: exported as the interactive document, and
// simulated step by step with its scripted input.

#include <Host/KinetraScene.h>

#include <Kinetra/Json.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {
class IInteractiveDocumentExporter;
} // namespace JXV::Kinetra

namespace JXV::Host {

// Attaches the behaviour an entry of a scene file names, through its class's create: "GotoPageBehavior"
// {"page"}, "MoveItem", "OpenHyperlinkBehavior" {"url", "contentType", "securityLevel"},
// "AudioPlaybackBehavior" {"content", "durationMs", "loop", "resume"}, "SwitchItemVariants",
// "SwitchItemVisibility_show", "SwitchItemVisibility_toggle", and "graph" {"graph"}: a behaviour
// graph of its own, with "$(0)" standing for the item id.
void makeKinetraBehavior(const std::shared_ptr<Kinetra::IItem>& item, const Kinetra::Json& entry,
                         const std::string& where);

struct KinetraRun
{
    KinetraLog log;
    // Per step run, the items' state after it ("0:1 'Name' at (10,20) visible true z 1").
    std::vector<std::vector<std::string>> states;
    std::size_t stepsRun = 0;
    std::vector<std::string> openedLinks;
    // What ended the run early.
    std::optional<std::string> error;
};

// Builds the behaviour graph of a freshly read scene, as the export and the simulation build it: a
// node or connection the engine cannot make is the scene file's fault, a BaseException saying so
// ("Scene file: its behaviour graph cannot be built: ..."). Building changes the scene: use it only
// for the check.
void checkKinetraGraph(const KinetraScript& freshScript);

// Builds the script's graph without folding it (the input event handler stays), connects the items
// to the nodes that drive them and runs the steps on a new simulator.
KinetraRun simulateKinetraScript(const KinetraScript& script);

// Empty when the run logged what the script expects and failed only as expected; otherwise what differs.
std::optional<std::string> checkKinetraRun(const KinetraScript& script, const KinetraRun& run);

// The lines -kinetra-simulate prints: each step with its log and the items' states, then the error.
std::vector<std::string> kinetraRunLines(const KinetraRun& run);

} // namespace JXV::Host
