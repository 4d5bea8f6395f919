/*
 * Checks how NodeCheckerFactory turns JSON descriptions into node checkers. A table runs each
 * description against the same three nodes, a page, a document and an undefined node, and compares
 * the answers. A second test covers descriptions the factory does not know itself, which it hands
 * to a special factory for as long as that one exists.
 */
#include "TestSupport.h"

#include <Plinth/UndefinedNode.h>
#include <Plinth/impl/NodeCheckerFactory.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Text that does not parse gives an empty object. A typing error in the table therefore shows up
// as a missing checker, not as a wrong answer.
QJsonObject description(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Answers every description it is handed with a checker that accepts everything.
class SpecialFactory : public INodeCheckerFactory, public AbstractRegisteredObject
{
public:
    class Always : public INodeChecker
    {
    public:
        bool check(const std::shared_ptr<INode>&) const override { return true; }
    };

    std::shared_ptr<INodeChecker> create(const QJsonObject& d) const override
    {
        // Kept so that the test can compare what arrived with what was sent. The list is mutable
        // because create is const.
        seen.push_back(d);
        return std::make_shared<Always>();
    }

    mutable std::vector<QJsonObject> seen;
};

struct Nodes
{
    std::shared_ptr<INode> page;
    std::shared_ptr<INode> document;
    std::shared_ptr<INode> undefined;
};

// Only the page gets an x of 2 and margins. The document keeps x at 0 and has no margins, which
// lets one description tell the two apart.
Nodes makeNodes()
{
    auto page = makeNode(QStringLiteral("DOCUMENTPAGE"));
    page->x = 2;
    page->margins = std::make_shared<Margins>();
    page->margins->left = 7;
    auto document = makeNode(QStringLiteral("DOCUMENT"));
    return {page, document, std::make_shared<UndefinedNode>()};
}

} // namespace

TEST(NodeCheckerFactory, DescriptionsAnswerTheirTable)
{
    struct Case
    {
        const char* json;
        bool page;
        bool document;
        bool undefined;
    };
    // An AND without operands accepts everything and an OR without operands nothing. Empty lists
    // set no limit, but a property checker still needs the property to exist: with the blacklist
    // [2, "a"] the document passes with x = 0, the page fails with 2, and the undefined node fails
    // because it has no x. In the nested AND the page passes the type test but fails x = 0, so
    // only the document is accepted.
    const Case cases[] = {
        {R"({"Type": "NodeCheckerAND"})", true, true, true},
        {R"({"Type": "NodeCheckerOR"})", false, false, false},
        {R"({"Type": "NodeTypeChecker", "WhiteList": ["DOCUMENTPAGE"]})", true, false, false},
        {R"({"Type": "NodeTypeChecker", "BlackList": ["DOCUMENTPAGE"]})", false, true, true},
        {R"({"Type": "NodeTypeChecker"})", true, true, true},
        {R"({"Type": "NodeTypeChecker", "WhiteList": ["documentpage"]})", false, false, false},
        {R"({"Type": "NodePropertyChecker", "Property": "x"})", true, true, false},
        // The JSON number 2 is a double; the node's value is the integer 2.
        {R"({"Type": "NodePropertyChecker", "Property": "x", "WhiteList": [2]})", true, false, false},
        {R"({"Type": "NodePropertyChecker", "Property": "x", "BlackList": [2, "a"]})", false, true, false},
        {R"({"Type": "NodePropertyChecker", "Property": "name", "WhiteList": [""]})", true, true, false},
        {R"({"Type": "NodePropertyChecker", "ComponentAddress": ["margins"], "Property": "left", "WhiteList": [7]})",
         true, false, false},
        {R"({"Type": "NodePropertyChecker", "Property": "missing"})", false, false, false},
        {R"({"Type": "NodeComponentChecker"})", true, true, true},
        {R"({"Type": "NodeComponentChecker", "ComponentAddress": ["margins"]})", true, false, false},
        {R"({"Type": "NodeCheckerAND", "Checkers": [{"Type": "NodeTypeChecker", "WhiteList": ["DOCUMENTPAGE", "DOCUMENT"]},
                                                    {"Type": "NodePropertyChecker", "Property": "x", "WhiteList": [0]}]})",
         false, true, false},
        {R"({"Type": "NodeCheckerOR", "Checkers": [{"Type": "NodeTypeChecker", "WhiteList": ["UNDEFINED"]},
                                                   {"Type": "NodeComponentChecker", "ComponentAddress": ["margins"]}]})",
         true, false, true},
        // Operands that yield no checker are skipped.
        {R"({"Type": "NodeCheckerAND", "Checkers": [{"Type": "Unknown"}, 5]})", true, true, true},
        {R"({"Type": "NodeCheckerOR", "Checkers": [{"Type": "Unknown"}, 5]})", false, false, false},
        // Wrongly typed values read as empty ones.
        {R"({"Type": "NodeTypeChecker", "WhiteList": "DOCUMENT", "BlackList": [3]})", true, true, true},
        {R"({"Type": "NodeCheckerOR", "Checkers": {"Type": "NodeCheckerAND"}})", false, false, false},
        {R"({"Type": "NodeComponentChecker", "ComponentAddress": [1]})", false, false, false},
    };
    // Without a special factory, an operand of type "Unknown" yields no checker, which the cases
    // about skipped operands depend on.
    const NodeCheckerFactory factory(nullptr);
    const Nodes nodes = makeNodes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto checker = factory.create(description(c.json));
        // Ends the test at the first description without a checker, since the lines below would
        // otherwise follow a null pointer.
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(checker->check(nodes.page), c.page);
        EXPECT_EQ(checker->check(nodes.document), c.document);
        EXPECT_EQ(checker->check(nodes.undefined), c.undefined);
        // An empty node is answered, never followed.
        checker->check(nullptr);
    }
}

TEST(NodeCheckerFactory, OtherTypesGoToTheSpecialFactoryWhileItLives)
{
    // The first three are near misses: a known name in the wrong case, a type that is no string,
    // and no type at all. Each must be treated as unknown, just like the custom one.
    const char* const others[] = {R"({"Type": "nodetypechecker"})", R"({"Type": 5})", R"({})",
                                  R"({"Type": "Custom", "Anything": [1]})"};
    auto special = std::make_shared<SpecialFactory>();
    const NodeCheckerFactory withSpecial(special);
    const NodeCheckerFactory without(nullptr);
    for (const char* json : others) {
        SCOPED_TRACE(json);
        // With nobody to ask, an unknown type gives null instead of a default checker.
        EXPECT_EQ(without.create(description(json)), nullptr);
        const auto checker = withSpecial.create(description(json));
        ASSERT_NE(checker, nullptr);
        EXPECT_TRUE(checker->check(makeNode()));
        // The special factory must receive the whole description unchanged, including keys that
        // the regular factory does not know, such as "Anything".
        EXPECT_EQ(special->seen.back(), description(json));
    }
    // This drops the only owner. The factory must notice that its special factory is gone and
    // return null, so it may not own it or keep using it.
    special.reset();
    EXPECT_EQ(withSpecial.create(description(others[0])), nullptr);
}
