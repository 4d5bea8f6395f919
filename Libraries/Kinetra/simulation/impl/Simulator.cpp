#include <Kinetra/simulation/impl/Simulator.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/Connection.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/AudioPlayerNodeFactory.h>
#include <Kinetra/nodes/BrowserNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/simulation/impl/CyclicGraphException.h>
#include <Kinetra/types/Hyperlink.h>


#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>

namespace JXV::Kinetra {

void Simulator::initScene(const std::shared_ptr<IDocument>& document, const std::shared_ptr<BehaviorGraph>& graph)
{
    m_document = document;
    if (!graph)
        KINETRA_THROW("Unable to determine process order");
    determineProcessOrder(*graph);

    for (const auto& node : m_processOrder)
    {
        const std::string type = node->type();
        if (type == AudioPlayerNode::NODE_TYPE_ID)
        {
            if (auto player = std::dynamic_pointer_cast<AudioPlayerNode>(node))
                m_audioPlayers.emplace_back(player);
        }
        if (type == BrowserNode::NODE_TYPE_ID)
        {
            if (auto browser = std::dynamic_pointer_cast<BrowserNode>(node))
                m_browserNode = browser;
        }
        if (type == CameraNode::NODE_TYPE_ID)
        {
            if (auto camera = std::dynamic_pointer_cast<CameraNode>(node))
                m_camera.emplace(camera);
        }
        if (type == InputEventHandlerNode::NODE_TYPE_ID)
        {
            if (auto handler = std::dynamic_pointer_cast<InputEventHandlerNode>(node))
                m_inputEventHandler = handler;
        }
    }
}

// Passes over the pending nodes in allAtomicNodes order, each taking the independent nodes it meets;
// a node freed by one later in the order waits for the next pass. Kept as a queue keyed by (pass,
// position), which visits the same nodes in the same order without rescanning.
void Simulator::determineProcessOrder(BehaviorGraph& graph)
{
    struct Pending
    {
        std::shared_ptr<INode> node;
        std::size_t count = 0;
        bool pending = true;
    };

    const std::vector<std::shared_ptr<INode>> atomicNodes = graph.allAtomicNodes();
    std::vector<Pending> pending;
    pending.reserve(atomicNodes.size());
    std::unordered_map<const INode*, std::size_t> positions;
    for (const auto& node : atomicNodes)
    {
        if (!node || !positions.emplace(node.get(), pending.size()).second)
            continue;
        pending.push_back({node, node->incomingNonBreakerConnectionsCount(), true});
    }

    using Visit = std::pair<std::size_t, std::size_t>; // pass, position
    std::priority_queue<Visit, std::vector<Visit>, std::greater<>> ready;
    for (std::size_t position = 0; position < pending.size(); ++position)
    {
        if (pending[position].count == 0)
            ready.emplace(0, position);
    }

    while (!ready.empty())
    {
        const auto [pass, position] = ready.top();
        ready.pop();
        Pending& entry = pending[position];
        for (const auto& connection : entry.node->outgoingConnections())
        {
            if (!connection || connection->ignoreDuringNodeSequenceCalculation())
                continue;
            const std::shared_ptr<INode> target = connection->targetNode();
            const auto found = positions.find(target.get());
            if (found == positions.end() || !pending[found->second].pending)
                KINETRA_THROW("Invalid node dependency map");
            Pending& targetEntry = pending[found->second];
            if (targetEntry.count == 0)
                KINETRA_THROW("Trying to reduce dependency count of an already independent node");
            if (--targetEntry.count == 0)
                ready.emplace(found->second > position ? pass : pass + 1, found->second);
        }
        m_processOrder.push_back(entry.node);
        entry.pending = false;
    }

    std::vector<std::shared_ptr<INode>> remaining;
    for (const auto& entry : pending)
    {
        if (entry.pending)
            remaining.push_back(entry.node);
    }
    if (!remaining.empty())
        KINETRA_THROW_BUILT(CyclicGraphException(remaining));
    if (m_processOrder.size() != atomicNodes.size())
        KINETRA_THROW("Unable to determine process order");
}

void Simulator::setInputEvents(const InputEventMap& inputEvents)
{
    m_inputEvents = inputEvents;
}

void Simulator::process(std::size_t steps)
{
    for (std::size_t count = 0; count < steps; ++count)
        step();
}

void Simulator::step()
{
    m_currentStepNo = m_currentStepNo ? *m_currentStepNo + 1 : 0;
    applyInputEvents();

    for (const auto& node : m_processOrder)
        node->process();

    SceneEventList events;
    if (m_document)
        m_document->sync(events);
    for (auto& player : m_audioPlayers)
        player.sync(events);
    if (m_browserNode)
    {
        if (!m_browserLinks)
            m_browserLinks = m_browserNode->allInputSlot<Hyperlink>("link");
        m_browserLinks->visitValues(
            [&events](const Hyperlink& link) { events.push_back(std::make_shared<OpenBrowserEvent>(link)); });
    }
    if (m_camera)
        m_camera->sync(events);

    if (!events.empty())
        m_sceneEvents[*m_currentStepNo] = std::move(events);
}

void Simulator::applyInputEvents()
{
    if (!m_currentStepNo)
        KINETRA_THROW("Applying input events is only possible during simulation");
    if (!m_inputEventHandler)
        KINETRA_THROW("Applying input events is only possible with Input Event Handler being part of the behavior graph");
    const auto found = m_inputEvents.find(*m_currentStepNo);
    if (found == m_inputEvents.end())
        return;
    if (m_camera)
        m_camera->addEvents(found->second);
    auto& pendingEvents = m_inputEventHandler->pendingEvents;
    pendingEvents.insert(pendingEvents.end(), found->second.begin(), found->second.end());
}

std::optional<std::size_t> Simulator::currentStepNo() const
{
    return m_currentStepNo;
}

const SceneEventMap& Simulator::sceneEvents() const
{
    return m_sceneEvents;
}

} // namespace JXV::Kinetra
