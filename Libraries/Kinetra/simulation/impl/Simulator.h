#pragma once

#include <Kinetra/impl/SourcesGeneration.h>
#include <Kinetra/scene/impl/AudioPlayer.h>
#include <Kinetra/scene/impl/Camera.h>
#include <Kinetra/simulation/ISimulator.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace JXV::Kinetra {

template <class T>
class AllInputSlot;
class BrowserNode;
struct Hyperlink;
class INode;
class InputEventHandlerNode;
class IOutputSlot;

// Steps a behaviour graph against its scene. One simulator serves one run: a second initScene appends
// a second process order and fails.
class Simulator : public virtual ISimulator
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
    void prepareSchedule();
    void findDependents();
    void markDependents(std::size_t position);
    void markDue(std::size_t position) { m_due[position / 64] |= std::uint64_t(1) << (position % 64); }

    std::shared_ptr<IDocument> m_document;
    std::vector<AudioPlayer> m_audioPlayers;
    std::shared_ptr<BrowserNode> m_browserNode;
    // Its "link" slot, found on the first step that reads it.
    std::shared_ptr<AllInputSlot<Hyperlink>> m_browserLinks;
    std::optional<Camera> m_camera;
    std::shared_ptr<InputEventHandlerNode> m_inputEventHandler;
    std::vector<std::shared_ptr<INode>> m_processOrder;

    // A step passes by a node that gives the same result again (repeatsItsResult) while nothing it
    // reads changed: the nodes its process left unchanged need not run. Kept as bit sets over the
    // positions in the process order, so a step finds the nodes to run a word at a time.
    std::vector<INode*> m_scheduledNodes;
    // The nodes that run in every step.
    std::vector<std::uint64_t> m_always;
    // The nodes something they read changed for since they last ran.
    std::vector<std::uint64_t> m_due;
    // The nodes with a connection whose output slot is not known: any change makes all they feed due.
    std::vector<bool> m_coarse;
    // The positions each node's outgoing connections lead to: node i's are from m_dependentsStart[i]
    // to m_dependentsStart[i + 1]. A change other than an output slot's makes them all due.
    std::vector<std::uint32_t> m_dependentsStart;
    std::vector<std::uint32_t> m_dependents;
    // The same by the top-level output slot each connection reads (its sub-slots follow it), sorted
    // by slot: a changed slot makes only its own readers due.
    std::vector<std::pair<const IOutputSlot*, std::uint32_t>> m_readers;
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
