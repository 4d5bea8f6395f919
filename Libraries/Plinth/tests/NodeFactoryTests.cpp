/*
 * Checks how a type id becomes a node. GenericNodeFactory builds its table from the process-wide
 * NodeFactoryRegistry when it is constructed and answers an id it does not know with an
 * UndefinedNode, while NodeFactory makes undefined nodes whatever id it is given.
 * INodeFactory::create sits on top of any factory and turns a null or wrongly typed result into a
 * logged exception. Entries added to the registry stay there for later tests in the process, so
 * the ids used here have to be unique to their test.
 */
#include "TestSupport.h"

#include <Plinth/NodeFactoryRegistry.h>
#include <Plinth/UndefinedNode.h>
#include <Plinth/impl/GenericNodeFactory.h>
#include <Plinth/impl/NodeFactory.h>

#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Completed means that the node has a hierarchy pointing back to it and a content reference
// provider; an UndefinedNode constructed directly has neither. A failing ASSERT leaves only this
// helper, and the calling test goes on.
void expectCompletedUndefined(const std::shared_ptr<INode>& node)
{
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type(), QStringLiteral("UNDEFINED"));
    ASSERT_NE(node->hierarchy(), nullptr);
    EXPECT_EQ(node->hierarchy()->owner(), node);
    EXPECT_NE(node->contentRefProvider(), nullptr);
}

// Serves one type id with nodes that remember which factory made them.
class TaggedFactory : public AbstractNodeFactory
{
public:
    TaggedFactory(const std::shared_ptr<IObjectRegistry>& registry, int tag) : AbstractNodeFactory(registry), m_tag(tag) {}

    std::shared_ptr<INode> createNode(QString type) const override
    {
        auto node = std::make_shared<TestNode>(type);
        // Both factories of the duplicate test make nodes with the same type id, so x is what
        // tells them apart.
        node->x = m_tag;
        // Runs after make_shared because the components are set up through the shared pointer that
        // owns the node.
        initDefaultComponents(node);
        return node;
    }

private:
    int m_tag;
};

} // namespace

TEST(GenericNodeFactory, UnknownTypeGivesACompletedUndefinedNodeThatRemembersTheType)
{
    auto registry = std::make_shared<ObjectRegistry>();
    GenericNodeFactory factory(registry);
    // The node's own type is "UNDEFINED"; the id that was asked for survives only in
    // unknownTypeId().
    const auto node = factory.createNode(QStringLiteral("NO_SUCH_TYPE_ID"));
    expectCompletedUndefined(node);
    EXPECT_EQ(std::dynamic_pointer_cast<UndefinedNode>(node)->unknownTypeId(), QStringLiteral("NO_SUCH_TYPE_ID"));
    expectCompletedUndefined(factory.createDefaultNode());
    // No id was asked for here, so there is none to remember.
    EXPECT_TRUE(std::dynamic_pointer_cast<UndefinedNode>(factory.createDefaultNode())->unknownTypeId().isEmpty());
    EXPECT_EQ(factory.objectID(), "");
}

TEST(GenericNodeFactory, LastRegistrationWinsAndEveryCreatorRunsOnce)
{
    auto registry = std::make_shared<ObjectRegistry>();
    // The registry outlives this test: its creators keep their state themselves.
    auto firstCalls = std::make_shared<int>(0);
    auto secondCalls = std::make_shared<int>(0);
    // A weak pointer, because the entry that captures it stays in the global list and a shared one
    // would keep this test's registry alive with it.
    auto passed = std::make_shared<std::weak_ptr<IObjectRegistry>>();
    auto& entries = NodeFactoryRegistry::instance();
    entries.emplace_back(QStringLiteral("DUPLICATE_TEST_NODE"), [firstCalls](std::shared_ptr<IObjectRegistry> r) {
        ++*firstCalls;
        return std::make_shared<TaggedFactory>(r, 1);
    });
    // Adds a second entry beside the first instead of replacing it, so the choice between the two
    // is left to the generic factory.
    entries.emplace_back(QStringLiteral("DUPLICATE_TEST_NODE"), [secondCalls, passed](std::shared_ptr<IObjectRegistry> r) {
        ++*secondCalls;
        *passed = r;
        return std::make_shared<TaggedFactory>(r, 2);
    });

    GenericNodeFactory factory(registry);
    // Creators run while the generic factory is constructed, before any node is asked for, and the
    // one that loses runs too. The counts are read before the second GenericNodeFactory below goes
    // through the same entries.
    EXPECT_EQ(*firstCalls, 1);
    EXPECT_EQ(*secondCalls, 1);
    EXPECT_EQ(passed->lock(), registry);

    const auto node = std::dynamic_pointer_cast<TestNode>(factory.createNode(QStringLiteral("DUPLICATE_TEST_NODE")));
    ASSERT_NE(node, nullptr);
    // 2 is the tag of the second entry; a 1 would mean that the first registration had won.
    EXPECT_EQ(node->x, 2);
    EXPECT_EQ(node->type(), QStringLiteral("DUPLICATE_TEST_NODE"));
    // Type ids are matched exactly.
    expectCompletedUndefined(factory.createNode(QStringLiteral("duplicate_test_node")));

    // Registered after construction: not seen by this factory, seen by the next.
    entries.emplace_back(QStringLiteral("LATE_TEST_NODE"),
                         [](std::shared_ptr<IObjectRegistry> r) { return std::make_shared<TaggedFactory>(r, 3); });
    expectCompletedUndefined(factory.createNode(QStringLiteral("LATE_TEST_NODE")));
    EXPECT_EQ(GenericNodeFactory(registry).createNode(QStringLiteral("LATE_TEST_NODE"))->type(),
              QStringLiteral("LATE_TEST_NODE"));
}

TEST(NodeFactory, AlwaysMakesAFreshUndefinedNode)
{
    NodeFactory factory;
    const auto first = factory.createNode(QStringLiteral("ANY"));
    // The static way needs no factory object and completes its node just the same.
    const auto second = NodeFactory::s_createNode();
    expectCompletedUndefined(first);
    expectCompletedUndefined(second);
    EXPECT_NE(first, second);
}

TEST(AbstractNodeFactory, RegistryIsHeldWeakly)
{
    auto registry = std::make_shared<ObjectRegistry>();
    TestNodeFactory factory(registry);
    EXPECT_EQ(factory.objectRegistry(), registry);
    // Drops the only owner. The factory's link then yields null instead of keeping the registry
    // alive.
    registry.reset();
    EXPECT_EQ(factory.objectRegistry(), nullptr);
}

namespace {

// Gives null for every type, which leads INodeFactory::create into its "could not be created"
// branch.
class EmptyFactory : public INodeFactory
{
public:
    std::shared_ptr<INode> createNode(QString) const override { return nullptr; }
};

} // namespace

TEST(INodeFactory, CreateChecksTheNodeAndItsClass)
{
    const auto factory = std::make_shared<TestNodeFactory>();
    // The factory returns an INode; create hands it back as the requested class, so no cast is
    // needed here.
    const auto node = INodeFactory::create<TestNode>(factory, QStringLiteral("ITEM"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type(), QStringLiteral("ITEM"));
    EXPECT_NE(node->contentRefCollector(), nullptr);

    struct Case
    {
        std::shared_ptr<INodeFactory> factory;
        std::string message;
    };
    // The second source returns a valid node of the wrong class, since NodeFactory makes an
    // UndefinedNode even for "ITEM". Its message is put together from typeid names because their
    // spelling depends on the compiler.
    const Case cases[] = {
        {std::make_shared<EmptyFactory>(), "Node of type 'ITEM' could not be created"},
        {std::make_shared<NodeFactory>(), std::string("A node was created but not of the requested type. Expected: '") +
                                              typeid(TestNode).name() + "' - Actual: '" + typeid(UndefinedNode).name() +
                                              "'"},
    };
    for (const auto& [source, message] : cases) {
        SCOPED_TRACE(message);
        // Created anew for each case, so the count of one warning below covers that case alone.
        LogCapture capture;
        try {
            INodeFactory::create<TestNode>(source, QStringLiteral("ITEM"));
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_EQ(e.what(), message);
            EXPECT_EQ(e.sourceFile(), "Libraries/Plinth/INodeFactory.h");
            EXPECT_EQ(e.functionName(), "create");
            ASSERT_EQ(capture.warnings().size(), 1u);
            // The position is taken from the exception, so moving the throw within the header does
            // not break this expectation.
            EXPECT_EQ(capture.warnings()[0], "Libraries/Plinth/INodeFactory.h(" + e.sourceLine() +
                                                 "): [create] Exception thrown! " + message);
        }
    }
}
