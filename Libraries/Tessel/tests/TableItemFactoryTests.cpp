/*
 * Makes tables through the generic node factory and through the table factory directly, and checks
 * what each route gives them. The registry supplies the text size calculator and the format
 * manager: a missing calculator stops creation, while a factory without a registry makes tables
 * that lack these services. A manager has to be registered before the generic factory is built on
 * that registry. The serialization side passes tables around as shared pointers inside std::any.
 */
#include "TableItemTestSupport.h"

#include <Tessel/table/ITableXFormatManager.h>
#include <Tessel/table/TableXFormat.h>

#include <Plinth/impl/GenericNodeFactory.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace JXV::worksheet::model::test {
namespace {

using tableX::ITableXFormatManager;
using tableX::ITableXItem;
using tableX::TableXFormat;
using tableX::TableXItem;
using tableX::TableXItemFactory;

// Hands out copies of one built-in format named "Default".
class DefaultOnlyFormatManager : public ITableXFormatManager, public AbstractRegisteredObject
{
public:
    std::vector<std::string> formatIDList() const override { return {"Default"}; }
    std::shared_ptr<TableXFormat> createFormat(const std::optional<std::string>& name) const override
    {
        // Records each request, with a marker for a missing name, so that a test can tell asking
        // for the default from asking for a format by name.
        requested.push_back(name.value_or("(none)"));
        // A copy for each call: tables must not share a format, or editing the one of the first
        // table would change the second.
        return std::make_shared<TableXFormat>(m_default);
    }
    std::shared_ptr<QImage> preview(const std::string&, int) const override { return nullptr; }

    // Mutable because createFormat is const and still has to note the request.
    mutable std::vector<std::string> requested;

private:
    TableXFormat m_default{"Default", {}, 0.6, 0.45};
};

std::shared_ptr<TableXItem> createTable(const std::shared_ptr<INodeFactory>& factory)
{
    return INodeFactory::create<TableXItem>(factory, QStringLiteral("TABLEXITEM"));
}

TEST(TableFactoryTest, GenericNodeFactoryMakesLinkedTablesSharingOneTextFactory)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto generic = registry->getObject<INodeFactory>("GENERIC_MODEL_NODE_FACTORY");

    const auto table = createTable(generic);
    EXPECT_EQ(table->type(), QStringLiteral("TABLEXITEM"));
    EXPECT_EQ(table->objectTypeID(), "TableXItem");
    // The table is linked to the generic factory it was asked from, not to the table factory that
    // does the work behind it.
    EXPECT_EQ(table->nodeFactory(), generic);
    EXPECT_EQ(table->textSizeCalculator(),
              registry->getObject<tableX::ITableXTextSizeCalculator>("TABLE_TEXT_SIZE_CALCULATOR"));
    ASSERT_TRUE(table->textSerializationFactory());
    EXPECT_TRUE(table->hierarchy());
    EXPECT_TRUE(table->xAnchors().empty());
    EXPECT_TRUE(table->cells().empty());
    EXPECT_EQ(table->singleHighPrioEdgeHandling(), tableX::KeepSingleExtended);
    EXPECT_EQ(table->vertexRenderMode(), tableX::TopmostFrame);
    // The format manager is served before the factories are made: each table has a copy of "Default".
    const auto formats = registry->getObject<ITableXFormatManager>(ITableXFormatManager::ID);
    ASSERT_TRUE(table->format());
    EXPECT_EQ(table->format()->id(), "Default");
    // The written JSON is compared because the two formats are separate copies, so their pointers
    // differ even when the contents agree.
    EXPECT_EQ(writeJsonShared(*table->format()), writeJsonShared(*formats->createFormat(std::nullopt)));

    const auto second = createTable(generic);
    // Services are shared between tables, the format is not: both tables hold the same text
    // factory but formats of their own.
    EXPECT_EQ(second->textSerializationFactory(), table->textSerializationFactory());
    EXPECT_NE(second->format(), table->format());

    // The cells a table makes measure their text through the host's calculator.
    table->setGrid(1, 1);
    const auto content = std::dynamic_pointer_cast<tableX::TableXTextContent>(table->cells()[0]->content());
    ASSERT_TRUE(content);
}

TEST(TableFactoryTest, TablesTakeACopyOfTheDefaultFormatOnceAManagerIsServed)
{
    TableServices services;
    const auto manager = std::make_shared<DefaultOnlyFormatManager>();
    // Registered before the generic factory is made, so that the manager is there when the
    // factories look for it.
    services.registry->addRegisteredObject(ITableXFormatManager::ID, manager);
    const auto generic = std::make_shared<GenericNodeFactory>(services.registry);

    const auto first = createTable(generic);
    const auto second = createTable(generic);
    ASSERT_TRUE(first->format());
    EXPECT_EQ(first->format()->id(), "Default");
    EXPECT_NE(first->format(), second->format());
    // Each table asks exactly once and gives no name, which leaves the choice of the default to
    // the manager.
    EXPECT_EQ(manager->requested, (std::vector<std::string>{"(none)", "(none)"}));
}

TEST(TableFactoryTest, WithoutACalculatorTablesCannotBeMade)
{
    const ModelServices services;
    const TableXItemFactory factory(services.registry);
    LogCapture capture;
    // Both ways of making a table, as a node and as a default object for reading, must fail with
    // the same message and not hand out a table that cannot measure text.
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode(QStringLiteral("TABLEXITEM")); }),
              "Object 'TABLE_TEXT_SIZE_CALCULATOR' is registered but empty");
    EXPECT_EQ(thrownMessage<BaseException>(
                  [&] { factory.createDefaultObject(typeid(serialization::ISerializationObject), Json()); }),
              "Object 'TABLE_TEXT_SIZE_CALCULATOR' is registered but empty");
}

TEST(TableFactoryTest, AFactoryWithoutRegistryMakesBareTables)
{
    const TableXItemFactory factory;
    const auto table = std::dynamic_pointer_cast<TableXItem>(factory.createNode(QStringLiteral("TABLEXITEM")));
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->nodeFactory());
    EXPECT_FALSE(table->textSerializationFactory());
    EXPECT_FALSE(table->textSizeCalculator());
    EXPECT_FALSE(table->format());
    // A foreign type is answered with null and not with an exception, so the caller has to check
    // the result.
    EXPECT_EQ(factory.createNode(QStringLiteral("HYPERLINK_ITEM")), nullptr);
    // Its cells still get contents of their own.
    table->setGrid(2, 1);
    EXPECT_TRUE(table->cells()[1]->content());
}

TEST(TableFactoryTest, SerializationSideAcceptsOnlyItsTypeIdAndSharedTables)
{
    const TableServices services;
    const TableXItemFactory& factory = *services.factory;
    EXPECT_TRUE(factory.isTypeSupported("TableXItem"));
    // The node type "TABLEXITEM" and the serialized type "TableXItem" are two different
    // identifiers, and this side knows only the latter.
    EXPECT_FALSE(factory.isTypeSupported("TABLEXITEM"));
    EXPECT_FALSE(factory.isTypeSupported(typeid(TableXItem).name()));

    const std::type_info& type = typeid(serialization::ISerializationObject);
    const std::any made = factory.createDefaultObject(type, Json());
    const auto table = std::any_cast<std::shared_ptr<TableXItem>>(made);
    ASSERT_TRUE(table);
    EXPECT_EQ(factory.extractObject(type, Json(), made), table);
    // std::any_cast needs the exact stored type. An int is refused, and so is a plain pointer to a
    // valid table, because only a shared pointer is accepted.
    EXPECT_THROW(factory.extractObject(type, Json(), std::any(5)), std::bad_any_cast);
    EXPECT_THROW(factory.deserialize(type, std::any(table.get()), JsonPointer(), Json(), nullptr), std::bad_any_cast);
    // An empty shared pointer has the right type, so it passes the cast and gives null where the
    // wrong types throw.
    EXPECT_EQ(factory.deserialize(type, std::any(std::shared_ptr<TableXItem>()), JsonPointer(), Json(), nullptr),
              nullptr);
}

} // namespace
} // namespace JXV::worksheet::model::test
