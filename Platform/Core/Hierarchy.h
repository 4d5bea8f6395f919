// Hierarchy, a node's tree structure: it owns the children, keeps the root and tells listeners of every change.
#pragma once

#include <Core/BaseException.h>
#include <Core/IHierarchyElement.h>
#include <Core/Signals/ListenerSteps.h>
#include <Core/Signals/SignalDelayer.h>

#include <nod/nod.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <utility>

namespace JXV {

// The tree structure of one node: it owns the node's children, keeps the root up to date
// down the whole subtree and tells listeners about every change.
//
// A change updates the child lists before any listener hears of it, and its later steps still run
// when a listener throws (the first failure then reaches the caller): the lists, the parents and
// the listeners never disagree. The signals are made when first asked for, so a node that nobody
// listens to carries none, and follows its parent without a connection.
template <class Node>
class Hierarchy : public IHierarchy<Node>
{
    using Base = IHierarchy<Node>;

public:
    using typename Base::ChildAddedSlot;
    using typename Base::ChildMovedSlot;
    using typename Base::ChildRemovedSlot;
    using typename Base::ChildReplacedSlot;
    using typename Base::DescendantsAddedSlot;
    using typename Base::NodeList;
    using typename Base::NodePtr;
    using typename Base::NodeSignal;

    // Told of every child added and removed ahead of the connected listeners, without a connection:
    // a node's own parts watch its hierarchy this way.
    class ChildWatcher
    {
    public:
        virtual void childAdded(const NodePtr& child) = 0;
        virtual void childRemoved(const NodePtr& child) = 0;

    protected:
        ~ChildWatcher() = default;
    };

    explicit Hierarchy(std::weak_ptr<Node> owner) : m_owner(owner), m_root(std::move(owner)) {}
    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;
    // Releases the children, whose parent pointers then expire; emits nothing.
    ~Hierarchy() override
    {
        unfollow();
        for (Hierarchy* follower = m_firstFollower; follower;) {
            Hierarchy* const next = follower->m_nextFollower;
            follower->m_followed = follower->m_previousFollower = follower->m_nextFollower = nullptr;
            follower = next;
        }
        for (Walk* walk = m_walks; walk; walk = walk->outer) {
            walk->next = nullptr;
            walk->ended = true;
        }
    }

    NodePtr owner() const override { return m_owner.lock(); }

    // Makes watcher the first to hear of added and removed children. False when a watcher or a
    // connected listener is there already: then it connects like any listener, which keeps the
    // order listeners are called in.
    bool watchChildren(ChildWatcher& watcher)
    {
        if (m_watcher || (m_listening && (m_listening->childAdded.slot_count() > 0 || m_listening->childRemoved.slot_count() > 0)))
            return false;
        m_watcher = &watcher;
        return true;
    }

    void unwatchChildren(const ChildWatcher& watcher)
    {
        if (m_watcher == &watcher)
            m_watcher = nullptr;
    }

    // Puts watcher in the place of the one watching, first in line as that one was; false when
    // from is not the one watching.
    bool passWatch(const ChildWatcher& from, ChildWatcher& watcher)
    {
        if (m_watcher != &from)
            return false;
        m_watcher = &watcher;
        return true;
    }

    void setParent(const NodePtr& parent) override
    {
        const NodePtr oldParent = m_parent.lock();
        if (oldParent == parent)
            return;
        m_parent = parent;

        // The root signal goes out last, once, with the final root.
        NodeSignal* const rootSignal = m_listening ? m_listening->rootChanged.get() : nullptr;
        const auto rootDelayer = rootSignal ? Signals::SignalDelayer::create(*rootSignal) : nullptr;
        unfollow();
        if (parent) {
            const auto parentHierarchy = parent->hierarchy();
            if (auto* const followed = dynamic_cast<Hierarchy*>(parentHierarchy.get())) {
                follow(*followed);
            } else {
                Listening& own = listening();
                own.rootConnection = parentHierarchy->rootChangedSignal().connect([this](const NodePtr& root) { setRoot(root); });
                own.ancestryConnection = parentHierarchy->ancestryChangedSignal().connect([this] { emitAncestryChanged(); });
            }
            setRoot(parentHierarchy->root());
        } else {
            if (m_listening) {
                m_listening->rootConnection.disconnect();
                m_listening->ancestryConnection.disconnect();
            }
            setRoot(owner());
        }
        Signals::ListenerSteps steps;
        if (NodeSignal* const parentSignal = m_listening ? m_listening->parentChanged.get() : nullptr)
            steps.run([&] { parentSignal->emit(oldParent, parent); });
        steps.run([&] { emitAncestryChanged(); });
        steps.finish();
    }

    void resetParent() override { setParent(nullptr); }
    NodePtr parent() const override { return m_parent.lock(); }
    const NodeSignal& parentChangedSignal() const override { return made(listening().parentChanged); }
    const Signals::Signal<>& ancestryChangedSignal() const override
    {
        auto& signal = listening().ancestryChanged;
        if (!signal) {
            made(signal);
            for (Hierarchy* follower = m_firstFollower; follower; follower = follower->m_nextFollower)
                follower->listening().ancestryConnection = signal->connect([follower] { follower->emitAncestryChanged(); });
        }
        return *signal;
    }
    NodePtr root() const override { return m_root.lock(); }
    const NodeSignal& rootChangedSignal() const override
    {
        auto& signal = listening().rootChanged;
        if (!signal) {
            made(signal);
            for (Hierarchy* follower = m_firstFollower; follower; follower = follower->m_nextFollower)
                follower->listening().rootConnection =
                    signal->connect([follower](const NodePtr& root) { follower->setRoot(root); });
        }
        return *signal;
    }

    bool hasChild(const NodePtr& node, bool recursive = false) const override
    {
        if (std::find(m_children.begin(), m_children.end(), node) != m_children.end())
            return true;
        return recursive && std::any_of(m_children.begin(), m_children.end(), [&node](const NodePtr& child) {
                   return child->hierarchy()->hasChild(node, true);
               });
    }

    NodePtr child(std::size_t index) const override
    {
        if (index >= m_children.size())
            JXV_THROW(BaseException, "Trying to access child by index that is out-of-range");
        return m_children[index];
    }

    std::int32_t childIndex(const NodePtr& node) const override
    {
        const auto it = std::find(m_children.begin(), m_children.end(), node);
        return it == m_children.end() ? -1 : static_cast<std::int32_t>(it - m_children.begin());
    }

    std::size_t childCount() const override { return m_children.size(); }

    void collectDescendants(NodeList& list) const override
    {
        for (const auto& child : m_children) {
            list.push_back(child);
            child->hierarchy()->collectDescendants(list);
        }
    }

    void reorderChildren(const NodeList& order) override
    {
        NodeList rest;
        rest.swap(m_children);
        m_children.reserve(rest.size());
        for (const auto& node : order) {
            // Taking the node out of the rest also skips repeated entries.
            const auto it = std::find(rest.begin(), rest.end(), node);
            if (it == rest.end())
                continue;
            m_children.push_back(std::move(*it));
            rest.erase(it);
        }
        std::move(rest.begin(), rest.end(), std::back_inserter(m_children));
    }

    void appendChild(const NodePtr& node) override { insertChild(node, childCount()); }

    void insertChild(const NodePtr& node, std::size_t index) override
    {
        Signals::ListenerSteps steps;
        if (internalAddChild(node, index, steps)) {
            steps.run([&] { emitChildAdded(node, index, false); });
            steps.run([&] {
                NodeList added{node};
                node->hierarchy()->collectDescendants(added);
                notifyDescendantsAdded(added);
            });
        }
        steps.finish();
    }

    void moveChild(const NodePtr& node, std::size_t index) override
    {
        if (!node)
            JXV_THROW(BaseException, "Trying to move non-existant child node");
        const std::int32_t current = childIndex(node);
        if (current < 0)
            JXV_THROW(BaseException, "Trying to move an node that is no child-node");
        const auto from = static_cast<std::size_t>(current);
        if (from == index)
            return;
        // Its place in the list without it; an index past the end appends.
        const std::size_t to = std::min(index, m_children.size() - 1);
        const auto begin = m_children.begin();
        if (from < to)
            std::rotate(begin + from, begin + from + 1, begin + to + 1);
        else
            std::rotate(begin + to, begin + from, begin + from + 1);
        if (m_listening)
            m_listening->childMoved(node, index);
    }

    void removeChild(const NodePtr& node) override
    {
        Signals::ListenerSteps steps;
        if (internalRemoveChild(node, steps))
            steps.run([&] { emitChildRemoved(node, false); });
        steps.finish();
    }

    void removeChildAt(std::size_t index) override
    {
        if (index < childCount())
            removeChild(child(index));
    }

    void removeAllChildren() override
    {
        NodeList removed;
        removed.swap(m_children);
        Signals::ListenerSteps steps;
        for (const auto& child : removed)
            steps.run([&] { child->hierarchy()->resetParent(); });
        for (const auto& child : removed)
            steps.run([&] { emitChildRemoved(child, false); });
        steps.finish();
    }

    void replaceChild(const NodePtr& oldNode, const NodePtr& newNode) override
    {
        const std::int32_t index = childIndex(oldNode);
        if (index < 0)
            JXV_THROW(BaseException, "Trying to replace non-existant child");
        if (!newNode)
            JXV_THROW(BaseException, "Trying to replace a child with a non-existant node");
        if (isOwnerOrAncestor(newNode))
            JXV_THROW(BaseException, "Trying to add a node to its own subtree");

        // Both nodes report their own changes only after this hierarchy's signals.
        const auto oldHierarchy = oldNode->hierarchy();
        const auto newHierarchy = newNode->hierarchy();
        auto oldParentDelayer = Signals::SignalDelayer::create(oldHierarchy->parentChangedSignal());
        auto oldAncestryDelayer = Signals::SignalDelayer::create(oldHierarchy->ancestryChangedSignal());
        auto oldRootDelayer = Signals::SignalDelayer::create(oldHierarchy->rootChangedSignal());
        auto newParentDelayer = Signals::SignalDelayer::create(newHierarchy->parentChangedSignal());
        auto newAncestryDelayer = Signals::SignalDelayer::create(newHierarchy->ancestryChangedSignal());
        auto newRootDelayer = Signals::SignalDelayer::create(newHierarchy->rootChangedSignal());

        Signals::ListenerSteps steps;
        const bool removed = internalRemoveChild(oldNode, steps);
        const bool added = internalAddChild(newNode, static_cast<std::size_t>(index), steps);

        if (m_listening)
            steps.run([&] { m_listening->childReplaced(oldNode, newNode); });
        if (removed)
            steps.run([&] { emitChildRemoved(oldNode, true); });
        if (added)
            steps.run([&] { emitChildAdded(newNode, static_cast<std::size_t>(index), true); });

        // Releasing a delayer never throws: a failing listener of a held signal is logged.
        newRootDelayer.reset();
        newAncestryDelayer.reset();
        newParentDelayer.reset();
        oldRootDelayer.reset();
        oldAncestryDelayer.reset();
        oldParentDelayer.reset();
        steps.finish();
    }

    nod::connection connectChildAdded(const ChildAddedSlot& slot) const override { return listening().childAdded.connect(slot); }
    nod::connection connectChildMoved(const ChildMovedSlot& slot) const override { return listening().childMoved.connect(slot); }
    nod::connection connectChildRemoved(const ChildRemovedSlot& slot) const override { return listening().childRemoved.connect(slot); }
    nod::connection connectChildReplaced(const ChildReplacedSlot& slot) const override
    {
        return listening().childReplaced.connect(slot);
    }

    void notifyDescendantsAdded(const NodeList& descendants) override
    {
        if (m_listening)
            m_listening->descendantsAdded(descendants);
        if (const auto parentNode = parent())
            parentNode->hierarchy()->notifyDescendantsAdded(descendants);
    }

    nod::connection connectDescendantsAdded(const DescendantsAddedSlot& slot) const override
    {
        return listening().descendantsAdded.connect(slot);
    }

protected:
    void setRoot(const NodePtr& root)
    {
        const NodePtr oldRoot = m_root.lock();
        if (oldRoot == root)
            return;
        m_root = root;
        if (NodeSignal* const rootSignal = m_listening ? m_listening->rootChanged.get() : nullptr)
            rootSignal->emit(oldRoot, root);
        else
            forEachFollower([&root](Hierarchy& follower) { follower.setRoot(root); });
    }

    // Adds node before index (appends past the end) and takes it from its previous parent.
    // False when node already was a child: then it is only moved to index. The listeners are told
    // through steps.
    bool internalAddChild(const NodePtr& node, std::size_t index, Signals::ListenerSteps& steps)
    {
        if (!node)
            JXV_THROW(BaseException, "Trying to add non-existant child node");
        const auto nodeHierarchy = node->hierarchy();
        const NodePtr oldParent = nodeHierarchy->parent();
        const NodePtr self = owner();
        if (self && self == oldParent) {
            const std::int32_t current = childIndex(node);
            if (current < 0 || static_cast<std::size_t>(current) != index)
                steps.run([&] { moveChild(node, index); });
            return false;
        }
        if (isOwnerOrAncestor(node))
            JXV_THROW(BaseException, "Trying to add a node to its own subtree");

        // Both lists change before any listener hears of the move.
        const auto oldHierarchy = oldParent ? oldParent->hierarchy() : nullptr;
        auto* const oldList = dynamic_cast<Hierarchy*>(oldHierarchy.get());
        m_children.insert(index < m_children.size() ? m_children.begin() + index : m_children.end(), node);
        const bool dropped = oldList && oldList->dropChild(node);

        steps.run([&] { nodeHierarchy->setParent(self); });
        if (dropped)
            steps.run([&] { oldList->emitChildRemoved(node, false); });
        else if (oldHierarchy && !oldList)
            // Another kind of hierarchy: the node's parent already points here, so it only drops
            // the node from its list.
            steps.run([&] { oldHierarchy->removeChild(node); });
        return true;
    }

    // Drops node from the children; it becomes the root of its own tree.
    bool internalRemoveChild(const NodePtr& node, Signals::ListenerSteps& steps)
    {
        if (!dropChild(node))
            return false;
        const auto nodeHierarchy = node->hierarchy();
        if (nodeHierarchy->parent() == owner())
            steps.run([&] { nodeHierarchy->resetParent(); });
        return true;
    }

private:
    // Takes node out of the children without telling anyone; false when it is no child.
    bool dropChild(const NodePtr& node)
    {
        const std::int32_t index = childIndex(node);
        if (index < 0)
            return false;
        m_children.erase(m_children.begin() + index);
        return true;
    }

    // The watcher comes first, as the listener connected before all others; when it throws, the
    // later listeners are not called, as with a throwing slot.
    void emitChildAdded(const NodePtr& node, std::size_t index, bool replace)
    {
        if (m_watcher)
            m_watcher->childAdded(node);
        if (m_listening)
            m_listening->childAdded(node, index, replace);
    }

    void emitChildRemoved(const NodePtr& node, bool replace)
    {
        if (m_watcher)
            m_watcher->childRemoved(node);
        if (m_listening)
            m_listening->childRemoved(node, replace);
    }

    void emitAncestryChanged()
    {
        if (Signals::Signal<>* const ancestrySignal = m_listening ? m_listening->ancestryChanged.get() : nullptr)
            ancestrySignal->emit();
        else
            forEachFollower([](Hierarchy& follower) { follower.emitAncestryChanged(); });
    }

    // A hierarchy follows its parent's root and ancestry. While the parent has not made the signal
    // for one of them (nobody asked for it, so nobody listens, blocks or delays it), the parent
    // passes that change on to its followers itself, in the order they came; once it makes the
    // signal, each follower connects to it, in that order, as each would have when it came.
    void follow(Hierarchy& followed)
    {
        m_followed = &followed;
        m_previousFollower = followed.m_lastFollower;
        (m_previousFollower ? m_previousFollower->m_nextFollower : followed.m_firstFollower) = this;
        followed.m_lastFollower = this;
        Listening* const theirs = followed.m_listening.get();
        if (theirs && theirs->rootChanged)
            listening().rootConnection = theirs->rootChanged->connect([this](const NodePtr& root) { setRoot(root); });
        else if (m_listening)
            m_listening->rootConnection.disconnect();
        if (theirs && theirs->ancestryChanged)
            listening().ancestryConnection = theirs->ancestryChanged->connect([this] { emitAncestryChanged(); });
        else if (m_listening)
            m_listening->ancestryConnection.disconnect();
    }

    void unfollow()
    {
        Hierarchy* const followed = std::exchange(m_followed, nullptr);
        if (!followed)
            return;
        // A running walk skips a follower that leaves before its turn, as a running emission skips
        // a slot disconnected before its turn.
        for (Walk* walk = followed->m_walks; walk; walk = walk->outer) {
            if (walk->next != this)
                continue;
            walk->next = walk->last == this ? nullptr : m_nextFollower;
        }
        for (Walk* walk = followed->m_walks; walk; walk = walk->outer)
            if (walk->last == this)
                walk->last = m_previousFollower;
        (m_previousFollower ? m_previousFollower->m_nextFollower : followed->m_firstFollower) = m_nextFollower;
        (m_nextFollower ? m_nextFollower->m_previousFollower : followed->m_lastFollower) = m_previousFollower;
        m_previousFollower = m_nextFollower = nullptr;
    }

    // Calls step with every follower there at the start and still there at its turn, in order.
    template <class Step>
    void forEachFollower(Step&& step)
    {
        if (!m_firstFollower)
            return;
        Walk walk(*this);
        while (walk.next) {
            Hierarchy* const current = walk.next;
            walk.next = current == walk.last ? nullptr : current->m_nextFollower;
            step(*current);
        }
    }

    // The signal in field, made at the first call and named after the owner's class.
    template <class SignalType>
    SignalType& made(std::shared_ptr<SignalType>& field) const
    {
        if (!field) {
            field = std::make_shared<SignalType>();
            if (const NodePtr node = owner())
                field->setOwnerType(typeid(*node));
        }
        return *field;
    }

    // Adding such a node would make the tree a cycle.
    bool isOwnerOrAncestor(const NodePtr& node) const
    {
        if (node == owner())
            return true;
        for (NodePtr ancestor = parent(); ancestor; ancestor = ancestor->hierarchy()->parent())
            if (ancestor == node)
                return true;
        return false;
    }

    // One running pass over the followers: the next to call and the last one to call. Passes nest.
    struct Walk
    {
// The pass takes itself off the list when it ends, unless the hierarchy is gone: the compiler
// cannot see that and warns of a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit Walk(Hierarchy& walked)
            : self(walked), next(walked.m_firstFollower), last(walked.m_lastFollower), outer(walked.m_walks)
        {
            walked.m_walks = this;
        }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        // A step may have destroyed the hierarchy, which ended the pass.
        ~Walk()
        {
            if (!ended)
                self.m_walks = outer;
        }

        Hierarchy& self;
        Hierarchy* next;
        Hierarchy* last;
        Walk* outer;
        bool ended = false;
    };

    template <class Signature>
    using NodSignal = nod::signal_type<nod::multithread_policy, Signature>;

    // The signals and the connections of a hierarchy that is listened to or listens itself.
    struct Listening
    {
        std::shared_ptr<NodeSignal> parentChanged;
        std::shared_ptr<Signals::Signal<>> ancestryChanged;
        std::shared_ptr<NodeSignal> rootChanged;
        // To the parent's signals, once they are made.
        nod::scoped_connection rootConnection;
        nod::scoped_connection ancestryConnection;
        NodSignal<void(const NodePtr&, std::size_t, bool)> childAdded;
        NodSignal<void(const NodePtr&, std::size_t)> childMoved;
        NodSignal<void(const NodePtr&, bool)> childRemoved;
        NodSignal<void(const NodePtr&, const NodePtr&)> childReplaced;
        NodSignal<void(const NodeList&)> descendantsAdded;
    };

    Listening& listening() const
    {
        if (!m_listening)
            m_listening = std::make_unique<Listening>();
        return *m_listening;
    }

    std::weak_ptr<Node> m_owner;
    std::weak_ptr<Node> m_parent;
    std::weak_ptr<Node> m_root;
    NodeList m_children;
    ChildWatcher* m_watcher = nullptr;
    // The hierarchy this one follows, its own followers and its neighbours among its parent's.
    Hierarchy* m_followed = nullptr;
    Hierarchy* m_firstFollower = nullptr;
    Hierarchy* m_lastFollower = nullptr;
    Hierarchy* m_previousFollower = nullptr;
    Hierarchy* m_nextFollower = nullptr;
    Walk* m_walks = nullptr;
    // Made when first needed: most nodes are never listened to. Like the whole hierarchy, used from
    // one thread.
    mutable std::unique_ptr<Listening> m_listening;
};

} // namespace JXV
