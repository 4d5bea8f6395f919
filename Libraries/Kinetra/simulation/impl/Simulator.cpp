#include <Kinetra/simulation/Simulator.h>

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
#include <cstddef>
#include <functional>
#include <optional>
#include <typeinfo>
#include <queue>
#include <unordered_map>
#include <utility>

namespace JXV::Kinetra {

namespace {

// Casts nodes to the runtime's node class through a table of their dynamic types: the cast itself
// searches the class tree each time, and a large graph holds many nodes of few kinds. Within one
// complete type the base lies at one offset.
class AbstractNodeCasts
{
public:
    const AbstractNode* operator()(const INode* node)
    {
        if (!node)
            return nullptr;
        const char* whole = static_cast<const char*>(dynamic_cast<const void*>(node));
        const std::type_info* type = &typeid(*node);
        for (const auto& [known, offset] : m_offsets)
        {
            if (known == type)
                return offset ? reinterpret_cast<const AbstractNode*>(whole + *offset) : nullptr;
        }
        const auto* cast = dynamic_cast<const AbstractNode*>(node);
        m_offsets.emplace_back(type, cast ? std::optional<std::ptrdiff_t>(reinterpret_cast<const char*>(cast) - whole)
                                          : std::nullopt);
        return cast;
    }

private:
    std::vector<std::pair<const std::type_info*, std::optional<std::ptrdiff_t>>> m_offsets;
};

} // namespace

void Simulator::initScene(const std::shared_ptr<IDocument>& document, const std::shared_ptr<BehaviorGraph>& graph)
{
    m_document = document;
    if (!graph)
        KINETRA_THROW("Unable to determine process order");
    // The next step finds the dependents afresh, whatever the order held before.
    m_scheduleGeneration = 0;
    determineProcessOrder(*graph);
    m_orderGeneration = SourcesGeneration::current();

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

namespace {

// A node waiting for its order: how many of its inputs, breakers aside, are still unordered.
struct Pending
{
    std::shared_ptr<INode> node;
    std::size_t count = 0;
    bool pending = true;
};

// Each node once, in the order given; positions maps a node to its place in the list.
std::vector<Pending> pendingNodes(const std::vector<std::shared_ptr<INode>>& atomicNodes,
                                  std::unordered_map<const INode*, std::size_t>& positions)
{
    std::vector<Pending> pending;
    pending.reserve(atomicNodes.size());
    for (const auto& node : atomicNodes)
    {
        if (!node || !positions.emplace(node.get(), pending.size()).second)
            continue;
        pending.push_back({node, node->incomingNonBreakerConnectionsCount(), true});
    }
    return pending;
}

// Nodes still waiting once nothing is ready lie on a cycle.
void refuseCycles(const std::vector<Pending>& pending)
{
    std::vector<std::shared_ptr<INode>> remaining;
    for (const auto& entry : pending)
    {
        if (entry.pending)
            remaining.push_back(entry.node);
    }
    if (!remaining.empty())
        KINETRA_THROW_BUILT(CyclicGraphException(remaining));
}

} // namespace

// Passes over the pending nodes in allAtomicNodes order, each taking the independent nodes it meets;
// a node freed by one later in the order waits for the next pass. Kept as a queue keyed by (pass,
// position), which visits the same nodes in the same order without rescanning.
void Simulator::determineProcessOrder(BehaviorGraph& graph)
{
    const std::vector<std::shared_ptr<INode>> atomicNodes = graph.allAtomicNodes();
    std::unordered_map<const INode*, std::size_t> positions;
    std::vector<Pending> pending = pendingNodes(atomicNodes, positions);

    using Visit = std::pair<std::size_t, std::size_t>; // pass, position
    std::priority_queue<Visit, std::vector<Visit>, std::greater<>> ready;
    // Each breaker as (source position in the order, target's place in pending), the target's
    // position being known only once it is ordered.
    std::vector<std::pair<std::uint32_t, std::size_t>> breakers;
    std::vector<std::uint32_t> orderedAt(pending.size(), 0);
    AbstractNodeCasts cast;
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
        bool breaker = false;
        const auto at = static_cast<std::uint32_t>(m_processOrder.size());
        for (const auto& connection : entry.node->outgoingConnections())
        {
            if (connection && connection->ignoreDuringNodeSequenceCalculation())
            {
                breaker = true;
                const auto found = positions.find(connection->innermostTargetNode().get());
                if (found != positions.end())
                    breakers.emplace_back(at, found->second);
            }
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
        m_feedsThroughBreaker.push_back(breaker);
        // A node listed twice keeps its first position.
        m_positions.emplace(entry.node.get(), at);
        m_scheduledNodes.push_back(entry.node.get());
        m_abstractNodes.push_back(cast(entry.node.get()));
        orderedAt[position] = at;
        entry.pending = false;
    }
    for (const auto& [source, target] : breakers)
    {
        if (!pending[target].pending)
            m_breakerTargets.emplace_back(source, orderedAt[target]);
    }

    refuseCycles(pending);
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

    const bool allDue = prepareSchedule();
    m_settled = false;
    {
        struct LogScope
        {
            explicit LogScope(ValueChanges::Log& log) { ValueChanges::setLog(&log); }
            ~LogScope() { ValueChanges::setLog(nullptr); }
        } logScope(m_changed);
        m_changed.clear();
        // A node made due by one later in the order (through a breaker) waits for the next step: the
        // words and the bits passed stay passed.
        for (std::size_t group = 0; group < m_pendingWords.size(); ++group)
        {
            std::uint64_t passedWords = 0;
            while (const std::uint64_t words = m_pendingWords[group] & ~passedWords)
            {
                const std::uint64_t wordBit = words & (~words + 1);
                passedWords |= wordBit | (wordBit - 1);
                const std::size_t word = group * 64 + static_cast<std::size_t>(std::countr_zero(wordBit));
                std::uint64_t passed = 0;
                while (const std::uint64_t pending = (m_always[word] | m_due[word]) & ~passed)
                {
                    const std::uint64_t bit = pending & (~pending + 1);
                    passed |= bit | (bit - 1);
                    m_due[word] &= ~bit;
                    const std::size_t position = word * 64 + static_cast<std::size_t>(std::countr_zero(bit));
                    m_scheduledNodes[position]->process();
                    // With every node due, only a breaker or another node's slot can reach a node passed.
                    if (m_changed.empty())
                        continue;
                    if (allDue && changedOwnSlotsOnly(position))
                        markBreakerTargets(position);
                    else
                        markDependents(position);
                }
                if (!(m_always[word] | m_due[word]))
                    m_pendingWords[group] &= ~wordBit;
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
bool Simulator::prepareSchedule()
{
    const std::uint64_t generation = SourcesGeneration::current();
    if (generation != m_scheduleGeneration)
    {
        findDependents();
        m_scheduleGeneration = generation;
        m_settled = false;
    }
    if (m_settled && ValueChanges::current() == m_settledChanges)
        return false;
    std::fill(m_always.begin(), m_always.end(), 0);
    for (std::size_t position = 0; position < m_scheduledNodes.size(); ++position)
    {
        const AbstractNode* node = m_abstractNodes[position];
        if (!node || !node->repeatsItsResult())
            m_always[position / 64] |= std::uint64_t(1) << (position % 64);
    }
    markAllDue();
    // The breakers are known from the ordering while no connection changed since.
    return generation == m_orderGeneration && m_feedsThroughBreaker.size() == m_scheduledNodes.size();
}

// The nodes' places in the order and their casts stay as ordering made them; what they feed is
// asked afresh, as connections may have changed.
void Simulator::findDependents()
{
    const std::size_t words = (m_scheduledNodes.size() + 63) / 64;
    m_always.assign(words, 0);
    m_due.assign(words, 0);
    m_pendingWords.assign((words + 63) / 64, 0);
    m_dependentsAt.assign(m_scheduledNodes.size(), 0);
    m_dependentsPool.clear();
}

Simulator::Dependents& Simulator::entryOf(std::size_t position)
{
    std::uint32_t& at = m_dependentsAt[position];
    if (at == 0)
    {
        m_dependentsPool.emplace_back();
        at = static_cast<std::uint32_t>(m_dependentsPool.size());
    }
    return m_dependentsPool[at - 1];
}

// Breakers count too: a node they feed runs earlier in the order, so it is due in the next step.
Simulator::Dependents& Simulator::dependentsOf(std::size_t position)
{
    Dependents& dependents = entryOf(position);
    if (dependents.found)
        return dependents;
    dependents.found = true;
    const AbstractNode* node = m_abstractNodes[position];
    const auto outgoing = node ? std::vector<std::shared_ptr<Connection>>() : m_scheduledNodes[position]->outgoingConnections();
    for (const auto& connection : node ? node->outgoingConnectionList() : outgoing)
    {
        if (!connection)
            continue;
        const std::shared_ptr<INode> target = connection->innermostTargetNode();
        const auto found = m_positions.find(target.get());
        if (!target || found == m_positions.end())
            continue;
        dependents.all.push_back(found->second);
        // The slot the chain starts from at its innermost node, looked up without making one. That
        // node is nearly always the one whose outgoing connection this is.
        const std::shared_ptr<INode> sourceNode = connection->innermostSourceNode();
        const AbstractNode* source = sourceNode.get() == m_scheduledNodes[position]
                                         ? node
                                         : dynamic_cast<const AbstractNode*>(sourceNode.get());
        const auto& paths = connection->sourcePaths();
        const IOutputSlot* slot = nullptr;
        if (source && !paths.empty() && !paths.back().empty())
            slot = source->findOutputSlot(paths.back().front());
        if (slot)
            dependents.readers.emplace_back(slot, found->second);
        else
            dependents.coarse = true;
    }
    std::sort(dependents.readers.begin(), dependents.readers.end());
    return dependents;
}

// Slots are never taken from a node, so an unchanged count is an unchanged set.
bool Simulator::ownsSlot(std::size_t position, const IOutputSlot* slot)
{
    const AbstractNode* node = m_abstractNodes[position];
    if (!node)
        return false;
    // Most nodes have a few outputs: their map is read as it is, without a sorted copy.
    if (node->outputSlotMap().size() <= 4)
    {
        return std::any_of(node->outputSlotMap().begin(), node->outputSlotMap().end(),
                           [slot](const auto& entry) { return entry.second.get() == slot; });
    }
    std::vector<const IOutputSlot*>& own = entryOf(position).ownSlots;
    if (own.size() != node->outputSlotMap().size())
    {
        own.clear();
        for (const auto& [name, nodeSlot] : node->outputSlotMap())
            own.push_back(nodeSlot.get());
        std::sort(own.begin(), own.end());
    }
    return std::binary_search(own.begin(), own.end(), slot);
}

bool Simulator::changedOwnSlotsOnly(std::size_t position)
{
    return std::all_of(m_changed.begin(), m_changed.end(),
                       [&](const IOutputSlot* slot) { return !slot || ownsSlot(position, slot); });
}

void Simulator::markAllDue()
{
    std::fill(m_due.begin(), m_due.end(), ~std::uint64_t(0));
    if (const std::size_t used = m_scheduledNodes.size() % 64)
        m_due.back() = (std::uint64_t(1) << used) - 1;
    std::fill(m_pendingWords.begin(), m_pendingWords.end(), ~std::uint64_t(0));
    if (const std::size_t used = m_due.size() % 64)
        m_pendingWords.back() = (std::uint64_t(1) << used) - 1;
}

// With every node due, a node that changed only its own slots can reach a node already passed only
// through a breaker: those it feeds are due in the next step, whatever slot they read.
void Simulator::markBreakerTargets(std::size_t position)
{
    m_changed.clear();
    if (!m_feedsThroughBreaker[position])
        return;
    const auto source = static_cast<std::uint32_t>(position);
    auto target = std::lower_bound(m_breakerTargets.begin(), m_breakerTargets.end(), std::make_pair(source, std::uint32_t(0)));
    for (; target != m_breakerTargets.end() && target->first == source; ++target)
        markDue(target->second);
}

// A change of something other than an output slot (a setting, a default) or a slot nothing is known to
// read through makes all the node feeds due; a change of another node's slot, every node.
void Simulator::markDependents(std::size_t position)
{
    const Dependents& dependents = dependentsOf(position);
    bool all = dependents.coarse;
    for (const IOutputSlot* slot : m_changed)
    {
        if (all)
            break;
        if (!slot)
        {
            all = true;
            break;
        }
        auto reader = std::lower_bound(dependents.readers.begin(), dependents.readers.end(),
                                       std::make_pair(slot, std::uint32_t(0)));
        if (reader != dependents.readers.end() && reader->first == slot)
        {
            for (; reader != dependents.readers.end() && reader->first == slot; ++reader)
                markDue(reader->second);
        }
        else if (!ownsSlot(position, slot))
            markAllDue();
    }
    if (all)
    {
        for (const std::uint32_t target : dependents.all)
            markDue(target);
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
