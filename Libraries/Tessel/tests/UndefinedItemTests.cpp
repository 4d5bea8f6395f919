#include "ItemModelTestSupport.h"

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/impl/UndefinedItem.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

TEST(UndefinedItemTests, IsACompletedItemWithoutGeneratorOrType)
{
    const auto item = AbstractItemFactory::s_createItem();
    ASSERT_NE(std::dynamic_pointer_cast<UndefinedItem>(item), nullptr);
    EXPECT_EQ(item->type(), "UNDEFINED_ITEM");
    EXPECT_EQ(&item->type(), &AbstractItemFactory::s_createItem()->type());
    EXPECT_EQ(item->supportedGeneratorMode(), IItem::NoGeneratorMode);
    EXPECT_NE(item->hierarchy(), nullptr);
    EXPECT_NE(item->contentRefCollector(), nullptr);
    EXPECT_FALSE(save(*item).contains("$(type)"));
    EXPECT_NE(item, AbstractItemFactory::s_createItem());
}

// A document of a newer version holds kinds this version does not know; opening and saving it
// here must not lose what they carry.
TEST(UndefinedItemTests, WritesTheKeysOfAnUnknownKindBackUnchanged)
{
    ModelServices services;
    const Json stored = readGolden("UndefinedItemFromNewerVersion.json");
    const auto item = std::dynamic_pointer_cast<UndefinedItem>(AbstractItemFactory::s_createItem());
    load(*item, stored, services);
    EXPECT_FALSE(item->editable());
    EXPECT_EQ(save(*item), stored);

    // Own changes are written in place; the unknown keys stay where they were.
    item->setEditable(true);
    Json expected = stored;
    expected["editable"] = true;
    EXPECT_EQ(save(*item), expected);

    // The kept keys travel with an assignment, and take no part in equality.
    const auto copy = std::dynamic_pointer_cast<UndefinedItem>(AbstractItemFactory::s_createItem());
    copy->assignFrom(item.get());
    EXPECT_EQ(save(*copy), expected);
    EXPECT_TRUE(*copy == static_cast<const INode&>(*item));
    EXPECT_TRUE(*AbstractItemFactory::s_createItem() == static_cast<const INode&>(*AbstractItemFactory::s_createItem()));
}
