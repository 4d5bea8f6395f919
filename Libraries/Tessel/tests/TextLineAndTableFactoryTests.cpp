/*
 * Checks how text lines and text tables are made: directly by their factories, through the generic
 * node factory, and through the model libraries as loaded. The first tests use ModelServices with
 * a small in-memory store and look at fonts, ids and registration order. The later ones treat the
 * table factory as a serialization factory too, reading into an object passed in a std::any. The
 * final test repeats the golden round trip with the registry taken from the loaded libraries.
 */
#include "ItemKindTestSupport.h"
#include "ItemModelTestSupport.h"

#include <Tessel/ITextLineItem.h>
#include <Tessel/ITextTableItem.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/TextBoxItem.h>
#include <Tessel/impl/TextLineItem.h>
#include <Tessel/impl/TextLineItemFactory.h>
#include <Tessel/impl/TextTableItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/ISerializationFactory.h>

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <typeinfo>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// The tests store a number under the size key and a string under the face key.
const QString kSizeKey = QStringLiteral("App.TextFormat.RecentlyUsedFontSizes");
const QString kFaceKey = QStringLiteral("App.TextFormat.FontName");

// The factory the registry holds last for type, made with registry: the one the host's tree reader asks.
std::shared_ptr<INodeFactory> registeredFactory(const QString& type, const std::shared_ptr<IObjectRegistry>& registry)
{
    // The loop runs on after a match, so a later entry replaces an earlier one. Each matching
    // creator is called, and the result is null if the type has no entry.
    std::shared_ptr<INodeFactory> made;
    for (const auto& [entryType, creator] : NodeFactoryRegistry::instance().entries())
        if (entryType == type)
            made = creator(registry);
    return made;
}

} // namespace

TEST(TextLineFactoryTest, NewLinesTakeTheUsersTextFormatAsTheirOwnFont)
{
    // The empty memory checks that a new line also gets a usable font when the user has stored
    // nothing.
    const std::vector<std::pair<const char*, std::function<void(ApplicationMemory&)>>> memories = {
        {"Verdana at 20",
         [](ApplicationMemory& memory) {
             memory.writeValue(kSizeKey, 20);
             memory.writeString(kFaceKey, QStringLiteral("Verdana"));
         }},
        {"empty", [](ApplicationMemory&) {}},
    };
    for (const auto& [name, fill] : memories) {
        SCOPED_TRACE(name);
        ModelServices services;
        fill(*services.memory);
        // Built after fill, because the expected font takes its values from the memory at this
        // point.
        const FontProperties expected(services.memory);
        // Makes one line straight from its factory and one through the services, since both ways
        // must give the same font.
        for (const auto& line : {std::dynamic_pointer_cast<TextLineItem>(TextLineItemFactory(services.registry).createNode("TEXTLINE_ITEM")),
                                 services.create<TextLineItem>("TEXTLINE_ITEM")}) {
            ASSERT_TRUE(line);
            EXPECT_NE(line->hierarchy(), nullptr);
            EXPECT_TRUE(sameValues(*line->fontProperties(), expected));
            const auto base = line->baseFontProperties();
            ASSERT_NE(base, nullptr);
            EXPECT_NE(base, line->fontProperties()) << "the base font stays a record of its own";
            // Changing the base font must not show through in the line's own font, which would
            // happen if both shared one record.
            base->setFaceName(QStringLiteral("Courier"));
            EXPECT_TRUE(sameValues(*line->fontProperties(), expected));
        }
    }
    // Without a memory the face name falls back to the built-in Arial.
    EXPECT_EQ(FontProperties(nullptr).faceName(), "Arial");

    // Once the registry has gone the line keeps the built-in format.
    auto registry = std::make_shared<ObjectRegistry>();
    const TextLineItemFactory orphan(registry);
    // The factory is made while the registry exists and used after it is released, so createNode
    // has to cope with a registry that is no longer there.
    registry.reset();
    const auto line = std::dynamic_pointer_cast<TextLineItem>(orphan.createNode("TEXTLINE_ITEM"));
    ASSERT_TRUE(line);
    EXPECT_TRUE(sameValues(*line->fontProperties(), FontProperties()));
}

TEST(TextLineFactoryTest, EachFactoryMakesOnlyItsOwnIdAndTheLaterRegistrationWins)
{
    ModelServices services;
    const TextLineItemFactory lines(services.registry);
    const TextTableItemFactory tables(services.registry);
    EXPECT_EQ(lines.createNode("TEXTLINE_ITEM")->type(), "TEXTLINE_ITEM");
    EXPECT_EQ(tables.createNode("TEXTTABLE_ITEM")->type(), "TEXTTABLE_ITEM");
    // Ids are matched whole and by case: a trailing space, lower case, another item's id and an
    // empty string all give null.
    for (const QString& type : {QStringLiteral("TEXTTABLE_ITEM"), QStringLiteral("textline_item"),
                                QStringLiteral("TEXTLINE_ITEM "), QStringLiteral("TEXTBOX_ITEM"), QString()})
        EXPECT_EQ(lines.createNode(type), nullptr) << type.toStdString();
    for (const QString& type : {QStringLiteral("TEXTLINE_ITEM"), QStringLiteral("texttable_item"),
                                QStringLiteral("TEXTBOX_ITEM"), QString()})
        EXPECT_EQ(tables.createNode(type), nullptr) << type.toStdString();
    // The services' node factory answers an unknown id with a node of type UNDEFINED, not with
    // null as the single factories do.
    for (const QString& type : {QStringLiteral("textline_item"), QStringLiteral("texttable_item"), QString()})
        EXPECT_EQ(services.nodeFactory->createNode(type)->type(), "UNDEFINED") << type.toStdString();

    using CountedLines = CountingNodeFactory<TextLineItemFactory>;
    using CountedTables = CountingNodeFactory<TextTableItemFactory>;
    // Registered after the built-in factories for the same ids and before the generic factory is
    // used. The counts below show that the later entry was asked, once for each node.
    const NodeFactoryRegistrator<CountedLines> later(ITextLineItem::NODE_TYPE_ID);
    const NodeFactoryRegistrator<CountedTables> laterTables(ITextTableItem::NODE_TYPE_ID);
    const GenericNodeFactory generic(services.registry);
    EXPECT_EQ(generic.createNode("TEXTLINE_ITEM")->type(), "TEXTLINE_ITEM");
    EXPECT_EQ(generic.createNode("TEXTTABLE_ITEM")->type(), "TEXTTABLE_ITEM");
    EXPECT_EQ(CountedLines::s_made, 1);
    EXPECT_EQ(CountedTables::s_made, 1);
}

TEST(TextLineFactoryTest, TextTableFaceReadsNothingIntoAnEmptyPointerAndRefusesOtherItems)
{
    ModelServices services;
    const TextTableItemFactory factory(services.registry);
    const Json json = readGolden("TextTableItem.json");
    const Json copy = json;
    serialization::DeSerializer deserializer(services.factoryManager, json);
    // The any is not empty: it holds a null pointer of the exact type. That is accepted and yields
    // null, while an any without a value throws below.
    const std::any empty = std::shared_ptr<TextTableItem>();
    EXPECT_EQ(factory.extractObject(typeid(INode), json, empty), nullptr);
    EXPECT_EQ(factory.deserialize(typeid(INode), empty, JsonPointer(), deserializer.root(), &deserializer), nullptr);
    EXPECT_EQ(json, copy);

    // std::any_cast needs the exact stored type and does no conversion. So a real TextTableItem
    // held through a pointer to its interface is refused just like a text box or the number 5.
    for (const std::any& foreign : {std::any(std::make_shared<TextBoxItem>()), std::any(), std::any(5),
                                    std::any(std::shared_ptr<ITextTableItem>(std::make_shared<TextTableItem>()))}) {
        EXPECT_THROW(factory.extractObject(typeid(INode), json, foreign), std::bad_any_cast);
        // The null deserializer shows that the cast fails before the reader is needed.
        EXPECT_THROW(factory.deserialize(typeid(INode), foreign, JsonPointer(), json, nullptr), std::bad_any_cast);
    }
    // The name tested is the one stored as the type in JSON, not the node id, and it must match in
    // full and by case.
    for (const char* name : {"TextTableItem", "TEXTTABLE_ITEM", "textTableItem", "TextTableItems", "TextTable", ""})
        EXPECT_EQ(factory.isTypeSupported(name), std::string(name) == "TextTableItem") << name;
}

// Saved text lines and text tables read back as themselves through the model the host loads.
TEST(TextLineFactoryTest, GoldenFilesReadBackThroughTheLoadedModel)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    const auto manager = registry->getObject<serialization::ISerializationFactoryManager>(
        serialization::ISerializationFactoryManager::ID);

    const Json lineJson = readGolden("TextLineItem.json");
    const auto line = std::dynamic_pointer_cast<ITextLineItem>(nodes->createNode("TEXTLINE_ITEM"));
    ASSERT_TRUE(line);
    serialization::DeSerializer lineReader(manager, lineJson);
    // The cast to a reference throws if the item cannot be read from JSON, so no null check is
    // needed.
    dynamic_cast<serialization::ISerializationObject&>(*line).fromJson(JsonPointer(), lineReader.root(), &lineReader);
    EXPECT_EQ(save(*line), lineJson);
    // The text comes from the golden file that the text line test writes and compares.
    EXPECT_EQ(line->solutions(), QList<QString>{"12"});

    const Json tableJson = readGolden("TextTableItem.json");
    // The table's factory is fetched from the node registry and cast, because the serialization
    // manager does not know it, as the null below confirms.
    const auto face = std::dynamic_pointer_cast<serialization::ISerializationFactory>(
        registeredFactory("TEXTTABLE_ITEM", registry));
    ASSERT_TRUE(face);
    EXPECT_EQ(manager->getFactory(typeid(INode), Json{{"$(type)", "TextTableItem"}}), nullptr) << "a node factory only";
    serialization::DeSerializer tableReader(manager, tableJson);
    // The factory first makes a default table and then reads the JSON into it, so the object
    // passed in already has the type it expects.
    const auto table = std::dynamic_pointer_cast<INode>(face->deserialize(
        typeid(INode), face->createDefaultObject(typeid(INode), tableJson), JsonPointer(), tableReader.root(), &tableReader));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->type(), "TEXTTABLE_ITEM");
    EXPECT_EQ(save(*table), tableJson);
    const auto plain = nodes->createNode("TEXTTABLE_ITEM");
    // A fresh table must differ from the one read, which shows that the golden file holds more
    // than default values.
    EXPECT_FALSE(*plain == *table);
    EXPECT_EQ(plain->type(), "TEXTTABLE_ITEM");
}
