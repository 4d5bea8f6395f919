#include <Kinetra/simulation/impl/Simulator.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/Connection.h>
#include <Kinetra/impl/AbstractNode.h>
#include <Kinetra/impl/SourcesGeneration.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/AudioPlayerNodeFactory.h>
#include <Kinetra/nodes/BrowserNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/simulation/impl/CyclicGraphException.h>
#include <Kinetra/types/Hyperlink.h>


#include <algorithm>
#include <bit>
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
    // The next step finds the dependents afresh, whatever the order held before.
    m_scheduleGeneration = 0;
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

    prepareSchedule();
    m_settled = false;
    {
        struct LogScope
        {
            explicit LogScope(ValueChanges::Log& log) { ValueChanges::setLog(&log); }
            ~LogScope() { ValueChanges::setLog(nullptr); }
        } logScope(m_changed);
        m_changed.clear();
        for (std::size_t word = 0; word < m_due.size(); ++word)
        {
            // A node made due by one later in the order (through a breaker) waits for the next step.
            std::uint64_t passed = 0;
            while (const std::uint64_t pending = (m_always[word] | m_due[word]) & ~passed)
            {
                const std::uint64_t bit = pending & (~pending + 1);
                passed |= bit | (bit - 1);
                m_due[word] &= ~bit;
                const std::size_t position = word * 64 + static_cast<std::size_t>(std::countr_zero(bit));
                m_scheduledNodes[position]->process();
                if (!m_changed.empty())
                    markDependents(position);
            }
        }
    }
    m_settledChanges = ValueChanges::current();
    m_settled = true;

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

// Every node is due on the first step, after any change outside the nodes' processing and after any
// change of connections; which nodes may be passed by is asked again then.
void Simulator::prepareSchedule()
{
    const std::uint64_t generation = SourcesGeneration::current();
    if (generation != m_scheduleGeneration)
    {
        findDependents();
        m_scheduleGeneration = generation;
        m_settled = false;
    }
    if (m_settled && ValueChanges::current() == m_settledChanges)
        return;
    std::fill(m_always.begin(), m_always.end(), 0);
    std::fill(m_due.begin(), m_due.end(), 0);
    for (std::size_t position = 0; position < m_scheduledNodes.size(); ++position)
    {
        const auto* node = dynamic_cast<const AbstractNode*>(m_scheduledNodes[position]);
        if (!node || !node->repeatsItsResult())
            m_always[position / 64] |= std::uint64_t(1) << (position % 64);
        markDue(position);
    }
}

// Breakers count too: a node they feed runs earlier in the order, so it is due in the next step.
void Simulator::findDependents()
{
    std::unordered_map<const INode*, std::uint32_t> positions;
    m_scheduledNodes.clear();
    for (const auto& node : m_processOrder)
    {
        positions.emplace(node.get(), static_cast<std::uint32_t>(m_scheduledNodes.size()));
        m_scheduledNodes.push_back(node.get());
    }
    const std::size_t words = (m_scheduledNodes.size() + 63) / 64;
    m_always.assign(words, 0);
    m_due.assign(words, 0);
    m_coarse.assign(m_scheduledNodes.size(), false);
    m_dependentsStart.assign(1, 0);
    m_dependents.clear();
    m_readers.clear();
    for (std::size_t position = 0; position < m_scheduledNodes.size(); ++position)
    {
        for (const auto& connection : m_scheduledNodes[position]->outgoingConnections())
        {
            if (!connection)
                continue;
            const std::vector<std::shared_ptr<INode>> targets = connection->targetNodes();
            const auto found = targets.empty() ? positions.end() : positions.find(targets.back().get());
            if (found == positions.end())
                continue;
            m_dependents.push_back(found->second);
            // The slot the chain starts from at its innermost node, looked up without making one.
            const std::vector<std::shared_ptr<INode>> sources = connection->sourceNodes();
            const auto* source = sources.empty() ? nullptr : dynamic_cast<const AbstractNode*>(sources.back().get());
            const auto& paths = connection->sourcePaths();
            std::shared_ptr<IOutputSlot> slot;
            if (source && !paths.empty() && !paths.back().empty())
                slot = source->searchOutputSlot({paths.back().front()}, true);
            if (slot)
                m_readers.emplace_back(slot.get(), found->second);
            else
                m_coarse[position] = true;
        }
        m_dependentsStart.push_back(static_cast<std::uint32_t>(m_dependents.size()));
    }
    std::sort(m_readers.begin(), m_readers.end());
}

// Only a node's own connections are known to read what it changed; a change of something other than
// an output slot (a setting, a default) or a slot nothing is known to read through makes all of them due.
void Simulator::markDependents(std::size_t position)
{
    bool all = m_coarse[position];
    for (const IOutputSlot* slot : m_changed)
    {
        if (all)
            break;
        if (!slot)
        {
            all = true;
            break;
        }
        auto reader = std::lower_bound(m_readers.begin(), m_readers.end(), std::make_pair(slot, std::uint32_t(0)));
        if (reader == m_readers.end() || reader->first != slot)
        {
            all = true;
            break;
        }
        for (; reader != m_readers.end() && reader->first == slot; ++reader)
            markDue(reader->second);
    }
    if (all)
    {
        for (std::uint32_t at = m_dependentsStart[position]; at < m_dependentsStart[position + 1]; ++at)
            markDue(m_dependents[at]);
    }
    m_changed.clear();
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
