/*
 * Tests the state that items inherit from their base class: JSON keys, behaviour flags, generator
 * modes, solutions, page lookup, equality, and the shape, font and image objects an item holds. A
 * typical test makes an item, attaches a counter or log to its signals, changes it through setters
 * or by loading JSON, and then compares signals, values and object identity. Counters are attached
 * after the set-up, or reset, so that the count covers the step under test alone. Identity is
 * checked because an item is expected to keep its shape and font objects and take over values.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/ItemShape.h>
#include <Tessel/impl/ReplacementImage.h>
#include <Tessel/impl/UndefinedItem.h>

#include <Plinth/Comparable.h>
#include <Plinth/DefaultComponents.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// An item kind with a generator mode of its choice and solutions of its own.
class SolutionItem : public BaseItem, public Comparable<SolutionItem, INode>
{
public:
    explicit SolutionItem(SupportedDrillforgeMode mode, QList<QString> own = {}) : BaseItem(mode), m_own(std::move(own))
    {
    }

    const QString& type() const override
    {
        static const QString type = QStringLiteral("SOLUTION_ITEM");
        return type;
    }
    // Own solutions count in addition to those the base class finds, and solutions puts them
    // first.
    bool hasSolutions() const override { return !m_own.isEmpty() || BaseItem::hasSolutions(); }
    QList<QString> solutions() const override { return m_own + BaseItem::solutions(); }

    // m_own is left out, so items that differ just in their own solutions count as equal.
    bool equals(const SolutionItem& other) const { return BaseItem::equals(other); }
    using Comparable<SolutionItem, INode>::operator==;
    using Comparable<SolutionItem, INode>::operator!=;

private:
    QList<QString> m_own;
};

template <class Node, class... Args>
std::shared_ptr<Node> completed(Args&&... args)
{
    // The node is owned by a shared pointer before its components are installed. Tests that need
    // an item without a hierarchy call make_shared directly instead.
    auto node = std::make_shared<Node>(std::forward<Args>(args)...);
    installDefaultComponents(node);
    return node;
}

std::shared_ptr<UndefinedItem> newItem()
{
    return std::dynamic_pointer_cast<UndefinedItem>(AbstractItemFactory::s_createItem());
}

// All signals go into one log, so the tests can check the order in which they are sent as well as
// their number.
void watchItem(SignalLog& log, BaseItem& item)
{
    log.watch(item.changedSignal(), "changed");
    log.watch(item.invisibleAtStartInZaptChangedSignal(), "invisibleAtStart");
    log.watch(item.visibilityToggleInZaptChangedSignal(), "visibilityToggle");
    log.watch(item.draggableInZaptChangedSignal(), "draggable");
    log.watch(item.invalidationSignal(), "invalidation");
}

class BaseItemTest : public ::testing::Test
{
protected:
    ModelServices services;
};

} // namespace

TEST_F(BaseItemTest, NewItemWritesTheBaseKeysOnly)
{
    const auto item = newItem();
    const Json json = save(*item);
    // The list has neither "behavior" nor "replacementImage": an item without them leaves the keys
    // out.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"autoGenerateResults", "creationDocVersion", "editable",
                                                       "selectable", "renderInForeground", "baseFontProperties", "shape"}));
    EXPECT_EQ(json["autoGenerateResults"], false);
    EXPECT_EQ(json["creationDocVersion"], -70);
    EXPECT_EQ(json["editable"], true);
    EXPECT_EQ(json["selectable"], true);
    EXPECT_EQ(json["renderInForeground"], false);
    EXPECT_EQ(json["shape"]["$(type)"], "ItemShape");

    LogCapture capture;
    // The message names the font properties because they are written before the shape, so they are
    // the first sub-object to need the missing manager.
    EXPECT_EQ(thrownMessage<BaseException>([&] { item->toJson(JsonPointer(), nullptr); }),
              "toJson requires an object manager for sub-object property 'baseFontProperties'");
}

TEST_F(BaseItemTest, MatchesTheGoldenFileAndReadsItBackEqual)
{
    const auto item = newItem();
    // These values differ from those of a new item, so a key that reading skipped would show up in
    // the comparison with the item read back.
    item->setAutoGenerateResults(true);
    item->setCreationDocVersion(12);
    item->setEditable(false);
    item->setRenderInForeground(true);
    item->setDraggableInZapt(true);
    item->setReplacementImageData(std::make_shared<QByteArray>("\x89PNG\r\n"));
    item->baseFontProperties()->setFaceName(QStringLiteral("Verdana"));
    item->shape()->setRectangle(QRect(100, 200, 3000, 1500));
    item->shape()->setRotationAngle(45.5f);
    const Json json = save(*item);
    expectGolden(json, "UndefinedItem.json");

    const auto read = newItem();
    SignalCounter changes(read->changedSignal());
    load(*read, readGolden("UndefinedItem.json"), services);
    // The base keys report what they change while they are read.
    EXPECT_GT(changes.count(), 0);
    EXPECT_TRUE(*read == static_cast<const INode&>(*item));
    EXPECT_EQ(save(*read), json);

    // Reading the same values again changes nothing.
    changes.reset();
    load(*read, json, services);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(BaseItemTest, ReadingTheBaseKeysEmitsWhereAValueDiffers)
{
    const auto item = newItem();
    const auto font = item->baseFontProperties();
    const auto shape = item->shape();
    item->setReplacementImageData(std::make_shared<QByteArray>("data"));
    // Taken before the counter is attached and with the image included, so each load below differs
    // from the item in known keys alone.
    Json json = save(*item);
    SignalCounter changes(item->changedSignal());

    json["editable"] = false;
    load(*item, json, services);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(item->editable());

    // Without the key the image goes; font properties and shape stay, as objects and values.
    json.erase("replacementImage");
    json.erase("baseFontProperties");
    json["shape"]["width"] = 10;
    changes.reset();
    load(*item, json, services);
    EXPECT_EQ(item->replacementImage(), nullptr);
    EXPECT_EQ(item->baseFontProperties(), font);
    EXPECT_EQ(item->shape(), shape);
    EXPECT_EQ(shape->width(), 10);
    // One change for the image that goes and one for the shape's new width; the missing font key
    // adds none.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(BaseItemTest, BehaviourFlagsCreateAndRemoveTheRecord)
{
    const auto item = newItem();
    SignalLog log;
    watchItem(log, *item);

    // Clearing a flag that was not set must neither create a record nor send a signal.
    item->setVisibilityToggleInZapt(false);
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    EXPECT_FALSE(item->behavior());

    item->setDraggableInZapt(true);
    // The flag's own signal comes first and the general one after it.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"draggable", "changed"}));
    EXPECT_TRUE(item->draggableInZapt());
    EXPECT_EQ(save(*item)["behavior"],
              serialization::parseJson(R"({"invisibleAtStart": false, "visibilityToggle": false, "draggable": true})"));

    item->setDraggableInZapt(true);
    EXPECT_EQ(log.take(), std::vector<std::string>{});

    // Clearing the last flag that is set drops the whole record, so the key disappears from the
    // JSON again.
    item->setDraggableInZapt(false);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"draggable", "changed"}));
    EXPECT_FALSE(item->behavior());
    EXPECT_FALSE(save(*item).contains("behavior"));
}

TEST_F(BaseItemTest, RemovingTheBehaviourReportsEachFlagAndOneChange)
{
    const auto item = newItem();
    item->setInvisibleAtStartInZapt(true);
    item->setDraggableInZapt(true);
    SignalLog log;
    watchItem(log, *item);

    item->setBehavior(std::nullopt);
    // Just the two flags that were set are reported, followed by one general change for both.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"invisibleAtStart", "draggable", "changed"}));
    EXPECT_FALSE(item->behavior());

    // A record with three false flags is kept as given, and written.
    item->setBehavior(ZaptBehavior());
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    ASSERT_TRUE(item->behavior());
    EXPECT_EQ(save(*item)["behavior"],
              serialization::parseJson(R"({"invisibleAtStart": false, "visibilityToggle": false, "draggable": false})"));
    // The setter keeps a record of three false flags, so getting rid of it takes this separate
    // call.
    item->removeObsoleteBehavior();
    EXPECT_FALSE(item->behavior());

    ZaptBehavior toggled;
    toggled.setVisibilityToggle(true);
    toggled.setDraggable(true);
    item->setBehavior(toggled);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"visibilityToggle", "draggable", "changed"}));
    EXPECT_TRUE(item->visibilityToggleInZapt());

    // Reading a JSON without "behavior" removes the record.
    Json json = save(*item);
    json.erase("behavior");
    load(*item, json, services);
    EXPECT_FALSE(item->behavior());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"visibilityToggle", "draggable", "changed"}));
}

TEST_F(BaseItemTest, GeneratorModesDecideWhatIsSupportedAndActive)
{
    struct Case
    {
        IItem::SupportedDrillforgeMode mode;
        bool generatorSupported;
        bool manualSupported;
        // What the result generator and hasSolutions should answer once autoGenerateResults is on.
        bool activeWhenAutomatic;
    };
    const std::vector<Case> cases = {
        {IItem::NoGeneratorMode, false, false, false},
        {IItem::ManualModeOnly, false, true, false},
        {IItem::ResultGeneratorOnly, true, false, true},
        {IItem::ManualModeAndResultGenerator, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto item = completed<SolutionItem>(c.mode);
        EXPECT_EQ(item->supportedGeneratorMode(), c.mode);
        EXPECT_EQ(item->isResultGeneratorSupported(), c.generatorSupported);
        EXPECT_EQ(item->isManualModeSupported(), c.manualSupported);
        EXPECT_FALSE(item->isResultGeneratorActive());
        EXPECT_FALSE(item->hasSolutions());
        // The flag is stored and saved in all four modes but takes effect only where a result
        // generator is supported. With ManualModeOnly, for example, it reads back as true while
        // the generator stays inactive.
        item->setAutoGenerateResults(true);
        EXPECT_TRUE(item->autoGenerateResults());
        EXPECT_EQ(item->isResultGeneratorActive(), c.activeWhenAutomatic);
        EXPECT_EQ(item->hasSolutions(), c.activeWhenAutomatic);
        EXPECT_EQ(save(*item)["autoGenerateResults"], true);
    }
}

TEST_F(BaseItemTest, SolutionsComeFromTheChildItems)
{
    const auto item = completed<SolutionItem>(IItem::NoGeneratorMode);
    const auto first = completed<SolutionItem>(IItem::NoGeneratorMode);
    const auto second = completed<SolutionItem>(IItem::NoGeneratorMode, QList<QString>{"12", "7"});
    item->hierarchy()->appendChild(first);
    // A page among the children is no item and must be passed over when solutions are collected.
    item->hierarchy()->appendChild(services.create<INode>("DOCUMENTPAGE"));
    EXPECT_FALSE(item->hasSolutions());
    item->hierarchy()->appendChild(second);
    // The first child has no solutions, so this also shows that the search goes on past it.
    EXPECT_TRUE(item->hasSolutions());
    EXPECT_EQ(item->solutions(), (QList<QString>{"12", "7"}));

    // Without a hierarchy there are no children to ask.
    EXPECT_FALSE(std::make_shared<SolutionItem>(IItem::NoGeneratorMode)->hasSolutions());
    EXPECT_TRUE(std::make_shared<SolutionItem>(IItem::NoGeneratorMode)->solutions().isEmpty());
}

TEST_F(BaseItemTest, PageIsFoundThroughGroups)
{
    const auto document = services.create<INode>("DOCUMENT");
    const auto page = services.create<IDocumentPage>("DOCUMENTPAGE");
    const auto group = newItem();
    const auto item = newItem();
    document->hierarchy()->appendChild(page);
    page->hierarchy()->appendChild(group);
    group->hierarchy()->appendChild(item);
    // The item lies one level below the group, so its page is found by climbing more than one
    // parent.
    EXPECT_EQ(item->page(), page);
    EXPECT_EQ(group->page(), page);

    const auto onDocument = newItem();
    document->hierarchy()->appendChild(onDocument);
    // Three ways to have no page: a parent chain that holds none, no parent, and no hierarchy
    // component. Each gives null.
    EXPECT_EQ(onDocument->page(), nullptr);
    EXPECT_EQ(newItem()->page(), nullptr);
    EXPECT_EQ(std::make_shared<UndefinedItem>()->page(), nullptr);
}

TEST_F(BaseItemTest, EqualityComparesTheBaseStateButNotTheMode)
{
    const auto item = completed<SolutionItem>(IItem::NoGeneratorMode);
    const auto other = completed<SolutionItem>(IItem::ManualModeAndResultGenerator);
    // The cast makes the comparison go through the node interface, where the other object's class
    // is not known beforehand.
    EXPECT_TRUE(*item == static_cast<const INode&>(*other));

    other->setSelectedSubItemNo(2);
    EXPECT_FALSE(*item == static_cast<const INode&>(*other));
    other->setSelectedSubItemNo(-1);

    // Each part of the base state counts.
    const std::vector<std::function<void(BaseItem&)>> changes = {
        [](BaseItem& i) { i.setReplacementImageData(std::make_shared<QByteArray>("x")); },
        [](BaseItem& i) { i.baseFontProperties()->setHeight(20); },
        [](BaseItem& i) { i.shape()->setX(5); },
        [](BaseItem& i) { i.setRenderInForeground(true); },
        [](BaseItem& i) { i.addMissingBehavior(); },
        [](BaseItem& i) { i.setVisibilityToggleInZapt(true); },
    };
    // Each change is applied to a new item, so it is the one difference being compared. Even
    // addMissingBehavior, which is given no flag, makes the items unequal.
    for (std::size_t index = 0; index < changes.size(); ++index) {
        SCOPED_TRACE(index);
        const auto changed = completed<SolutionItem>(IItem::NoGeneratorMode);
        changes[index](*changed);
        EXPECT_FALSE(*item == static_cast<const INode&>(*changed));
        EXPECT_TRUE(*item != static_cast<const INode&>(*changed));
    }
    // Equal base values are not enough: an item of another class is unequal.
    EXPECT_FALSE(*item == static_cast<const INode&>(*newItem()));
}

TEST_F(BaseItemTest, ReplacementImageKeepsItsObject)
{
    const auto item = newItem();
    SignalCounter changes(item->changedSignal());
    // Clearing an image that is not there sends no signal, which is why the count below starts
    // from zero.
    item->setReplacementImageData(nullptr);
    EXPECT_EQ(item->replacementImage(), nullptr);

    const auto first = std::make_shared<ReplacementImage>();
    item->setReplacementImage(first);
    EXPECT_EQ(changes.count(), 1);

    // A second image's values go into the first; only the first's own change is forwarded.
    auto second = std::make_shared<ReplacementImage>();
    second->setImageData("bytes");
    item->setReplacementImage(second);
    EXPECT_EQ(item->replacementImage(), first);
    EXPECT_EQ(first->imageData(), QByteArray("bytes"));
    EXPECT_EQ(changes.count(), 2);
    // The values are already the same, so copying them a second time reports nothing.
    item->setReplacementImage(second);
    EXPECT_EQ(changes.count(), 2);

    item->resetReplacementImage();
    EXPECT_EQ(item->replacementImage(), nullptr);
    EXPECT_EQ(changes.count(), 3);
    // After the reset the item must no longer listen to its former image, so the count stays at 3.
    first->setImageData("later");
    EXPECT_EQ(changes.count(), 3);

    item->setReplacementImageData(std::make_shared<QByteArray>("new"));
    ASSERT_NE(item->replacementImage(), nullptr);
    EXPECT_EQ(item->replacementImage()->imageData(), QByteArray("new"));
    // The count goes from 3 to 5: giving data to an item without an image sends two signals,
    // whereas new values for a held image sent one.
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(BaseItemTest, AssigningFromAnotherItemSharesNoSubObject)
{
    const auto source = newItem();
    source->setReplacementImageData(std::make_shared<QByteArray>("image"));
    source->setDraggableInZapt(true);
    source->shape()->setWidth(99);

    const auto target = newItem();
    const auto shape = target->shape();
    const auto font = target->baseFontProperties();
    target->assignFrom(source.get());
    // Equal in value, while the checks below show that shape and font are still the target's own
    // objects and that the image is a separate one.
    EXPECT_TRUE(*target == static_cast<const INode&>(*source));
    EXPECT_EQ(target->shape(), shape);
    EXPECT_EQ(target->baseFontProperties(), font);
    ASSERT_NE(target->replacementImage(), nullptr);
    EXPECT_NE(target->replacementImage(), source->replacementImage());

    // Editing the source afterwards would show in the target if the two shared the image or its
    // bytes.
    source->replacementImage()->setImageData("edited");
    EXPECT_EQ(target->replacementImage()->imageData(), QByteArray("image"));
}

TEST_F(BaseItemTest, ShapeAndFontValuesAreCopiedIntoTheHeldObjects)
{
    const auto item = newItem();
    const auto shape = item->shape();
    const auto font = item->baseFontProperties();
    SignalCounter changes(item->changedSignal());
    // Null is ignored, so an item keeps its shape and font, and setting the object it already
    // holds changes nothing.
    item->setShape(nullptr);
    item->setShape(shape);
    item->setBaseFontProperties(nullptr);
    item->setBaseFontProperties(font);
    EXPECT_EQ(changes.count(), 0);

    item->setShape(std::make_shared<ItemShape>(QRect(1, 2, 3, 4), 10.0f));
    EXPECT_EQ(item->shape(), shape);
    EXPECT_EQ(shape->rectangle(), QRect(1, 2, 3, 4));
    // Position, size and angle all change, but they are copied in one step and the item reports
    // once.
    EXPECT_EQ(changes.count(), 1);

    auto otherFont = std::make_shared<FontProperties>();
    otherFont->setHeight(30);
    item->setBaseFontProperties(otherFont);
    EXPECT_EQ(item->baseFontProperties(), font);
    EXPECT_EQ(font->height(), 30);
    EXPECT_EQ(changes.count(), 2);
}

// The item forwards its shape's and font's changes first, before their own listeners, however late
// anyone asks for either signal; the held objects may outlive the item.
TEST_F(BaseItemTest, ShapeAndFontChangesReachTheItemFirstWheneverTheirSignalsAreMade)
{
    // Both orders are tried because an item that began forwarding only when its own signal was
    // first requested would come second whenever the shape's listener had been attached earlier.
    for (const bool ownListenerFirst : {true, false}) {
        SCOPED_TRACE(ownListenerFirst ? "own listener first" : "item listener first");
        const auto item = newItem();
        SignalLog log;
        if (ownListenerFirst) {
            log.watch(item->shape()->changedSignal(), "shape");
            log.watch(item->baseFontProperties()->changedSignal(), "font");
            log.watch(item->changedSignal(), "item");
        } else {
            log.watch(item->changedSignal(), "item");
            log.watch(item->shape()->changedSignal(), "shape");
            log.watch(item->baseFontProperties()->changedSignal(), "font");
        }
        item->shape()->setWidth(77);
        item->baseFontProperties()->setHeight(33);
        // Each change gives a pair, with the item's signal before that of the object that changed.
        EXPECT_EQ(log.take(), (std::vector<std::string>{"item", "shape", "item", "font"}));
    }

    // Read while neither held object's signal was ever asked for: the item still hears each change.
    const auto item = newItem();
    Json json = save(*item);
    json["shape"]["x"] = 9;
    json["baseFontProperties"]["height"] = 21;
    // Just the item's signal is requested here; the shape and font are left without listeners of
    // their own until after the load.
    SignalCounter changes(item->changedSignal());
    load(*item, json, services);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(item->shape()->x(), 9);

    // Held objects that outlive their item, with and without a made signal, reach nothing.
    auto gone = newItem();
    const auto shape = gone->shape();
    const auto font = gone->baseFontProperties();
    // The shape gets a signal before the item goes and the font does not, so both kinds of
    // forwarding are covered.
    SignalCounter shapeChanges(shape->changedSignal());
    gone.reset();
    // These calls would reach a destroyed item if its forwarding had outlived it. The shape's own
    // listener still hears the change once.
    shape->setWidth(5);
    font->setHeight(50);
    EXPECT_EQ(shapeChanges.count(), 1);
    SignalCounter fontChanges(font->changedSignal());
    font->setHeight(51);
    EXPECT_EQ(fontChanges.count(), 1);
}

namespace {

// What a shape holds, down to the sign of a zero angle.
std::tuple<int, int, int, int, float, bool> shapeValues(const IItemShape& shape)
{
    // The sign is compared separately because -0.0 equals 0.0, and a lost sign would otherwise go
    // unnoticed.
    return {shape.x(), shape.y(), shape.width(), shape.height(), shape.rotationAngle(),
            std::signbit(shape.rotationAngle())};
}

} // namespace

// Reading fills the item's own shape and font properties; the values they end with and the change
// signals are those of reading new objects and copying them in, key by key.
TEST_F(BaseItemTest, ReadingFillsTheHeldObjectsAsCopyingNewOnesWould)
{
    struct Case
    {
        // The name appears in the trace of a failure. before prepares both items and edit changes
        // the JSON; either may be empty.
        const char* name;
        std::function<void(BaseItem&)> before;
        std::function<void(Json&)> edit;
    };
    const std::vector<Case> cases = {
        {"unchanged", nullptr, nullptr},
        {"every value differs", nullptr,
         [](Json& json) {
             json["shape"]["x"] = 5;
             json["shape"]["width"] = 7;
             json["shape"]["rotationAngle"] = 30.5;
             json["baseFontProperties"]["height"] = 20;
             json["baseFontProperties"]["faceName"] = "Verdana";
         }},
        {"missing keys give a new object's values",
         [](BaseItem& item) {
             // Values unlike the defaults, so a key that is missing must visibly reset them. A
             // width that stayed at 99 would show that the old value had been kept.
             item.shape()->setWidth(99);
             item.baseFontProperties()->setHeight(30);
             item.baseFontProperties()->setFaceName(QStringLiteral("Courier"));
         },
         [](Json& json) {
             json["shape"].erase("width");
             json["baseFontProperties"].erase("height");
             json["baseFontProperties"].erase("faceName");
         }},
        {"negative zero angle", nullptr, [](Json& json) { json["shape"]["rotationAngle"] = -0.0; }},
        {"face name with a byte order mark", nullptr,
         [](Json& json) { json["baseFontProperties"]["faceName"] = "\xEF\xBB\xBFVerdana"; }},
        {"non-ASCII face name", nullptr,
         [](Json& json) { json["baseFontProperties"]["faceName"] = "Schrift \xC3\xA4"; }},
        {"null", nullptr,
         [](Json& json) {
             json["shape"] = nullptr;
             json["baseFontProperties"] = nullptr;
         }},
        {"references", nullptr,
         [](Json& json) {
             // The entries point to siblings whose values differ, a y of 77 and a weight of 700,
             // so the result shows whether the reference was followed.
             json["spareShape"] = json["shape"];
             json["spareShape"]["y"] = 77;
             json["spareFont"] = json["baseFontProperties"];
             json["spareFont"]["weight"] = 700;
             json["shape"] = {{"$(ref)", "/spareShape"}};
             json["baseFontProperties"] = {{"$(ref)", "/spareFont"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = save(*newItem());
        if (c.edit)
            c.edit(json);

        // One item reads the JSON directly. The other receives newly read objects through its
        // setters and supplies the expected values and signal count.
        const auto item = newItem();
        const auto copied = newItem();
        if (c.before) {
            c.before(*item);
            c.before(*copied);
        }
        // Fetched after the preparation and before reading, to check afterwards that the item
        // still holds the same two objects.
        const auto shape = item->shape();
        const auto font = item->baseFontProperties();
        SignalCounter itemChanges(item->changedSignal());
        SignalCounter copiedChanges(copied->changedSignal());

        load(*item, json, services);
        {
            // The reader is given the whole document, since a reference such as /spareShape is
            // resolved from its root.
            serialization::DeSerializer reader(services.factoryManager, json);
            copied->setShape(reader.readSubObject<IItemShape>(JsonPointer("/shape"), json["shape"]));
            copied->setBaseFontProperties(
                reader.readSubObject<IFontProperties>(JsonPointer("/baseFontProperties"), json["baseFontProperties"]));
        }

        EXPECT_EQ(item->shape(), shape);
        EXPECT_EQ(item->baseFontProperties(), font);
        EXPECT_EQ(shapeValues(*shape), shapeValues(*copied->shape()));
        EXPECT_TRUE(*font == *copied->baseFontProperties()) << font->faceName().toStdString();
        // The number is compared with the other item and not fixed here, because it differs
        // between the cases.
        EXPECT_EQ(itemChanges.count(), copiedChanges.count());
    }
}

// A value that cannot be read fails as before, naming the key and its path, and leaves the held
// object as it was (values read before the failing one stay read), without a change signal.
TEST_F(BaseItemTest, ReadingAHeldObjectThatFailsLeavesItAsItWas)
{
    const std::vector<std::tuple<const char*, std::function<void(Json&)>, std::vector<std::string>>> cases = {
        {"wrong-typed shape value",
         [](Json& json) {
             // A valid value stands beside the unreadable one. If the shape were filled key by
             // key, x would be left at 1234 and the comparison below would catch it.
             json["shape"]["x"] = 1234;
             json["shape"]["width"] = "wide";
         },
         {"property 'shape'", "property 'width' of 'ItemShape' at /shape"}},
        {"wrong-typed font value",
         [](Json& json) {
             json["baseFontProperties"]["height"] = 40;
             json["baseFontProperties"]["faceName"] = 12;
         },
         {"property 'baseFontProperties'", "property 'faceName' of 'FontProperties' at /baseFontProperties"}},
        {"object of another class", [](Json& json) { json["shape"] = json["baseFontProperties"]; },
         {"property 'shape'", "holds a 'FontProperties'"}},
    };
    for (const auto& [name, edit, parts] : cases) {
        SCOPED_TRACE(name);
        const auto item = newItem();
        // Values unlike the defaults, so a held object that was reset instead of left alone would
        // be noticed.
        item->shape()->setRectangle(QRect(3, 4, 50, 60));
        item->baseFontProperties()->setFaceName(QStringLiteral("Courier"));
        Json json = save(*item);
        edit(json);

        const auto shapeBefore = shapeValues(*item->shape());
        // A copy is needed: comparing the held object with a pointer to itself would succeed
        // whatever reading did to it.
        const auto fontBefore = item->baseFontProperties()->copy();
        SignalCounter changes(item->changedSignal());

        std::string message;
        try {
            LogCapture log;
            load(*item, json, services);
        } catch (const BaseException& error) {
            // If loading does not throw, the message stays empty and the search for its parts
            // fails the test.
            message = error.what();
        }
        for (const std::string& part : parts)
            EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_EQ(shapeValues(*item->shape()), shapeBefore);
        EXPECT_TRUE(*item->baseFontProperties() == *fontBefore);
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST_F(BaseItemTest, InvalidationIsOnlyTheInvalidationSignal)
{
    const auto item = newItem();
    SignalLog log;
    watchItem(log, *item);
    item->triggerInvalidation();
    // The general change signal must stay silent, since no stored value has changed.
    EXPECT_EQ(log.take(), std::vector<std::string>{"invalidation"});
}

TEST_F(BaseItemTest, FindsItsScalarPropertiesAndSubObjects)
{
    const auto item = newItem();
    EXPECT_EQ(item->findPropertyValue("editable"), QVariant(true));
    EXPECT_EQ(item->findPropertyValue("creationDocVersion"), QVariant(-70));
    // A known key without a value gives no result and does not throw.
    EXPECT_EQ(item->findPropertyValue("behavior"), std::nullopt);
    // An empty address means the item itself; a name in it leads to that sub-object, whose
    // property is then read.
    EXPECT_EQ(item->findPropertyValue(ComponentAddress{}, "selectable"), QVariant(true));
    EXPECT_EQ(item->findPropertyValue(ComponentAddress{"shape"}, "width"), QVariant(6300));
    EXPECT_EQ(item->findPropertyValue(ComponentAddress{"baseFontProperties"}, "faceName"), QVariant("Arial"));
    // The item has no image, so the address leads nowhere and the answer is empty.
    EXPECT_EQ(item->findPropertyValue(ComponentAddress{"replacementImage"}, "imageData"), std::nullopt);
    EXPECT_TRUE(item->hasSubObject({}));
    EXPECT_TRUE(item->hasSubObject({"shape"}));
    EXPECT_FALSE(item->hasSubObject({"replacementImage"}));

    LogCapture capture;
    // Asking for a sub-object as if it were a plain value does throw, because the lookup has no
    // object manager to write it with.
    EXPECT_EQ(thrownMessage<BaseException>([&] { item->findPropertyValue("shape"); }),
              "toJson requires an object manager for sub-object property 'shape'");
}
