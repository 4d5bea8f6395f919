/*
 * Runs one set of checks over three calculation items by way of Kind records, which hold a
 * factory, key names, setter rows, an edit and bad values. Items come either from a kind's own
 * factory over ModelServices or, in LoadedModelTest, from the registry of a loaded host, and then
 * pass through save, load and golden files. The table tests walk kinds(), while the others cover
 * what differs between the items: result lines, operation names, colours and lookups. The order of
 * ownKeys matters throughout, as it must equal both the order of the saved keys and the order of
 * the setter rows.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/ISinglePartialWrittenMethodItem.h>
#include <Tessel/ISingleWrittenMethodItem.h>
#include <Tessel/IWrittenMethodsItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/SinglePartialWrittenMethodItem.h>
#include <Tessel/impl/SinglePartialWrittenMethodItemFactory.h>
#include <Tessel/impl/SingleWrittenMethodItem.h>
#include <Tessel/impl/SingleWrittenMethodItemFactory.h>
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/TextLineItem.h>
#include <Tessel/impl/WrittenMethodsItem.h>
#include <Tessel/impl/WrittenMethodsItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/impl/DefaultComponents.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <tuple>
#include <type_traits>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;
using exercise::ArithmeticOperation;

namespace {

// One setter of a kind, run against a fresh item of the kind.
using SetterCheck = std::function<void(INode&)>;

// The setter rules on a fresh item: the held value changes nothing; a new one emits once; while
// the signal is blocked the value is stored without an emission; while it is delayed two changes
// emit once. a and b differ from each other, a from the default.
template <class Item, class Value, class Param>
std::pair<std::string, SetterCheck> setterRow(const char* name, Value (Item::*get)() const, void (Item::*set)(Param),
                                              std::type_identity_t<Value> a, std::type_identity_t<Value> b)
{
    // The row is kept in a static Kind long after this call returns, so the lambda copies the
    // member pointers and both values instead of referring to them.
    return {name, [=](INode& node) {
                auto& item = dynamic_cast<Item&>(node);
                // The default is read from the item, not written in the table, so the first step
                // sets exactly what is already held and must emit nothing.
                const Value initial = (item.*get)();
                // The steps refer to item and initial by reference, so they have to run before
                // this check returns.
                std::vector<EmissionStep> steps = {{"the held value", [&] { (item.*set)(initial); }, 0},
                                                   {"a new value", [&] { (item.*set)(a); }, 1}};
                // Reading the value back straight after the set shows that holding the signal back
                // does not hold back the store.
                const auto blockedOrDelayed = [&] {
                    (item.*set)(b);
                    EXPECT_EQ((item.*get)(), b);
                };
                // The item holds a once the step before has run, so going to b and then back to a
                // are both real changes. With the signal delayed, the two must still give a single
                // emission.
                for (auto& step : holdSteps(item.changedSignal(), blockedOrDelayed, [&] { (item.*set)(a); }))
                    steps.push_back(std::move(step));
                expectEmissions(item.changedSignal(), steps);
            }};
}

// What the tables below need to know of each kind.
struct Kind
{
    // The id the kind's factory accepts, which the finished node also reports as its type().
    QString id;
    // The golden files' base name.
    std::string golden;
    // Makes a new factory on each call, so tests share no factory through the table.
    std::function<std::shared_ptr<INodeFactory>(const std::shared_ptr<IObjectRegistry>&)> factory;
    // What supportedGeneratorMode() must answer on an item read back from its golden file.
    IItem::SupportedDrillforgeMode mode;
    // The keys the kind adds to those of its base, in saved order. They are expected as the last
    // keys of the saved object, so a new property belongs here at the place where it is written.
    std::vector<std::string> ownKeys;
    // One row per own key, under the same name and in the same order;
    // EverySetterEmitsOncePerChange compares the two lists directly.
    std::vector<std::pair<std::string, SetterCheck>> setters;
    // Values other than the defaults, a companion flag among them.
    std::function<void(INode&)> edit;
    // The kind's own keys with a bad value each, the cause the error must give.
    std::vector<BadValue> badValues;
};

// Gives factories of different types one common signature, so that the address of an instantiation
// fits Kind::factory.
template <class Factory>
std::shared_ptr<INodeFactory> makeFactory(const std::shared_ptr<IObjectRegistry>& registry)
{
    return std::make_shared<Factory>(registry);
}

// Bad values every kind's int, bool and size keys share.
std::vector<BadValue> commonBadValues(const std::string& intKey, const std::string& boolKey)
{
    // 1e300 is a JSON number and so passes the type check, but it fits no int and gets the range
    // message. The string, null and array fail earlier, at the type. A boolean key takes neither 1
    // nor "true", so there is no conversion between types.
    return {{intKey, "3", "type must be number, but is string"},
            {intKey, 1e300, "out of range"},
            {intKey, nullptr, "type must be number, but is null"},
            {intKey, Json::array({1}), "type must be number, but is array"},
            {boolKey, 1, "type must be boolean, but is number"},
            {boolKey, "true", "type must be boolean, but is string"}};
}

// Built on the first call and returned by reference to the same object from then on. The tests
// rely on this when they compare Kind pointers to tell one kind from another.
const Kind& singleWrittenMethod()
{
    using Item = SingleWrittenMethodItem;
    // The initialisers follow the order of the fields in Kind, so a field added there needs a
    // value at the same place in all three tables.
    static const Kind kind{
        "SINGLEWRITTENMETHOD_ITEM",
        "SingleWrittenMethodItem",
        &makeFactory<SingleWrittenMethodItemFactory>,
        IItem::NoGeneratorMode,
        {"numExerciseValues", "placeLinesCentered", "showPlaceValueBoard", "showAllArithmeticOperators",
         "arithmeticOperation", "subtractionMethod", "cellSizeLP"},
        {setterRow("numExerciseValues", &Item::numExerciseValues, &Item::setNumExerciseValues, 3, -1),
         setterRow("placeLinesCentered", &Item::placeLinesCentered, &Item::setPlaceLinesCentered, true, false),
         setterRow("showPlaceValueBoard", &Item::showPlaceValueBoard, &Item::setShowPlaceValueBoard, true, false),
         setterRow("showAllArithmeticOperators", &Item::showAllArithmeticOperators,
                   &Item::setShowAllArithmeticOperators, false, true),
         setterRow("arithmeticOperation", &Item::arithmeticOperation, &Item::setArithmeticOperation,
                   ArithmeticOperation::Multiplication, ArithmeticOperation::Wildcard),
         setterRow("subtractionMethod", &Item::subtractionMethod, &Item::setSubtractionMethod,
                   SubtractionMethod::BavarianLPplus, SubtractionMethod::American),
         setterRow("cellSizeLP", &Item::cellSizeLP, &Item::setCellSizeLP, QSize(500, 400), QSize(-1, 0))},
        [](INode& node) {
            // A cast to a reference throws std::bad_cast if the node is of another type, so a
            // table paired with the wrong factory fails at once.
            auto& item = dynamic_cast<Item&>(node);
            // This flag comes from BaseItem and has no entry in ownKeys. With it the edited golden
            // file also covers a key outside the kind's own ones.
            item.setDraggableInZapt(true);
            item.setNumExerciseValues(3);
            item.setPlaceLinesCentered(true);
            item.setShowPlaceValueBoard(true);
            item.setShowAllArithmeticOperators(false);
            item.setArithmeticOperation(ArithmeticOperation::Subtraction);
            item.setSubtractionMethod(SubtractionMethod::BavarianLPplus);
            item.setCellSizeLP(QSize(450, 520));
        },
        [] {
            // The list is built in a lambda called on the spot, because the shared rows come from
            // a function and the rows for the size are added to them.
            auto bad = commonBadValues("numExerciseValues", "showPlaceValueBoard");
            // A size is stored as an array of two numbers. With [5] the second one is missing,
            // which is reported as a range error, not as a type error.
            bad.push_back({"cellSizeLP", Json::array({5}), "out of range"});
            bad.push_back({"cellSizeLP", "500x500", ""});
            // Here the first number of the size overflows; the table of the partial method
            // overflows the second, so between them both positions are tried.
            bad.push_back({"cellSizeLP", Json::array({1e300, 5}), "out of range"});
            return bad;
        }()};
    return kind;
}

// Has neither a count of values nor a subtraction method, which is why its solutions() goes by a
// fixed position and the subtraction cases skip it.
const Kind& singlePartialWrittenMethod()
{
    using Item = SinglePartialWrittenMethodItem;
    // arithmeticOperation comes first among the own keys here, unlike in the other two tables.
    // HostileDocumentsAreRefusedByKeyOrKeepTheValues checks for that and moves on to the second
    // key, cellSizeLP.
    static const Kind kind{
        "SINGLEPARTIALWRITTENMETHOD_ITEM",
        "SinglePartialWrittenMethodItem",
        &makeFactory<SinglePartialWrittenMethodItemFactory>,
        IItem::NoGeneratorMode,
        {"arithmeticOperation", "cellSizeLP", "placeLinesCentered", "showPlaceValueBoard",
         "showAllArithmeticOperators", "highlightSecondSummandBox", "highlightSecondSummandBoxColor"},
        {setterRow("arithmeticOperation", &Item::arithmeticOperation, &Item::setArithmeticOperation,
                   ArithmeticOperation::Division, ArithmeticOperation::AddSubMulDiv),
         setterRow("cellSizeLP", &Item::cellSizeLP, &Item::setCellSizeLP, QSize(500, 400), QSize(0, 0)),
         setterRow("placeLinesCentered", &Item::placeLinesCentered, &Item::setPlaceLinesCentered, true, false),
         setterRow("showPlaceValueBoard", &Item::showPlaceValueBoard, &Item::setShowPlaceValueBoard, true, false),
         setterRow("showAllArithmeticOperators", &Item::showAllArithmeticOperators,
                   &Item::setShowAllArithmeticOperators, false, true),
         setterRow("highlightSecondSummandBox", &Item::highlightSecondSummandBox, &Item::setHighlightSecondSummandBox,
                   true, false),
         // Alpha alone counts.
         setterRow("highlightSecondSummandBoxColor", &Item::highlightSecondSummandBoxColor,
                   &Item::setHighlightSecondSummandBoxColor, QColor(230, 230, 230, 128), QColor(0, 0, 0))},
        [](INode& node) {
            auto& item = dynamic_cast<Item&>(node);
            // The three edits set a different flag each: draggable, invisible at start and
            // visibility toggle. Between them they bring all three into golden files.
            item.setInvisibleAtStartInZapt(true);
            item.setArithmeticOperation(ArithmeticOperation::Multiplication);
            item.setCellSizeLP(QSize(400, 600));
            item.setPlaceLinesCentered(true);
            item.setShowPlaceValueBoard(true);
            item.setShowAllArithmeticOperators(false);
            item.setHighlightSecondSummandBox(true);
            item.setHighlightSecondSummandBoxColor(QColor(255, 200, 0, 128));
        },
        [] {
            // This kind has no plain int key, so commonBadValues does not fit and the list is
            // written out. A colour is an array of four numbers: [1, 2, 3] lacks the last one and
            // [1, 2, 3, 1e300] overflows it, and both count as out of range.
            std::vector<BadValue> bad = {{"cellSizeLP", Json::array({5}), "out of range"},
                                         {"cellSizeLP", Json::array({"5", 5}), "type must be number"},
                                         {"cellSizeLP", Json::array({5, 1e300}), "out of range"},
                                         {"placeLinesCentered", nullptr, "type must be boolean, but is null"},
                                         {"highlightSecondSummandBox", 0, "type must be boolean, but is number"},
                                         {"highlightSecondSummandBoxColor", Json::array({1, 2, 3}), "out of range"},
                                         {"highlightSecondSummandBoxColor", "#ff0000", ""},
                                         {"highlightSecondSummandBoxColor", Json::array({1, 2, 3, 1e300}),
                                          "out of range"}};
            return bad;
        }()};
    return kind;
}

// The one kind here that supports a generator mode, and the one that stores width and height as
// two ints instead of a single size.
const Kind& writtenMethods()
{
    using Item = WrittenMethodsItem;
    // The setters are expected to store any int as given. The cellHeight row goes to INT_MAX and
    // then INT_MIN, and reads INT_MIN back unchanged, so adding a clamp to the setter would fail
    // that row.
    static const Kind kind{
        "WRITTENMETHODS_ITEM",
        "WrittenMethodsItem",
        &makeFactory<WrittenMethodsItemFactory>,
        IItem::ManualModeAndResultGenerator,
        {"numInputValues", "placeLinesCentered", "showMathGrid", "showPlaceValueBoard", "showAllArithmeticOperators",
         "mathGridLineColor", "arithmeticOperation", "subtractionMethod", "cellWidth", "cellHeight"},
        {setterRow("numInputValues", &Item::numInputValues, &Item::setNumInputValues, 6, 0),
         setterRow("placeLinesCentered", &Item::placeLinesCentered, &Item::setPlaceLinesCentered, true, false),
         setterRow("showMathGrid", &Item::showMathGrid, &Item::setShowMathGrid, false, true),
         setterRow("showPlaceValueBoard", &Item::showPlaceValueBoard, &Item::setShowPlaceValueBoard, true, false),
         setterRow("showAllArithmeticOperators", &Item::showAllArithmeticOperators,
                   &Item::setShowAllArithmeticOperators, false, true),
         // Alpha alone counts.
         setterRow("mathGridLineColor", &Item::mathGridLineColor, &Item::setMathGridLineColor,
                   QColor(160, 160, 164, 128), QColor(1, 2, 3)),
         setterRow("arithmeticOperation", &Item::arithmeticOperation, &Item::setArithmeticOperation,
                   ArithmeticOperation::Subtraction, ArithmeticOperation::Division),
         setterRow("subtractionMethod", &Item::subtractionMethod, &Item::setSubtractionMethod,
                   SubtractionMethod::American, SubtractionMethod::BavarianLPplus),
         setterRow("cellWidth", &Item::cellWidth, &Item::setCellWidth, -3, 0),
         setterRow("cellHeight", &Item::cellHeight, &Item::setCellHeight, INT_MAX, INT_MIN)},
        [](INode& node) {
            auto& item = dynamic_cast<Item&>(node);
            item.setVisibilityToggleInZapt(true);
            // Like the toggle above, this is not in ownKeys, so no setter row covers it.
            item.setAutoGenerateResults(true);
            item.setNumInputValues(4);
            item.setPlaceLinesCentered(true);
            item.setShowMathGrid(false);
            item.setShowPlaceValueBoard(true);
            item.setShowAllArithmeticOperators(false);
            item.setMathGridLineColor(QColor(0, 90, 180, 200));
            item.setArithmeticOperation(ArithmeticOperation::Division);
            item.setSubtractionMethod(SubtractionMethod::American);
            item.setCellWidth(420);
            // A negative height must come through the golden file and the read back as it is.
            item.setCellHeight(-3);
        },
        [] {
            auto bad = commonBadValues("cellWidth", "showMathGrid");
            // The lower end of the range: the shared rows only overflow upwards, with 1e300.
            bad.push_back({"numInputValues", -1e300, "out of range"});
            bad.push_back({"mathGridLineColor", Json::array({1, 2}), "out of range"});
            bad.push_back({"mathGridLineColor", Json::object({{"r", 1}}), ""});
            return bad;
        }()};
    return kind;
}

// Holds pointers to the function-local statics, which live until the program ends. Tests skip a
// kind's own entry with other != kind, so the list must keep pointing at these objects and not at
// copies.
const std::vector<const Kind*>& kinds()
{
    static const std::vector<const Kind*> all = {&singleWrittenMethod(), &singlePartialWrittenMethod(),
                                                 &writtenMethods()};
    return all;
}

// Casts across from the node interface to its property container and throws std::bad_cast if the
// node has none. The reference is only good as long as the node: callers that pass a temporary
// must finish with it in the same expression.
const serialization::AbstractSerializationPropContainer& properties(const INode& node)
{
    return dynamic_cast<const serialization::AbstractSerializationPropContainer&>(node);
}

class WrittenMethodItemsTest : public ::testing::Test
{
protected:
    // The factory is a temporary that is gone when the call returns, so the node has to stand on
    // its own. Going straight to the kind's factory also leaves the generic factory out of these
    // tests.
    std::shared_ptr<INode> create(const Kind& kind) const { return kind.factory(services.registry)->createNode(kind.id); }

    // Built anew for each test, as gtest makes one fixture object per test; its registry and node
    // factory are what the items are created and loaded with.
    ModelServices services;
};

// The model as the host loads it: its registry's generic node factory and factory manager.
class LoadedModelTest : public ::testing::Test
{
protected:
    // The libraries are loaded once for the whole suite. release() passes ownership to the raw
    // static pointer, which TearDownTestSuite must then delete.
    static void SetUpTestSuite() { s_handler = loadModelLibraries().release(); }
    static void TearDownTestSuite()
    {
        delete s_handler;
        // Cleared so that no pointer to the deleted handler stays behind.
        s_handler = nullptr;
    }

    // Looks the generic factory up by name in the host's registry, so it only works between the
    // set-up and the tear-down of the suite.
    static std::shared_ptr<INode> create(const QString& type)
    {
        return s_handler->getObjectRegistry()
            ->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY")
            ->createNode(type);
    }

    // Reads a whole document into an existing node, using the factory manager that the host
    // registered and not one from ModelServices.
    static void read(INode& node, const Json& json)
    {
        const auto manager = s_handler->getObjectRegistry()->getObject<serialization::ISerializationFactoryManager>(
            "SERIALIZATION_FACTORY_MANAGER");
        serialization::DeSerializer deserializer(manager, json);
        // An empty JSON pointer names the root of the document, so the keys are looked up at its
        // top level.
        dynamic_cast<serialization::ISerializationObject&>(node).fromJson(JsonPointer(), deserializer.root(),
                                                                        &deserializer);
    }

    // Static because the suite hooks that fill and delete it are static and run outside any
    // fixture object.
    static LibraryHandler* s_handler;
};

LibraryHandler* LoadedModelTest::s_handler = nullptr;

// A factory of the kind that counts the nodes it makes.
template <class Factory>
class CountingFactory : public Factory
{
public:
    using Factory::Factory;

    std::shared_ptr<INode> createNode(QString type) const override
    {
        // Counts before the base class looks at the type, so a request that it answers with null
        // is counted as well.
        ++s_made;
        return Factory::createNode(type);
    }

    // One counter for each factory type, since each instantiation of the template has its own
    // static, and it runs for the whole process.
    static inline int s_made = 0;
};

// Does for a node made directly with make_shared what a factory would do: a bare item has no
// components, and the node needs them before it can take its place in a tree. The result is null
// if the node is not an INode.
std::shared_ptr<INode> completedNode(std::shared_ptr<AbstractNode> node)
{
    installDefaultComponents(node);
    return std::dynamic_pointer_cast<INode>(node);
}

// A text line that has lost its editor state.
class StatelessTextLine : public TextLineItem
{
public:
    // Overrides the getter, so whatever is set on the line, solutions() meets a null state.
    std::shared_ptr<ITextLineEditorState> state() const override { return nullptr; }
};

// A child of a calculation item: a text line holding a text, an equation or no state, or a node of
// another kind.
struct Child
{
    // Page stands for a child that is not an item, OtherItem for an item that is not a text line.
    // The two single methods treat them differently: one counts pages when it looks for its result
    // line, the other does not.
    enum Form
    {
        Text,
        Equation,
        NoState,
        Page,
        OtherItem
    };
    Form form;
    // Read only for Text and Equation; the other forms ignore it.
    QString content;
};

Child text(const char* content)
{
    return {Child::Text, content};
}

// Turns a table entry into a finished node that can be appended. Every form returns from its own
// case, so the null at the end is reached only by a value outside the enum.
std::shared_ptr<INode> makeChild(const Child& child, const ModelServices& services)
{
    switch (child.form) {
    case Child::Text: {
        auto line = std::make_shared<TextLineItem>();
        auto state = std::make_shared<TextLineEditorTextState>();
        state->setText(child.content);
        line->setState(state);
        return completedNode(line);
    }
    case Child::Equation: {
        auto line = std::make_shared<TextLineItem>();
        // An equation is kept in a different state class from a text, but solutions() must hand
        // out its content in the same way.
        auto state = std::make_shared<TextLineEditorEquationState>();
        state->setEquation(child.content);
        line->setState(state);
        return completedNode(line);
    }
    case Child::NoState:
        return completedNode(std::make_shared<StatelessTextLine>());
    case Child::Page:
        // Pages come from the services' generic factory by id, as this file has no class for them
        // at hand.
        return services.create<INode>("DOCUMENTPAGE");
    case Child::OtherItem:
        return AbstractItemFactory::s_createItem();
    }
    return nullptr;
}

// The order in the table becomes the child index that solutions() works with. The item must come
// from a factory, since one built by its constructor alone has no components to append to.
void appendChildren(INode& item, const std::vector<Child>& children, const ModelServices& services)
{
    for (const Child& child : children)
        item.hierarchy()->appendChild(makeChild(child, services));
}

} // namespace

// Compares new and edited items with stored files and then reads the edited file back. Because it
// reads the file and not a fresh save, a change in the format shows even if writing and reading
// changed together.
TEST_F(LoadedModelTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackEqual)
{
    for (const Kind* kind : kinds()) {
        SCOPED_TRACE(kind->id.toStdString());
        const std::string& name = kind->golden;
        const auto item = create(kind->id);
        // Stops the test here on a wrong type, because the generic factory answers an unknown id
        // with a node of type UNDEFINED and not with null.
        ASSERT_EQ(item->type(), kind->id);
        const Json fresh = save(*item);
        expectGolden(fresh, name + ".json");
        EXPECT_FALSE(fresh.contains("$(type)"));
        const std::vector<std::string> keys = keysOf(fresh);
        // Takes as many keys from the end as the kind has of its own, for example the last seven
        // of a single written method. The keys of the base must therefore come first, and the own
        // ones in table order.
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<long>(kind->ownKeys.size()), keys.end()),
                  kind->ownKeys);

        kind->edit(*item);
        expectGolden(save(*item), name + "Edited.json");

        const auto read = create(kind->id);
        // this-> is needed because the local variable read hides the member function of the same
        // name.
        this->read(*read, readGolden(name + "Edited.json"));
        // Checked both by operator== and by the saved JSON: the first could miss a property it
        // does not compare, the second a field that is not saved.
        EXPECT_TRUE(*read == *item);
        EXPECT_EQ(save(*read), save(*item));
        EXPECT_EQ(dynamic_cast<const IItem&>(*read).supportedGeneratorMode(), kind->mode);
    }
}

// Covers both levels of creation. A kind's own factory answers a foreign id with null, while the
// generic factory answers an unknown one with an UNDEFINED node, so callers have to test for
// different things.
TEST_F(WrittenMethodItemsTest, FactoriesMakeOnlyTheirOwnKindAndTheLaterRegistrationWins)
{
    for (const Kind* kind : kinds()) {
        SCOPED_TRACE(kind->id.toStdString());
        const auto factory = kind->factory(services.registry);
        const auto first = factory->createNode(kind->id);
        const auto second = factory->createNode(kind->id);
        ASSERT_NE(first, nullptr);
        // Compares the pointers: each call must make a node of its own. That the two are equal in
        // value is checked further down.
        EXPECT_NE(first, second);
        EXPECT_EQ(first->type(), kind->id);
        // The hierarchy and the font properties are components, so the factory must install them
        // before it returns the node.
        EXPECT_NE(first->hierarchy(), nullptr);
        EXPECT_NE(dynamic_cast<const BaseItem&>(*first).baseFontProperties(), nullptr);
        EXPECT_TRUE(*first == *second);

        for (const Kind* other : kinds()) {
            if (other != kind) {
                EXPECT_EQ(factory->createNode(other->id), nullptr);
            }
        }
        // Ids are case-sensitive, so the lower-case form is refused just like a null id or the id
        // of an unrelated item.
        for (const QString& type : {kind->id.toLower(), QString(), QStringLiteral("TEXTLINE_ITEM")})
            EXPECT_EQ(factory->createNode(type), nullptr) << type.toStdString();
        EXPECT_EQ(services.nodeFactory->createNode(kind->id)->type(), kind->id);
        for (const QString& type : {kind->id.toLower(), QString()})
            EXPECT_EQ(services.nodeFactory->createNode(type)->type(), "UNDEFINED");
    }

    // Later entries for the same ids: a generic factory made afterwards uses them.
    using CountingSingle = CountingFactory<SingleWrittenMethodItemFactory>;
    using CountingPartial = CountingFactory<SinglePartialWrittenMethodItemFactory>;
    using CountingBlock = CountingFactory<WrittenMethodsItemFactory>;
    // These three must be registered before the generic factory below is made. The one in services
    // was made with the fixture, earlier than these entries, so it is no use for this check.
    const NodeFactoryRegistrator<CountingSingle> single(ISingleWrittenMethodItem::NODE_TYPE_ID);
    const NodeFactoryRegistrator<CountingPartial> partial(ISinglePartialWrittenMethodItem::NODE_TYPE_ID);
    const NodeFactoryRegistrator<CountingBlock> block(IWrittenMethodsItem::NODE_TYPE_ID);
    const GenericNodeFactory generic(services.registry);
    for (const Kind* kind : kinds())
        EXPECT_EQ(generic.createNode(kind->id)->type(), kind->id);
    // The loop above asked for each id once. A count of 1 shows that the later entry made the
    // node; the type alone would not, since both registrations give the same one.
    EXPECT_EQ(CountingSingle::s_made, 1);
    EXPECT_EQ(CountingPartial::s_made, 1);
    EXPECT_EQ(CountingBlock::s_made, 1);
}

// Runs the rows built by setterRow and then makes sure that no own key was left without one.
TEST_F(WrittenMethodItemsTest, EverySetterEmitsOncePerChange)
{
    for (const Kind* kind : kinds()) {
        for (const auto& [name, check] : kind->setters) {
            SCOPED_TRACE(kind->id.toStdString() + " " + name);
            // A fresh item for each row, so the initial value is the default and no earlier row
            // has touched it. The temporary lives until the call ends, which is as long as the
            // check needs it.
            check(*create(*kind));
        }
        // Every own key has its row.
        std::vector<std::string> covered;
        for (const auto& row : kind->setters)
            covered.push_back(row.first);
        // Compares names and order, so a property added to ownKeys fails here until its row is
        // added at the same place.
        EXPECT_EQ(covered, kind->ownKeys);
    }
}

// Loading must set the values without announcing them, unlike the setters, which emit for each
// change.
TEST_F(WrittenMethodItemsTest, ReadingTheOwnKeysStoresThemWithoutSignals)
{
    for (const Kind* kind : kinds()) {
        SCOPED_TRACE(kind->id.toStdString());
        const auto edited = create(*kind);
        kind->edit(*edited);
        const Json source = save(*edited);
        const auto item = create(*kind);
        // Starts from the item's own document and swaps in only the own keys of the edited one.
        // The base flag that edit also set stays out, so the load changes nothing but the keys
        // under test.
        Json json = save(*item);
        for (const std::string& key : kind->ownKeys)
            json[key] = source.at(key);

        // Connected only after the item is complete, so signals from its creation do not count.
        SignalCounter counter(item->changedSignal());
        load(*item, json, services);
        EXPECT_EQ(counter.count(), 0);
        const Json read = save(*item);
        for (const std::string& key : kind->ownKeys)
            EXPECT_EQ(read.at(key), source.at(key)) << key;

        expectMissingKeysKeepValues(dynamic_cast<BaseItem&>(*item));
    }
}

// Loading accepts colour components outside 0 to 255 as long as they fit an int, and saving must
// write them back unchanged. Only the getter shows the problem, by returning an invalid QColor.
TEST_F(WrittenMethodItemsTest, ColoursOutOfRangeAreKeptAsStoredAndOfferedInvalid)
{
    const auto block = std::dynamic_pointer_cast<WrittenMethodsItem>(create(writtenMethods()));
    const auto partial = std::dynamic_pointer_cast<SinglePartialWrittenMethodItem>(create(singlePartialWrittenMethod()));
    // 300 is above the range and -1 below it, while 0 and 255 are legal, so one array covers both
    // sides.
    const Json stored = Json::array({300, 0, -1, 255});
    Json json = save(*block);
    json["mathGridLineColor"] = stored;
    load(*block, json, services);
    json = save(*partial);
    json["highlightSecondSummandBoxColor"] = stored;
    load(*partial, json, services);

    EXPECT_FALSE(block->mathGridLineColor().isValid());
    EXPECT_FALSE(partial->highlightSecondSummandBoxColor().isValid());
    EXPECT_EQ(save(*block).at("mathGridLineColor"), stored);
    EXPECT_EQ(save(*partial).at("highlightSecondSummandBoxColor"), stored);
    // Any valid colour differs from the stored one.
    SignalCounter changes(block->changedSignal());
    // Four zeros still make a valid, fully transparent QColor, whereas a default-constructed one
    // is invalid. The setter must see the difference and emit.
    block->setMathGridLineColor(QColor(0, 0, 0, 0));
    EXPECT_EQ(changes.count(), 1);
}

// Unlike the number, flag, size and colour keys, these two never refuse a value on reading: what
// they do not recognise becomes the first name of the table, Austrian or Addition.
TEST_F(WrittenMethodItemsTest, OperationAndSubtractionMethodAreStoredByName)
{
    struct Case
    {
        std::string key;
        Json stored;
        // The name expected in the next save, which is not always the stored one.
        std::string reads;
    };
    // Names must match exactly, so "american" and "division" fall back. So do numbers: a stored 1
    // reads as Austrian and a stored 4 as Addition, although adjustJsonValue further down does
    // turn numbers into names.
    const std::vector<Case> cases = {
        {"subtractionMethod", "American", "American"},
        {"subtractionMethod", "BavarianLPplus", "BavarianLPplus"},
        {"subtractionMethod", "american", "Austrian"},
        {"subtractionMethod", "Bavarian", "Austrian"},
        {"subtractionMethod", 1, "Austrian"},
        {"subtractionMethod", nullptr, "Austrian"},
        {"subtractionMethod", Json::array({"American"}), "Austrian"},
        {"arithmeticOperation", "Division", "Division"},
        {"arithmeticOperation", "division", "Addition"},
        {"arithmeticOperation", 4, "Addition"},
        {"arithmeticOperation", nullptr, "Addition"},
        {"arithmeticOperation", Json::object(), "Addition"},
    };
    for (const Kind* kind : kinds()) {
        for (const Case& c : cases) {
            // The partial method has no subtractionMethod, so those cases do not apply to it.
            if (std::find(kind->ownKeys.begin(), kind->ownKeys.end(), c.key) == kind->ownKeys.end())
                continue;
            SCOPED_TRACE(kind->id.toStdString() + " " + c.key + ": " + c.stored.dump());
            const auto item = create(*kind);
            Json json = save(*item);
            // Start from another value than the expected one, so the read shows.
            if (c.key == "subtractionMethod")
                json[c.key] = c.reads == "American" ? "BavarianLPplus" : "American";
            else
                json[c.key] = c.reads == "Multiplication" ? "Subtraction" : "Multiplication";
            // Loads the other value first. For "american" the item holds American after this load
            // and must give Austrian after the next, which shows that an unknown name resets the
            // value and does not just leave it alone.
            load(*item, json, services);
            json[c.key] = c.stored;
            load(*item, json, services);
            EXPECT_EQ(save(*item).at(c.key), c.reads);
        }
    }

    // adjustJsonValue takes a number as a position in the name table: 0, 1 and 2 give the three
    // names, while 7 and -1 lie outside and give the first. Strings pass through unchecked, so "x"
    // stays "x".
    const std::vector<std::pair<Json, Json>> normalised = {
        {0, "Austrian"}, {1, "American"}, {2, "BavarianLPplus"}, {7, "Austrian"}, {-1, "Austrian"},
        {"American", "American"}, {"x", "x"}};
    for (const auto& [value, expected] : normalised) {
        SCOPED_TRACE(value.dump());
        // The node is a temporary, but it lives to the end of the full expression, and the
        // property found in it is not used after that.
        EXPECT_EQ(properties(*create(singleWrittenMethod())).findProperty("subtractionMethod")->adjustJsonValue(value),
                  expected);
        EXPECT_EQ(properties(*create(writtenMethods())).findProperty("subtractionMethod")->adjustJsonValue(value),
                  expected);
    }
    EXPECT_EQ(properties(*create(singlePartialWrittenMethod())).findProperty("arithmeticOperation")->adjustJsonValue(3),
              "Multiplication");

    // Values outside the tables are written with the first name.
    SingleWrittenMethodItem single;
    // The setter stores the number without checking it; the fallback to a name happens on saving.
    // The block item below does the same for a negative value.
    single.setSubtractionMethod(static_cast<SubtractionMethod>(7));
    single.setArithmeticOperation(static_cast<ArithmeticOperation>(42));
    EXPECT_EQ(save(single).at("subtractionMethod"), "Austrian");
    EXPECT_EQ(save(single).at("arithmeticOperation"), "Addition");
    WrittenMethodsItem block;
    block.setSubtractionMethod(static_cast<SubtractionMethod>(-2));
    EXPECT_EQ(save(block).at("subtractionMethod"), "Austrian");
}

// The child that holds the result depends on the operation. For pure addition or subtraction it is
// the one right after the operands, at index numExerciseValues; for the others it is the third
// child, whatever the count.
TEST_F(WrittenMethodItemsTest, SingleWrittenMethodReportsItsResultLine)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation operation;
        int values;
        std::vector<Child> children;
        QList<QString> solutions;
    };
    // With two summands the result is child 2, "623"; with three it is child 3, "100".
    // Multiplication ignores its count of 3 and takes child 2, "36", not "99". Mixed operations
    // with a count of 0 also take child 2, "3". Pages count towards the index here, so a page at
    // child 2 gives an empty list and no search goes on past it.
    const std::vector<Case> cases = {
        {"addition of two", ArithmeticOperation::Addition, 2, {text("345"), text("278"), text("623")}, {"623"}},
        {"addition of three",
         ArithmeticOperation::Addition,
         3,
         {text("345"), text("278"), text("623"), text("100")},
         {"100"}},
        {"subtraction", ArithmeticOperation::Subtraction, 2, {text("9"), text("4"), text("5")}, {"5"}},
        {"multiplication takes the third line",
         ArithmeticOperation::Multiplication,
         3,
         {text("12"), text("3"), text("36"), text("99")},
         {"36"}},
        {"mixed operations take the third line",
         ArithmeticOperation::AdditionAndSubtraction,
         0,
         {text("1"), text("2"), text("3")},
         {"3"}},
        {"a page at the index", ArithmeticOperation::Addition, 2, {text("1"), text("2"), {Child::Page, ""}}, {}},
        {"another item at the index",
         ArithmeticOperation::Addition,
         2,
         {text("1"), text("2"), {Child::OtherItem, ""}},
         {}},
        {"empty text", ArithmeticOperation::Addition, 2, {text("1"), text("2"), text(""), text("7")}, {}},
        {"equation", ArithmeticOperation::Addition, 1, {text("1"), {Child::Equation, "3+4"}}, {"3+4"}},
        {"no state", ArithmeticOperation::Addition, 2, {text("1"), text("2"), {Child::NoState, ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = std::dynamic_pointer_cast<SingleWrittenMethodItem>(create(singleWrittenMethod()));
        item->setArithmeticOperation(c.operation);
        item->setNumExerciseValues(c.values);
        // Appended after the setters; the result is worked out when solutions() is called, from
        // the children and values of that moment.
        appendChildren(*item, c.children, services);
        EXPECT_EQ(item->solutions(), c.solutions);
    }
}

// An index without a child is an error here: solutions() throws and logs one warning. That differs
// from a child of the wrong sort, which gives an empty list.
TEST_F(WrittenMethodItemsTest, SingleWrittenMethodWithoutItsResultLineFailsLogged)
{
    struct Case
    {
        const char* name;
        ArithmeticOperation operation;
        int values;
        int children;
    };
    // Three children have the indexes 0 to 2, so a count of 3 is already one too far. Negative
    // counts and INT_MAX must end in the same error and not wrap round to a child that exists.
    // Division asks for child 2 whatever its count, and with no children that is missing too.
    const std::vector<Case> cases = {
        {"no children", ArithmeticOperation::Addition, 2, 0},
        {"no children for the third line", ArithmeticOperation::Division, 2, 0},
        {"one line short", ArithmeticOperation::Addition, 3, 3},
        {"negative count", ArithmeticOperation::Addition, -1, 3},
        {"most negative count", ArithmeticOperation::Subtraction, INT_MIN, 3},
        {"largest count", ArithmeticOperation::Addition, INT_MAX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = std::dynamic_pointer_cast<SingleWrittenMethodItem>(create(singleWrittenMethod()));
        item->setArithmeticOperation(c.operation);
        item->setNumExerciseValues(c.values);
        appendChildren(*item, std::vector<Child>(static_cast<std::size_t>(c.children), text("5")), services);
        const Json before = save(*item);

        // Set up before the call, so the warning written on the way out is caught, and made anew
        // for each case, so that exactly one is expected.
        LogCapture log;
        const std::string message = thrownMessage<BaseException>([&] { item->solutions(); });
        EXPECT_EQ(message, "Trying to access child by index that is out-of-range");
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings().front().find("Trying to access child by index that is out-of-range"),
                  std::string::npos);
        // The failed call must leave the item as it was, with its values and its children.
        EXPECT_EQ(save(*item), before);
        EXPECT_EQ(item->hierarchy()->childCount(), static_cast<std::size_t>(c.children));
    }
    // An item made without its components has no children either.
    LogCapture log;
    EXPECT_THROW(SingleWrittenMethodItem().solutions(), BaseException);
}

// Here the result is the third child that is an item. Pages are passed over, and too few items
// give an empty list, where the single written method would throw.
TEST_F(WrittenMethodItemsTest, SinglePartialWrittenMethodReportsItsThirdItemChild)
{
    const Child page{Child::Page, ""};
    // For 47, a page, 12 and 59 the items are 47, 12 and 59, so the answer is "59" although child
    // index 2 holds "12". Another item in third place does count, so the search ends there with an
    // empty list and does not go on to the "59" behind it.
    const std::vector<std::tuple<const char*, std::vector<Child>, QList<QString>>> cases = {
        {"three lines", {text("47"), text("12"), text("59")}, {"59"}},
        {"a page is not counted", {text("47"), page, text("12"), text("59")}, {"59"}},
        {"pages only", {page, page, page}, {}},
        {"two lines", {text("47"), page, text("12")}, {}},
        {"no children", {}, {}},
        {"empty third text and a fourth line", {text("47"), text("12"), text(""), text("59")}, {}},
        {"a fourth line is ignored", {text("47"), text("12"), text("59"), text("60")}, {"59"}},
        {"an equation", {text("47"), text("12"), {Child::Equation, "47+12"}}, {"47+12"}},
        {"another item third", {text("47"), text("12"), {Child::OtherItem, ""}, text("59")}, {}},
        {"no state third", {text("47"), text("12"), {Child::NoState, ""}}, {}},
    };
    for (const auto& [name, children, solutions] : cases) {
        SCOPED_TRACE(name);
        const auto item = create(singlePartialWrittenMethod());
        appendChildren(*item, children, services);
        EXPECT_EQ(dynamic_cast<const IItem&>(*item).solutions(), solutions);
    }
    // Without components there are no children, which is an empty result here and not an
    // exception.
    EXPECT_TRUE(SinglePartialWrittenMethodItem().solutions().isEmpty());
}

// Checks equality for changes in the base, in a flag and in the shape, and then for a field of
// each kind's own. Items of different kinds must never be equal, even when both are new.
TEST_F(WrittenMethodItemsTest, SingleItemsCompareEveryPropertyAndTheBlockItsFields)
{
    // Each change on a second item that makes it differ from a first, equal one.
    const std::vector<std::pair<const char*, std::function<void(INode&)>>> changes = {
        {"a base property", [](INode& node) { dynamic_cast<BaseItem&>(node).setEditable(false); }},
        {"a companion flag", [](INode& node) { dynamic_cast<BaseItem&>(node).setDraggableInZapt(true); }},
        {"the shape", [](INode& node) { dynamic_cast<BaseItem&>(node).shape()->setWidth(1); }},
    };
    for (const Kind* kind : kinds()) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(kind->id.toStdString() + " " + name);
            const auto first = create(*kind);
            const auto second = create(*kind);
            // Confirms that the two start out equal; without it the inequality below could have
            // another cause.
            EXPECT_TRUE(*first == *second);
            change(*second);
            EXPECT_FALSE(*first == *second);
            EXPECT_TRUE(*first != *second);
        }
        for (const Kind* other : kinds()) {
            if (other != kind) {
                EXPECT_FALSE(*create(*kind) == *create(*other));
            }
        }
    }

    SingleWrittenMethodItem single;
    SingleWrittenMethodItem otherSingle;
    otherSingle.setSubtractionMethod(SubtractionMethod::American);
    // The cast makes the comparison go through the node interface, as it does for callers that
    // only hold an INode.
    EXPECT_FALSE(static_cast<const INode&>(single) == otherSingle);
    SinglePartialWrittenMethodItem partial;
    SinglePartialWrittenMethodItem otherPartial;
    // Differs from the default in alpha alone, so the comparison must not stop at red, green and
    // blue.
    otherPartial.setHighlightSecondSummandBoxColor(QColor(230, 230, 230, 254));
    EXPECT_FALSE(static_cast<const INode&>(partial) == otherPartial);
    WrittenMethodsItem block;
    WrittenMethodsItem otherBlock;
    otherBlock.setSubtractionMethod(SubtractionMethod::BavarianLPplus);
    EXPECT_FALSE(static_cast<const INode&>(block) == otherBlock);
    // Putting the default back must make the two equal again: only the present values count, not
    // that something was once set.
    otherBlock.setSubtractionMethod(SubtractionMethod::Austrian);
    EXPECT_TRUE(static_cast<const INode&>(block) == otherBlock);
}

// Lookups return the saved form of a property, so an operation comes back as its name and not as a
// number. Unknown keys and arrays give nullopt.
TEST_F(WrittenMethodItemsTest, PropertyLookupsAnswerFromTheNewKinds)
{
    for (const Kind* kind : kinds()) {
        SCOPED_TRACE(kind->id.toStdString());
        const auto item = create(*kind);
        const auto& base = dynamic_cast<const BaseItem&>(*item);
        dynamic_cast<BaseItem&>(*item).shape()->setWidth(640);
        EXPECT_EQ(base.findPropertyValue("arithmeticOperation"), QVariant(QStringLiteral("Addition")));
        EXPECT_EQ(base.findPropertyValue("placeLinesCentered"), QVariant(false));
        EXPECT_EQ(base.findPropertyValue("nothing"), std::nullopt);
        // The list names the sub-objects to step through, and the second argument is the property
        // inside the last of them.
        EXPECT_EQ(base.findPropertyValue({"shape"}, "width"), QVariant(640));
        EXPECT_EQ(base.findPropertyValue({"shape"}, "rotationAngle"), QVariant(0.0));
        EXPECT_TRUE(base.hasSubObject({"shape"}));
        // A path must end at an object: width is a plain value inside the shape, and cellSizeLP,
        // where a kind has it, is an array.
        EXPECT_FALSE(base.hasSubObject({"shape", "width"}));
        EXPECT_FALSE(base.hasSubObject({"cellSizeLP"}));
        LogCapture log;
        // Asking for the whole shape as a value is an error and not nullopt, since turning a
        // sub-object into JSON needs an object manager that this call does not have.
        EXPECT_EQ(thrownMessage<BaseException>([&] { base.findPropertyValue("shape"); }),
                  "toJson requires an object manager for sub-object property 'shape'");
    }
    // Arrays give no value; a stored integer keeps its low 32 bits.
    const auto single = create(singleWrittenMethod());
    EXPECT_EQ(dynamic_cast<const BaseItem&>(*single).findPropertyValue("cellSizeLP"), std::nullopt);
    EXPECT_EQ(dynamic_cast<const BaseItem&>(*single).findPropertyValue("subtractionMethod"),
              QVariant(QStringLiteral("Austrian")));
    Json json = save(*single);
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1. The value 2147483648 further down is 2^31,
    // whose bits read as INT_MIN. Such integers are accepted on loading, while the floating-point
    // 1e300 is refused as out of range.
    json["numExerciseValues"] = 4294967297ULL;
    load(*single, json, services);
    EXPECT_EQ(dynamic_cast<const BaseItem&>(*single).findPropertyValue("numExerciseValues"), QVariant(1));
    json["numExerciseValues"] = 2147483648ULL;
    load(*single, json, services);
    EXPECT_EQ(dynamic_cast<const BaseItem&>(*single).findPropertyValue("numExerciseValues"), QVariant(INT_MIN));
    const auto block = create(writtenMethods());
    EXPECT_EQ(dynamic_cast<const BaseItem&>(*block).findPropertyValue("mathGridLineColor"), std::nullopt);
    EXPECT_EQ(dynamic_cast<const BaseItem&>(*block).findPropertyValue("cellWidth"), QVariant(500));
}

// Tries documents that cannot be read, in three steps: one bad value per document, nesting too
// deep for the parser, and nesting that the parser accepts but the key does not.
TEST_F(WrittenMethodItemsTest, HostileDocumentsAreRefusedByKeyOrKeepTheValues)
{
    for (const Kind* kind : kinds()) {
        SCOPED_TRACE(kind->id.toStdString());
        LogCapture log;
        // Started once per kind and read at the end, so the limit of 1000 ms covers all documents
        // of that kind together.
        const ThreadCpuTimer cpu;
        for (const BadValue& c : kind->badValues) {
            SCOPED_TRACE(c.key + ": " + c.value.dump());
            // A fresh item for each bad value, so that one failed load cannot affect the next.
            const auto item = create(*kind);
            Json json = save(*item);
            const Json before = json.at(c.key);
            json[c.key] = c.value;
            const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
            // The error must name the key, so that a reader of the message can find the place in
            // the document.
            EXPECT_NE(message.find("Failed to deserialize Framework B property '" + c.key + "'"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            // Only the refused key is compared: it must still hold the value from before the load.
            EXPECT_EQ(save(*item).at(c.key), before);
        }

        // Nesting far beyond any document stops at the parser, before any item reads it.
        const auto item = create(*kind);
        std::string text = save(*item).dump();
        // Drops the closing brace so that one more entry can be added by hand; the brace is put
        // back at the end of the next line. The text is built as a string because it has to reach
        // the parser unparsed.
        text.pop_back();
        text += ",\"" + kind->ownKeys.back() + "\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
        // Only the parser is called here, so the error cannot come from an item.
        EXPECT_NE(thrownMessage<BaseException>([&] { serialization::parseJson(text); }).find("nesting exceeds"),
                  std::string::npos);

        // Nesting the parser lets through is a wrong type of the key.
        Json nested = 5;
        // Wraps the 5 in 100 arrays, which is within the parser's limit, so the refusal has to
        // come from the property.
        for (int i = 0; i < 100; ++i)
            nested = Json::array({std::move(nested)});
        // (An operation name reads anything, so the size of the single partial method takes the place.)
        const std::string& key = kind->ownKeys.front() == "arithmeticOperation" ? kind->ownKeys[1] : kind->ownKeys[0];
        Json json = save(*item);
        json[key] = std::move(nested);
        const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
        EXPECT_NE(message.find("property '" + key + "'"), std::string::npos) << message;
        EXPECT_LT(cpu.milliseconds(), 1000.0);
    }
}
