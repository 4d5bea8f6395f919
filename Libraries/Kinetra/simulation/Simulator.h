// Simulator, which steps a behaviour graph against its scene.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/SourcesGeneration.h>
#include <Kinetra/scene/impl/AudioPlayer.h>
#include <Kinetra/scene/impl/Camera.h>
#include <Kinetra/simulation/ISimulator.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace JXV::Kinetra {

class AbstractNode;
template <class T>
class AllInputSlot;
class BrowserNode;
struct Hyperlink;
class INode;
class InputEventHandlerNode;
class IOutputSlot;

// Steps a behaviour graph against its scene. One simulator serves one run: a second initScene appends
// a second process order and fails.
class JXV_KINETRA_EXPORT Simulator : public virtual ISimulator
{
public:
    Simulator() = default;

    void initScene(const std::shared_ptr<IDocument>& document, const std::shared_ptr<BehaviorGraph>& graph) override;
    void setInputEvents(const InputEventMap& inputEvents) override;
    void process(std::size_t steps) override;
    std::optional<std::size_t> currentStepNo() const override;
    const SceneEventMap& sceneEvents() const override;

    // The atomic nodes in the order every step processes them.
    const std::vector<std::shared_ptr<INode>>& processOrder() const { return m_processOrder; }

private:
    void determineProcessOrder(BehaviorGraph& graph);
    void applyInputEvents();
    void step();
    // Makes every node due when something changed outside the nodes' processing; true when it did
    // and the nodes with a breaker among their outgoing connections are known.
    bool prepareSchedule();
    void findDependents();
    void markDependents(std::size_t position);
    void markBreakerTargets(std::size_t position);
    void markDue(std::size_t position)
    {
        const std::size_t word = position / 64;
        m_due[word] |= std::uint64_t(1) << (position % 64);
        m_pendingWords[word / 64] |= std::uint64_t(1) << (word % 64);
    }
    void markAllDue();

    std::shared_ptr<IDocument> m_document;
    std::vector<AudioPlayer> m_audioPlayers;
    std::shared_ptr<BrowserNode> m_browserNode;
    // Its "link" slot, found on the first step that reads it.
    std::shared_ptr<AllInputSlot<Hyperlink>> m_browserLinks;
    std::optional<Camera> m_camera;
    std::shared_ptr<InputEventHandlerNode> m_inputEventHandler;
    std::vector<std::shared_ptr<INode>> m_processOrder;
    // By position in the process order: whether the node feeds a breaker, seen while ordering under
    // the sources generation m_orderGeneration.
    std::vector<bool> m_feedsThroughBreaker;
    // The breakers seen then, as (source position, target position), in source order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_breakerTargets;
    std::uint64_t m_orderGeneration = 0;

    // A step passes by a node that gives the same result again (repeatsItsResult) while nothing it
    // reads changed: the nodes its process left unchanged need not run. Kept as bit sets over the
    // positions in the process order, so a step finds the nodes to run a word at a time.
    std::vector<INode*> m_scheduledNodes;
    // The same as the runtime's node class, or null: cast once when the node is ordered.
    std::vector<const AbstractNode*> m_abstractNodes;
    // The nodes that run in every step.
    std::vector<std::uint64_t> m_always;
    // The nodes something they read changed for since they last ran.
    std::vector<std::uint64_t> m_due;
    // A bit for each word of the two sets above that may hold a node to run, so that a step of a large
    // graph with few nodes due does not read every word.
    std::vector<std::uint64_t> m_pendingWords;
    // Where each node's outgoing connections lead, found on the first change the node makes: most
    // nodes of a large graph change nothing after the first step, so their connections are never read.
    struct Dependents
    {
        bool found = false;
        // A connection whose output slot is not known: any change makes all the node feeds due.
        bool coarse = false;
        // The positions of the targets. A change other than an output slot's makes them all due.
        std::vector<std::uint32_t> all;
        // The same by the top-level output slot each connection reads (its sub-slots follow it),
        // sorted by slot: a changed slot makes only its own readers due.
        std::vector<std::pair<const IOutputSlot*, std::uint32_t>> readers;
        // The node's own top-level output slots, sorted, listed on the first change of one nothing
        // reads: such a change makes nothing due, one of another node's slot every node.
        std::vector<const IOutputSlot*> ownSlots;
    };
    Dependents& dependentsOf(std::size_t position);
    bool ownsSlot(std::size_t position, const IOutputSlot* slot);
    bool changedOwnSlotsOnly(std::size_t position);
    // Made on a node's first need: one past the entry's index in the pool, 0 for none. The pool
    // keeps its entries in place as it grows.
    Dependents& entryOf(std::size_t position);
    std::vector<std::uint32_t> m_dependentsAt;
    std::deque<Dependents> m_dependentsPool;
    // The nodes' positions in the order.
    std::unordered_map<const INode*, std::uint32_t> m_positions;
    // What the node being processed changed.
    ValueChanges::Log m_changed;
    // The sources generation the dependents were found under; 0 before the first step.
    std::uint64_t m_scheduleGeneration = 0;
    // The value changes count when the last step's nodes were done, valid while m_settled: anything
    // changed after that (between steps, by the scene, by a failed step) makes every node due.
    std::uint64_t m_settledChanges = 0;
    bool m_settled = false;
    std::optional<std::size_t> m_currentStepNo;
    InputEventMap m_inputEvents;
    SceneEventMap m_sceneEvents;
};

} // namespace JXV::Kinetra
