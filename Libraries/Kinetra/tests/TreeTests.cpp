/*
 * Exercises trees of int and the moves on them: JSON reading and writing, equality, pre-order
 * lookup, reordering among siblings, copying, and use as slot and property values. A typical test
 * parses short JSON text into a tree, acts on it and compares the text written back, so reader and
 * writer are checked together. Where text cannot tell two elements apart, tests compare element
 * pointers instead, through the helpers that list a tree's elements by owner. Refusal tests also
 * compare the target before and after, because a failed read must leave it as it was. Some inputs
 * come from stored files, which must be readable when the tests run.
 */
#include "KinetraTestSupport.h"
#include "ValueTestSupport.h"

#include <Kinetra/types/Tree.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::expectThrowWithWarning;
using JXV::Kinetra::Testing::JsonRefusal;

namespace {

using IntTree = Tree<int>;
using Manipulation = TreeManipulation<int>;
using Element = TreeParentElementBase<int>::Element;

IntTree treeFrom(const std::string& text)
{
    return Json::parse(text).get<IntTree>();
}

std::string dump(const IntTree& tree)
{
    return Json(tree).dump();
}

// The refused inputs of one value type, as stored in tests/data.
std::vector<std::pair<Json, JsonRefusal>> refusedInputs(const std::string& type)
{
    // The entries are copied out because the parsed file is local to this function. An entry needs
    // "json", "id" and "message"; a missing key or an unknown type name throws from at() and fails
    // the calling test.
    std::vector<std::pair<Json, JsonRefusal>> cases;
    const Json stored = Json::parse(Testing::readTestDataFile("tree-refused.json"));
    for (const Json& entry : stored.at(type))
        cases.push_back({entry.at("json"), {entry.at("id").get<int>(), entry.at("message").get<std::string>()}});
    return cases;
}

// Direction follows the list index: the top is the end of the list and the bottom is its front. In
// [0,1,2], moving 0 to the top gives [1,2,0].
constexpr auto MoveToBottom = TreeManipulationType::MoveToBottom;
constexpr auto MoveDown = TreeManipulationType::MoveDown;
constexpr auto MoveUp = TreeManipulationType::MoveUp;
constexpr auto MoveToTop = TreeManipulationType::MoveToTop;

// Makes kinds that have no enumerator, such as 0 or 7. Tests use them to check that such a number
// survives reading and writing and that it moves nothing.
TreeManipulationType typeNumber(int number)
{
    return static_cast<TreeManipulationType>(number);
}

// Expects the read (into a slot or property) to fail with exactly `message`, the JSON library's text
// or our own, and the holder to keep its JSON form.
template <class Read, class Current>
void expectRefusedKeeping(const std::string& what, Read read, Current current, const std::string& message)
{
    // The snapshot must be taken before the read, since it is the only record of what the holder
    // contained.
    const Json before = current();
    try
    {
        read();
        // This failure is not fatal, so the comparison at the end still runs and also shows what
        // an unexpected read did to the holder.
        ADD_FAILURE() << what << " was read";
    }
    catch (const std::exception& error)
    {
        // The whole text is compared, so for errors of the JSON library the expected message
        // includes its bracketed prefix with the error number.
        EXPECT_EQ(std::string(error.what()), message) << what;
    }
    EXPECT_EQ(current(), before) << what;
}

// Applies the manipulation to the tree read from `start`.
void expectMove(const char* start, const Manipulation& manipulation, bool found, const char* result)
{
    // The returned flag and the resulting text are checked separately because they say different
    // things: moving the last element up returns true, since the element exists, yet leaves the
    // text unchanged.
    IntTree tree = treeFrom(start);
    const std::string what = std::string(start) + " " + Json(manipulation).dump();
    EXPECT_EQ(tree.applyTreeManipulation(manipulation), found) << what;
    EXPECT_EQ(dump(tree), result) << what;
}

// Branches nested `levels` deep, the innermost holding one leaf: [{"v":0,"c":[{"v":1,"c":[-1]}]}].
std::string nestedBranches(int levels)
{
    std::string text;
    // A level costs 13 characters plus the digits of its number, so 16 per level covers numbers of
    // up to three digits. For longer numbers this is only a starting size and the string grows.
    text.reserve(static_cast<std::size_t>(levels) * 16 + 8);
    text += '[';
    for (int level = 0; level < levels; ++level)
        text += "{\"v\":" + std::to_string(level) + ",\"c\":[";
    text += "-1";
    for (int level = 0; level < levels; ++level)
        text += "]}";
    text += ']';
    return text;
}

} // namespace

// JSON

TEST(TreeJsonTest, WritesLeavesAsNumbersBranchesAsObjectsAndTheEmptyTreeAsNull)
{
    // The two texts differ where reading normalizes: an empty or null "c" is dropped on writing,
    // and an empty list is written as null.
    const struct
    {
        const char* read;
        const char* written;
    } cases[] = {
        {R"([5,{"v":6}])", R"([5,{"v":6}])"},
        {R"([{"v":6,"c":[]}])", R"([{"v":6}])"},
        {R"([{"v":6,"c":null}])", R"([{"v":6}])"},
        {"null", "null"},
        {"[]", "null"},
        {R"([0,{"v":1,"c":[2,3]},4])", R"([0,{"v":1,"c":[2,3]},4])"},
        // Floats are cut toward zero, booleans give 1 and 0.
        {R"([2.9,-2.9,true,false,{"v":1.5,"c":[false]}])", R"([2,-2,1,0,{"v":1,"c":[0]}])"},
        // Unknown keys are ignored; "v" is written first.
        {R"([{"c":[1],"x":0,"v":3}])", R"([{"v":3,"c":[1]}])"},
        {"[-2147483648,2147483647]", "[-2147483648,2147483647]"},
    };
    for (const auto& [read, written] : cases)
    {
        const IntTree tree = treeFrom(read);
        EXPECT_EQ(dump(tree), written) << read;
        // Reading the normalized text must give an equal tree, so nothing that equality looks at
        // is lost by writing.
        EXPECT_EQ(treeFrom(written), tree) << read;
    }
}

TEST(TreeJsonTest, StoredTreeReadsBackToTheSameText)
{
    std::string text = Testing::readTestDataFile("tree.json");
    // Drops the line ending at the end of the file, whether LF or CRLF, since dump() writes none.
    // If the file held only line endings, npos + 1 would be 0 and the text would become empty.
    text.erase(text.find_last_not_of("\r\n") + 1);
    const IntTree tree = treeFrom(text);
    EXPECT_EQ(dump(tree), text);
    EXPECT_EQ(tree.preOrderIndex(8), 8);
    // Here value and position differ, so a lookup that merely handed back the value it was given
    // would fail.
    EXPECT_EQ(tree.preOrderIndex(10), 12);
}

TEST(TreeJsonTest, RefusedInputFailsClearlyAndKeepsTheTree)
{
    const IntTree tree = treeFrom("[1,{\"v\":2,\"c\":[3]}]");
    // The entry's own JSON text serves as the label, so a failure names the input that caused it.
    for (const auto& [json, refusal] : refusedInputs("tree"))
        Testing::expectReadRefused(json.dump(), json, tree, refusal);

    // Numbers that JSON text cannot carry.
    const struct
    {
        Json json;
        const char* message;
    } nonFinite[] = {
        {Json::array({std::numeric_limits<double>::infinity()}), "Number 'inf' is outside the int range"},
        {Json::array({-std::numeric_limits<double>::infinity()}), "Number '-inf' is outside the int range"},
        {Json::array({std::numeric_limits<double>::quiet_NaN()}), "Number 'nan' is outside the int range"},
    };
    for (const auto& [json, message] : nonFinite)
        Testing::expectReadRefused(message, json, tree, {0, message});
}

// The limit is tested from both sides: 255 branches around a leaf make 256 lists and must read,
// while one more branch must be refused.
TEST(TreeJsonTest, NestingIsCappedAt256Levels)
{
    // 256 levels of lists: 255 branches and the innermost leaf.
    const IntTree deepest = treeFrom(nestedBranches(TreeMaxReadDepth - 1));
    // The branches carry 0 to 254 and take the positions 0 to 254, so the leaf -1 comes at
    // position 255.
    EXPECT_EQ(deepest.preOrderIndex(-1), TreeMaxReadDepth - 1);
    EXPECT_EQ(Json::parse(dump(deepest)), Json::parse(nestedBranches(TreeMaxReadDepth - 1)));

    // An empty list below the last level holds nothing that nests.
    EXPECT_NO_THROW(treeFrom(R"([{"v":0,"c":[]}])"));

    const std::string message = "A tree nests deeper than 256 levels";
    // 256 branches is the smallest refused depth. 100000 checks that the reader stops at the limit
    // instead of descending through the whole input, which could exhaust the stack.
    for (const int levels : {TreeMaxReadDepth, 100000})
    {
        // Parsing happens outside the checked call, so the expected exception can only come from
        // reading the tree.
        const Json json = Json::parse(nestedBranches(levels));
        IntTree tree = treeFrom("[1]");
        // Reads into an existing tree rather than through get(), which would return a new one and
        // leave no earlier content to compare.
        expectThrowWithWarning([&] { from_json(json, tree); }, message);
        EXPECT_EQ(dump(tree), "[1]") << levels;
    }
}

TEST(TreeJsonTest, TenMegabyteArrayWithABadLastElementKeepsTheTree)
{
    // Only the last element is bad, so the others have been accepted by the time the read fails. A
    // reader that filled the target as it went would already have overwritten [1].
    Testing::expectReadRefused("10 MB", Testing::arrayOfText(10'000'000, "1000000", "\"x\""), treeFrom("[1]"),
                               {302, "type must be number, but is string"});
}

TEST(TreeManipulationJsonTest, WritesBothKeysInOrderAndReadsNumbers)
{
    EXPECT_EQ(Json(Manipulation{MoveToTop, 0}).dump(), R"({"manipulationType":2,"element":0})");

    // Both numbers are cut toward zero, so 2.9 becomes 2 and -2.9 becomes -2 rather than -3. A
    // boolean is accepted for "element" only; the slot tests below show it refused for
    // "manipulationType".
    const struct
    {
        const char* read;
        Manipulation expected;
        const char* written;
    } cases[] = {
        {R"({"manipulationType":2,"element":0})", {MoveToTop, 0}, R"({"manipulationType":2,"element":0})"},
        {R"({"manipulationType":2.9,"element":5})", {MoveToTop, 5}, R"({"manipulationType":2,"element":5})"},
        {R"({"manipulationType":-2.9,"element":true})", {MoveToBottom, 1}, R"({"manipulationType":-2,"element":1})"},
        // Numbers outside the four kinds are kept as they are.
        {R"({"manipulationType":7,"element":false})", {typeNumber(7), 0}, R"({"manipulationType":7,"element":0})"},
        {R"({"element":-3,"x":[],"manipulationType":-1})", {MoveDown, -3}, R"({"manipulationType":-1,"element":-3})"},
    };
    for (const auto& [read, expected, written] : cases)
    {
        const auto manipulation = Json::parse(read).get<Manipulation>();
        EXPECT_EQ(manipulation, expected) << read;
        // The written text is checked as well as the value, because it pins the key order and the
        // plain integer form whatever order or number format was read.
        EXPECT_EQ(Json(manipulation).dump(), written) << read;
    }
}

TEST(TreeManipulationJsonTest, RefusedInputFailsClearlyAndKeepsTheManipulation)
{
    for (const auto& [json, refusal] : refusedInputs("treeManipulation"))
        Testing::expectReadRefused(json.dump(), json, Manipulation{MoveUp, 4}, refusal);
}

// Equality and the pre-order index

TEST(TreeTest, EqualityComparesKindValueAndOrder)
{
    // A leaf and a branch without children are different even with the same value: [6] and
    // [{"v":6}] compare unequal. That pair is listed in both orders so that the comparison has to
    // be symmetric.
    const struct
    {
        const char* left;
        const char* right;
        bool equal;
    } cases[] = {
        {"[6]", R"([{"v":6}])", false},
        {R"([{"v":6}])", "[6]", false},
        {"[1,2]", "[2,1]", false},
        {"[1]", "[1,2]", false},
        {R"([{"v":1,"c":[2]}])", R"([{"v":1,"c":[3]}])", false},
        {R"([{"v":1,"c":[2]}])", R"([{"v":1}])", false},
        {R"([{"v":1,"c":[2]}])", R"([{"v":1,"c":[{"v":2}]}])", false},
        {"null", "[]", true},
        {R"([0,{"v":1,"c":[2,3]},4])", R"([0,{"v":1,"c":[2,3]},4])", true},
    };
    for (const auto& [left, right, equal] : cases)
        EXPECT_EQ(treeFrom(left) == treeFrom(right), equal) << left << " vs " << right;
}

TEST(TreeTest, PreOrderIndexCountsTheElementsBeforeTheFirstMatch)
{
    // The values are numbered in pre-order, so each one present equals its own expected index. The
    // branch 1 counts before its children 2 and 3, and 4 comes after them.
    const IntTree tree = treeFrom(R"([0,{"v":1,"c":[2,3]},4])");
    const struct
    {
        int value;
        std::optional<int> index;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [value, index] : cases)
        EXPECT_EQ(tree.preOrderIndex(value), index) << value;

    EXPECT_EQ(IntTree().preOrderIndex(0), std::nullopt);
    // Values need not be distinct: the first in pre-order counts.
    EXPECT_EQ(treeFrom(R"([{"v":1,"c":[5,6]},5])").preOrderIndex(5), 1);
    // A branch is counted before its own children, so the outer 5 is found at 0 although a child
    // holds the same value.
    EXPECT_EQ(treeFrom(R"([{"v":5,"c":[5]},5])").preOrderIndex(5), 0);
}

// Lookups keep an index of positions: every change made through the tree must show in the next
// lookup, as a tree read afresh from the same text answers.
TEST(TreeTest, PreOrderIndexFollowsChangesMadeThroughTheTree)
{
    using MoveType = TreeManipulationType;
    // The values 0 to 7 again stand at the positions 0 to 7, with branches on two levels, so
    // changes can be made at the top, in a branch and in a branch within it.
    const char* start = R"([0,{"v":1,"c":[2,{"v":3,"c":[4,5]}]},6,7])";
    const struct
    {
        const char* name;
        std::function<void(IntTree&)> change;
    } cases[] = {
        {"move a leaf up", [](IntTree& tree) { tree.applyTreeManipulation({MoveType::MoveUp, 0}); }},
        {"move a branch to the top", [](IntTree& tree) { tree.applyTreeManipulation({MoveType::MoveToTop, 1}); }},
        {"move a nested branch down", [](IntTree& tree) { tree.applyTreeManipulation({MoveType::MoveDown, 3}); }},
        {"move a nested leaf to the bottom",
         [](IntTree& tree) { tree.applyTreeManipulation({MoveType::MoveToBottom, 5}); }},
        {"move a top element by identity",
         [](IntTree& tree) {
             // Takes its own pointer to the top-level 7 before the move. The slot children[3]
             // refers to another element once the list is reordered.
             const auto element = tree.children[3];
             tree.performTreeManipulation(element, MoveType::MoveToBottom);
         }},
        {"assign another tree", [](IntTree& tree) { tree = treeFrom("[7,6,{\"v\":5,\"c\":[4]}]"); }},
        {"assign a copy", [](IntTree& tree) {
             const IntTree other = treeFrom("[3,2,1]");
             tree = other;
         }},
        {"read into it", [](IntTree& tree) { from_json(Json::parse("[5,{\"v\":0,\"c\":[7]}]"), tree); }},
        {"read null into it", [](IntTree& tree) { from_json(Json(nullptr), tree); }},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        IntTree tree = treeFrom(start);
        // These lookups must come before the change: they give the tree a chance to build its
        // index, and only an index that already exists can turn out stale afterwards.
        for (int value = 0; value < 8; ++value)
            ASSERT_EQ(tree.preOrderIndex(value), value);
        // Copied after the lookups, so the copy is made from a tree whose index has been in use.
        // It must go on answering from its own elements.
        const IntTree copy = tree;
        testCase.change(tree);
        // The tree read from the text has had no earlier lookups, so its answers are the
        // reference. After moving 0 up, the order is 1,2,3,4,5,0,6,7, so 0 must be found at 5 and
        // 1 at 0.
        const IntTree fresh = treeFrom(dump(tree));
        // The range reaches one past the used values on both sides, so absent values are compared
        // too. Some changes also remove values, which must then give no index.
        for (int value = -1; value < 9; ++value)
        {
            EXPECT_EQ(tree.preOrderIndex(value), fresh.preOrderIndex(value)) << value;
            // The copy taken before the change keeps the old positions.
            EXPECT_EQ(copy.preOrderIndex(value), value >= 0 && value < 8 ? std::optional<int>(value) : std::nullopt);
        }
    }
}

// Manipulations

TEST(TreeManipulationTest, MovesTheNamedElementAmongItsSiblings)
{
    const char* start = R"([0,{"v":1,"c":[2,3]},4])";
    // The flag tells whether the element exists, not whether it moved, so the rows at the ends and
    // those with unknown kinds expect true together with the unchanged start text.
    const struct
    {
        Manipulation manipulation;
        bool found;
        const char* result;
    } cases[] = {
        {{MoveToTop, 2}, true, R"([0,{"v":1,"c":[3,2]},4])"},
        {{MoveToTop, 0}, true, R"([{"v":1,"c":[2,3]},4,0])"},
        {{MoveToBottom, 4}, true, R"([4,0,{"v":1,"c":[2,3]}])"},
        {{MoveUp, 1}, true, R"([0,4,{"v":1,"c":[2,3]}])"},
        {{MoveDown, 1}, true, R"([{"v":1,"c":[2,3]},0,4])"},
        {{MoveDown, 3}, true, R"([0,{"v":1,"c":[3,2]},4])"},
        {{MoveUp, 2}, true, R"([0,{"v":1,"c":[3,2]},4])"},
        {{MoveToBottom, 1}, true, R"([{"v":1,"c":[2,3]},0,4])"},
        // Ends: nothing moves.
        {{MoveUp, 4}, true, start},
        {{MoveToTop, 4}, true, start},
        {{MoveDown, 0}, true, start},
        {{MoveToBottom, 0}, true, start},
        {{MoveToTop, 3}, true, start},
        {{MoveToBottom, 2}, true, start},
        // Numbers outside the four kinds move nothing.
        {{typeNumber(0), 0}, true, start},
        {{typeNumber(3), 0}, true, start},
        {{typeNumber(-3), 4}, true, start},
        // Nothing holds 7.
        {{MoveToTop, 7}, false, start},
    };
    for (const auto& [manipulation, found, result] : cases)
        expectMove(start, manipulation, found, result);
}

TEST(TreeManipulationTest, ChangesNothingInAListOfOneEvenForAForeignChild)
{
    for (const auto type : {MoveToBottom, MoveDown, MoveUp, MoveToTop})
    {
        // Both lists hold a single element, the top level and the branch's own, so moves of 1 and
        // of 2 each meet a list with nothing to reorder.
        IntTree tree = treeFrom(R"([{"v":1,"c":[2]}])");
        EXPECT_TRUE(tree.applyTreeManipulation({type, 1}));
        EXPECT_TRUE(tree.applyTreeManipulation({type, 2}));
        EXPECT_EQ(dump(tree), R"([{"v":1,"c":[2]}])");

        JXV::LogCapture log;
        // This element belongs to no list. In a list with at most one element the call must return
        // quietly, while the longer list in the foreign child test below refuses such an element
        // with an exception.
        const Element stranger = std::make_shared<TreeLeaf<int>>(9);
        EXPECT_NO_THROW(tree.performTreeManipulation(stranger, type));
        IntTree empty;
        EXPECT_NO_THROW(empty.performTreeManipulation(stranger, type));
        // An exception is not the only sign of refusal: the log must stay empty as well, for both
        // the one-element and the empty tree.
        EXPECT_TRUE(log.warnings().empty());
        EXPECT_EQ(dump(tree), R"([{"v":1,"c":[2]}])");
    }
}

TEST(TreeManipulationTest, MovesOnlyTheFirstDuplicateInPreOrder)
{
    // The search meets a branch before its children and a branch's children before the next
    // sibling. In the last row the branch 5 is therefore moved, not the leaf 5 inside it.
    const struct
    {
        const char* start;
        Manipulation manipulation;
        const char* result;
    } cases[] = {
        // The 5 inside the branch comes first in pre-order, so it moves and the top-level one stays.
        {R"([{"v":1,"c":[5,6]},5,7])", {MoveToTop, 5}, R"([{"v":1,"c":[6,5]},5,7])"},
        {R"([7,5,{"v":1,"c":[5,6]}])", {MoveToTop, 5}, R"([7,{"v":1,"c":[5,6]},5])"},
        // A branch that carries the value moves with its children.
        {R"([{"v":5,"c":[5,6]},8])", {MoveUp, 5}, R"([8,{"v":5,"c":[5,6]}])"},
    };
    for (const auto& [start, manipulation, result] : cases)
        expectMove(start, manipulation, true, result);
}

TEST(TreeManipulationTest, ForeignChildIsRefusedWithOneWarningAndTheListKept)
{
    IntTree tree = treeFrom(R"([0,{"v":1,"c":[2,3]},4])");
    // Copies the pointers, not the elements, so the later comparisons check that the same objects
    // stand in the same order. Equal values in new objects would not pass.
    const std::vector<Element> before = tree.children;
    // Equal in value to an element of the list, yet not one of its objects.
    const Element lookalike = std::make_shared<TreeLeaf<int>>(4);
    // The element is looked up by identity: the list does contain a 4, but not this object, so the
    // move must be refused.
    expectThrowWithWarning([&] { tree.performTreeManipulation(lookalike, MoveToBottom); },
                           "Child must be part of the vector!", "performTreeManipulation");
    EXPECT_EQ(tree.children, before);

    // A child of a branch is not a child of the top-level list.
    auto& branch = dynamic_cast<TreeBranch<int>&>(*tree.children[1]);
    expectThrowWithWarning([&] { tree.performTreeManipulation(branch.children[0], MoveToBottom); },
                           "Child must be part of the vector!", "performTreeManipulation");
    EXPECT_EQ(tree.children, before);

    // The branch's own list takes it.
    branch.performTreeManipulation(branch.children[1], MoveToBottom);
    EXPECT_EQ(dump(tree), R"([0,{"v":1,"c":[3,2]},4])");
}

namespace {

// Every list of a tree (the top level and each branch's children) with its elements, by identity.
using ListsByOwner = std::map<const void*, std::vector<const TreeValueElementBase<int>*>>;

// Walks the tree from the given list downwards and records the raw pointers. They are valid only
// while the tree holds its elements.
void collectLists(const void* owner, const std::vector<Element>& elements, ListsByOwner& lists)
{
    // Creates the entry even when there are no elements, so a branch without children is counted
    // too. The reference stays valid while the recursion adds entries, because std::map does not
    // move its nodes.
    auto& list = lists[owner];
    for (const Element& element : elements)
    {
        list.push_back(element.get());
        // The cast gives null for a leaf, which ends the descent there.
        if (const auto* branch = dynamic_cast<const TreeBranch<int>*>(element.get()))
            collectLists(branch, branch->children, lists);
    }
}

ListsByOwner listsOf(const IntTree& tree)
{
    ListsByOwner lists;
    // The tree's own address is the key of the top-level list, and each branch's address is the
    // key of its children.
    collectLists(&tree, tree.children, lists);
    return lists;
}

// The owner of the list holding the first element with `value` in pre-order, and its position.
bool findFirst(const void* owner, const std::vector<Element>& elements, int value,
               std::pair<const void*, std::size_t>& found)
{
    for (std::size_t position = 0; position < elements.size(); ++position)
    {
        // The element's own value is tested before its children, and its children before the next
        // sibling, which is what makes the result first in pre-order. When nothing matches,
        // `found` is left untouched.
        if (elements[position]->value == value)
        {
            found = {owner, position};
            return true;
        }
        const auto* branch = dynamic_cast<const TreeBranch<int>*>(elements[position].get());
        if (branch && findFirst(branch, branch->children, value, found))
            return true;
    }
    return false;
}

void addRandomElements(std::vector<Element>& elements, std::mt19937& random, int depth)
{
    // Both bounds are inclusive, so empty trees and branches without children occur as well.
    const int count = std::uniform_int_distribution<int>(0, depth == 0 ? 6 : 4)(random);
    for (int index = 0; index < count; ++index)
    {
        // Values 0..11 on trees of up to about thirty elements, so duplicates are common.
        const int value = std::uniform_int_distribution<int>(0, 11)(random);
        // Below the third branch level only leaves are made, which ends the recursion. Above that,
        // about one element in three becomes a branch. At the limit the second test is skipped and
        // draws no number.
        if (depth < 3 && std::uniform_int_distribution<int>(0, 2)(random) == 0)
        {
            auto branch = std::make_shared<TreeBranch<int>>(value);
            addRandomElements(branch->children, random, depth + 1);
            elements.push_back(branch);
        }
        else
        {
            elements.push_back(std::make_shared<TreeLeaf<int>>(value));
        }
    }
}

} // namespace

TEST(TreeManipulationTest, RandomMovesKeepEveryListsElementsAndMoveOnlyTheFirstMatch)
{
    // The fixed seed makes a failing round repeatable with the same standard library. The
    // distributions may map the same engine output differently in another library.
    std::mt19937 random(58);
    for (int round = 0; round < 300; ++round)
    {
        IntTree tree;
        // Fills the list directly, before the first lookup or move on this tree.
        addRandomElements(tree.children, random, 0);
        EXPECT_EQ(treeFrom(dump(tree)), tree);

        for (int step = 0; step < 8; ++step)
        {
            // The kinds run from -3 to 3 and so include numbers that move nothing. The elements
            // run to 13 while the tree's values stop at 11, so 12 and 13 cover the case where
            // nothing is found.
            const Manipulation manipulation{typeNumber(std::uniform_int_distribution<int>(-3, 3)(random)),
                                            std::uniform_int_distribution<int>(0, 13)(random)};
            const ListsByOwner before = listsOf(tree);
            std::pair<const void*, std::size_t> first{nullptr, 0};
            // The expected target is found by a plain walk that does not use the tree's own
            // lookup, so an error there cannot hide itself.
            const bool exists = findFirst(&tree, tree.children, manipulation.element, first);

            EXPECT_EQ(tree.applyTreeManipulation(manipulation), exists);

            const ListsByOwner after = listsOf(tree);
            // Stops the test if a list was lost or added. A move changes the order in one list and
            // must not create or remove branches.
            ASSERT_EQ(after.size(), before.size());
            for (const auto& [owner, elements] : before)
            {
                const auto& moved = after.at(owner);
                // Lists other than the one holding the first match must keep the same objects in
                // the same order, even if they contain the same value.
                if (!exists || owner != first.first)
                {
                    EXPECT_EQ(moved, elements) << "round " << round << " step " << step;
                    continue;
                }
                // The named element lands where its kind of move puts it; the others keep their order.
                const std::size_t last = elements.size() - 1;
                // The list holds at least the named element here, so size() - 1 cannot wrap. Kinds
                // without a case below keep this starting position.
                std::size_t expected = first.second;
                switch (manipulation.manipulationType)
                {
                case MoveUp: expected = std::min(first.second + 1, last); break;
                // Position 0 is handled separately because the index is unsigned and 0 - 1 would
                // wrap to a huge number.
                case MoveDown: expected = first.second == 0 ? 0 : first.second - 1; break;
                case MoveToTop: expected = last; break;
                case MoveToBottom: expected = 0; break;
                default: break;
                }
                EXPECT_EQ(moved[expected], elements[first.second]) << "round " << round << " step " << step;
                // Taking the named element out of both lists must leave equal ones. With [a,b,c,d]
                // and b moved to the top, [a,c,d,b] leaves [a,c,d] on both sides, while swapping b
                // with d would leave [a,d,c] and fail.
                auto withoutNamed = elements;
                withoutNamed.erase(withoutNamed.begin() + static_cast<std::ptrdiff_t>(first.second));
                auto movedWithoutNamed = moved;
                movedWithoutNamed.erase(movedWithoutNamed.begin() + static_cast<std::ptrdiff_t>(expected));
                EXPECT_EQ(movedWithoutNamed, withoutNamed) << "round " << round << " step " << step;
            }
        }
    }
}

// Copies

TEST(TreeTest, CopiesShareNoElements)
{
    const IntTree original = treeFrom(R"([0,{"v":1,"c":[2,3]},4])");

    IntTree copy = original;
    // Assignment to an existing tree is tested beside copy construction, since the two may run
    // different code.
    IntTree assigned;
    assigned = original;
    for (IntTree* tree : {&copy, &assigned})
    {
        EXPECT_EQ(*tree, original);
        // One move is inside the branch and one at the top level, so a copy that duplicated only
        // the outer list would show the change in the original's branch.
        tree->applyTreeManipulation({MoveToTop, 2});
        tree->applyTreeManipulation({MoveToTop, 0});
        EXPECT_EQ(dump(*tree), R"([{"v":1,"c":[3,2]},4,0])");
    }
    EXPECT_EQ(dump(original), R"([0,{"v":1,"c":[2,3]},4])");

    // Not even an element object is shared.
    const ListsByOwner originalLists = listsOf(original);
    // Addresses are compared across all lists, not only matching ones. Both trees are alive here,
    // so an equal address would mean a shared object and not reused memory.
    for (const auto& [owner, elements] : listsOf(copy))
        for (const auto* element : elements)
            for (const auto& [originalOwner, originalElements] : originalLists)
                EXPECT_EQ(std::count(originalElements.begin(), originalElements.end(), element), 0);
}

TEST(TreeSlotTest, SlotsAndPropertiesHoldTheirOwnTrees)
{
    IntTree tree = treeFrom(R"([0,{"v":1,"c":[2,3]},4])");
    // Moves 2 behind 3 inside the branch. A holder that shared its nested elements with the tree
    // handed out would show this change.
    const Manipulation raise{MoveToTop, 2};

    InputSlot<IntTree> input;
    input.setDefaultValue(Json(tree));
    IntTree read = *input.value();
    read.applyTreeManipulation(raise);
    EXPECT_EQ(input.defaultValueToJson(), Json(tree));

    auto output = OutputSlot<IntTree>::create(true);
    output->setValue(tree);
    // Changes the source after it was stored, so the output must have its own copy. The move on
    // the value read out then checks the other direction.
    tree.applyTreeManipulation({MoveToTop, 0});
    EXPECT_EQ(dump(*output->value()), R"([0,{"v":1,"c":[2,3]},4])");
    IntTree fromOutput = *output->value();
    fromOutput.applyTreeManipulation(raise);
    EXPECT_EQ(dump(*output->value()), R"([0,{"v":1,"c":[2,3]},4])");

    // The tree reads [branch,4,0] at this point, and the property must keep that order although
    // the source goes on to [branch,0,4].
    Property<IntTree> property(tree);
    tree.applyTreeManipulation({MoveToTop, 4});
    IntTree fromProperty = property.value();
    fromProperty.applyTreeManipulation(raise);
    EXPECT_EQ(property.toJson().dump(), R"([{"v":1,"c":[2,3]},4,0])");
}

// Slots and properties

TEST(TreeSlotTest, InputDefaultsReadWriteAndCompareAsTrees)
{
    InputSlot<IntTree> unset;
    EXPECT_EQ(unset.defaultValueToJson(), Json(nullptr));
    EXPECT_EQ(unset.value(), std::nullopt);

    // Null sets an empty tree, which writes as null yet differs from no default.
    InputSlot<IntTree> empty;
    empty.setDefaultValue(nullptr);
    ASSERT_TRUE(empty.value().has_value());
    EXPECT_TRUE(empty.value()->children.empty());
    EXPECT_EQ(empty.defaultValueToJson(), Json(nullptr));
    EXPECT_FALSE(empty.equals(unset));
    EXPECT_FALSE(unset.equals(empty));

    InputSlot<IntTree> first;
    InputSlot<IntTree> second;
    first.setDefaultValue(Json::parse(R"([5,{"v":6,"c":[]}])"));
    second.setDefaultValue(Json::parse(R"([5,{"v":6}])"));
    // The two defaults were given as different texts but read as equal trees, so slots compare
    // values and not the JSON they were given.
    EXPECT_TRUE(first.equals(second));
    EXPECT_EQ(first.defaultValueToJson().dump(), R"([5,{"v":6}])");
    second.setDefaultValue(Json::parse(R"([5,6])"));
    EXPECT_FALSE(first.equals(second));
    // A slot of another value type must give false rather than fail.
    EXPECT_FALSE(first.equals(InputSlot<int>()));

    // The literal becomes a JSON string and is not parsed, so the reader sees a string instead of
    // a list holding 1.
    expectRefusedKeeping("string", [&] { first.setDefaultValue("[1]"); }, [&] { return first.defaultValueToJson(); },
                      "[json.exception.type_error.302] type must be array, but is string");
}

TEST(TreeSlotTest, PropertiesReadWriteAndCompareAsTrees)
{
    Property<IntTree> property(treeFrom("[1,2]"));
    EXPECT_EQ(property.toJson().dump(), "[1,2]");
    // Null is a valid input and stands for the empty tree, which is written back as null.
    property.fromJson(nullptr);
    EXPECT_EQ(property.toJson(), Json(nullptr));
    property.fromJson(Json::parse(R"([{"v":6,"c":[]}])"));
    EXPECT_EQ(property.toJson().dump(), R"([{"v":6}])");

    EXPECT_TRUE(property.equals(Property<IntTree>(treeFrom(R"([{"v":6}])"))));
    EXPECT_FALSE(property.equals(Property<IntTree>(treeFrom("[6]"))));

    // Every branch needs its "v". The refusal must leave the tree from the last successful read in
    // place.
    expectRefusedKeeping("branch without v", [&] { property.fromJson(Json::parse(R"([{"c":[]}])")); },
                      [&] { return property.toJson(); }, "[json.exception.out_of_range.403] key 'v' not found");
}

TEST(TreeSlotTest, ManipulationSlotsReadWriteAndCompareBothFields)
{
    InputSlot<Manipulation> unset;
    EXPECT_EQ(unset.defaultValueToJson(), Json(nullptr));

    InputSlot<Manipulation> first;
    InputSlot<Manipulation> second;
    first.setDefaultValue(Json::parse(R"({"manipulationType":2,"element":5})"));
    EXPECT_EQ(first.value(), (Manipulation{MoveToTop, 5}));
    EXPECT_EQ(first.defaultValueToJson().dump(), R"({"manipulationType":2,"element":5})");
    EXPECT_FALSE(first.equals(unset));
    // The second row matches because 2.5 and 5.5 are cut to 2 and 5 on reading. The last two rows
    // change one field each, so both must take part in the comparison.
    const struct
    {
        const char* other;
        bool equal;
    } cases[] = {
        {R"({"manipulationType":2,"element":5})", true},
        {R"({"manipulationType":2.5,"element":5.5})", true},
        {R"({"manipulationType":1,"element":5})", false},
        {R"({"manipulationType":2,"element":6})", false},
    };
    for (const auto& [other, equal] : cases)
    {
        second.setDefaultValue(Json::parse(other));
        EXPECT_EQ(first.equals(second), equal) << other;
    }

    AllInputSlot<Manipulation> all;
    EXPECT_EQ(all.defaultValueToJson(), Json(nullptr));
    all.setDefaultValue(Json::parse(R"([{"manipulationType":2,"element":0},{"manipulationType":-1,"element":true}])"));
    EXPECT_EQ(all.defaultValueToJson().dump(),
              R"([{"manipulationType":2,"element":0},{"manipulationType":-1,"element":1}])");
    AllInputSlot<Manipulation> same;
    same.setDefaultValue(Json::parse(R"([{"manipulationType":2,"element":0},{"manipulationType":-1,"element":1}])"));
    EXPECT_TRUE(all.equals(same));
    same.setDefaultValue(Json::parse(R"([{"manipulationType":2,"element":0}])"));
    // The shorter list equals the start of the longer one, so the comparison must also take the
    // length into account.
    EXPECT_FALSE(all.equals(same));

    // The refusals below share this reader, and each of them must leave the list of two entries in
    // place.
    const auto current = [&] { return all.defaultValueToJson(); };
    // Null is refused here, unlike for the single tree slot above, where it sets an empty tree.
    expectRefusedKeeping("null", [&] { all.setDefaultValue(nullptr); }, current,
                      "[json.exception.type_error.302] type must be array, but is null");
    expectRefusedKeeping("object", [&] { all.setDefaultValue(Json::parse(R"({"manipulationType":2,"element":0})")); },
                      current, "[json.exception.type_error.302] type must be array, but is object");
    expectRefusedKeeping("boolean type", [&] { all.setDefaultValue(Json::parse(R"([{"manipulationType":true,"element":0}])")); },
                      current, "[json.exception.type_error.302] type must be number, but is boolean");
}

TEST(TreeSlotTest, TenMegabyteManipulationListWithABadLastEntryKeepsTheList)
{
    // The last entry lacks "element", so the read fails only after the long run of good entries
    // before it.
    const Json json = Testing::arrayOfText(10'000'000, R"({"manipulationType":2,"element":1})", R"({"manipulationType":2})");
    AllInputSlot<Manipulation> all;
    // This entry differs from those in the refused list, so a partly applied read would show in
    // the comparison.
    all.setDefaultValue(Json::parse(R"([{"manipulationType":1,"element":3}])"));
    expectRefusedKeeping("10 MB", [&] { all.setDefaultValue(json); }, [&] { return all.defaultValueToJson(); },
                      "[json.exception.out_of_range.403] key 'element' not found");
}

TEST(TreeSlotTest, OutputsCarryOnlyHasValue)
{
    // Generic so that the same checks run for a tree output and for a manipulation output.
    const auto check = [](const auto& output, const auto& value) {
        const auto hasValue = output->subSlot("hasValue");
        // The pointer is fetched once and read again after setting and resetting, so this same sub
        // slot has to follow its parent's state.
        const auto hasValueSlot = std::dynamic_pointer_cast<const OutputSlot<bool>>(hasValue);
        ASSERT_TRUE(hasValueSlot);
        EXPECT_EQ(hasValueSlot->value(), false);
        // Without a value the flag is false, so its negation gives true and its int form gives 0.
        EXPECT_EQ(std::dynamic_pointer_cast<const OutputSlot<bool>>(hasValue->subSlot("not"))->value(), true);
        EXPECT_EQ(std::dynamic_pointer_cast<const OutputSlot<int>>(hasValue->subSlot("int"))->value(), 0);
        output->setValue(value);
        EXPECT_EQ(hasValueSlot->value(), true);
        output->reset();
        EXPECT_EQ(hasValueSlot->value(), false);

        // "v" and "element" are keys in the JSON form of these types, yet they are not offered as
        // sub slots. The flag does not offer itself again either.
        for (const auto& [parent, name] :
             std::vector<std::pair<std::shared_ptr<const IOutputSlot>, std::string>>{
                 {output, "x"}, {output, "v"}, {output, "element"}, {hasValue, "hasValue"}})
            expectThrowWithWarning([&] { parent->subSlot(name); }, "No sub slot found for '" + name + "'");
    };
    // An empty tree is still a value, so setting it must turn the flag true.
    check(OutputSlot<IntTree>::create(true), IntTree());
    check(OutputSlot<Manipulation>::create(true), Manipulation{MoveUp, 1});
}
