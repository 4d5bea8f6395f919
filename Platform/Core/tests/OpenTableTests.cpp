#include <Core/OpenTable.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace JXV;

namespace {

// A key with its own hash, so that a test chooses which keys collide; value 0 marks a free slot.
struct Entry
{
    std::size_t hash = 0;
    int key = 0;
    int value = 0;
};

struct EntryTraits
{
    static bool isFree(const Entry& entry) { return entry.value == 0; }
    static std::size_t hashOf(const Entry& entry) { return entry.hash; }
};

using Table = OpenTable<Entry, EntryTraits>;

const Entry* findKey(const Table& table, std::size_t hash, int key)
{
    return table.find(hash, [key](const Entry& entry) { return entry.key == key; });
}

// Enters key under hash with value key + 1 unless the key is there; true if it was entered.
bool enter(Table& table, std::size_t hash, int key)
{
    return table.findOrInsert(hash, [key](const Entry& entry) { return entry.key == key; },
                              [&] { return Entry{hash, key, key + 1}; })
        .second;
}

} // namespace

TEST(OpenTable, AnEmptyTableFindsNothingAndHoldsNoSlots)
{
    const Table table;
    EXPECT_EQ(findKey(table, 0, 0), nullptr);
    EXPECT_EQ(table.slotCount(), 0u);
    EXPECT_TRUE(table.empty());
}

// However the keys' hashes fall (all one hash, hashes equal in their low bits, hashes at the end of
// the table whose runs wrap to its start, spread hashes), every key entered is found with its value
// through every growth, no key that was not entered is found, and the table stays at most half full.
TEST(OpenTable, FindsEveryKeyThroughGrowthForAnyLayoutOfHashes)
{
    const std::vector<std::tuple<std::string, std::size_t (*)(int)>> layouts = {
        {"one hash", [](int) -> std::size_t { return 7; }},
        {"equal low bits", [](int key) -> std::size_t { return std::size_t(key) << 20; }},
        {"at the table's end", [](int key) -> std::size_t { return ~std::size_t(0) - std::size_t(key % 3); }},
        {"spread", [](int key) { return spreadHash(std::uint64_t(key)); }},
    };
    for (const auto& [name, hashOf] : layouts) {
        SCOPED_TRACE(name);
        Table table;
        const int count = name == "one hash" ? 300 : 5000;
        for (int key = 0; key < count; ++key) {
            ASSERT_TRUE(enter(table, hashOf(key), key)) << key;
            ASSERT_LE(2 * table.size(), table.slotCount());
        }
        EXPECT_EQ(table.size(), std::size_t(count));
        const std::size_t slots = table.slotCount();
        EXPECT_EQ(slots & (slots - 1), 0u);
        for (int key = 0; key < count; ++key) {
            const Entry* found = findKey(table, hashOf(key), key);
            ASSERT_NE(found, nullptr) << key;
            EXPECT_EQ(found->value, key + 1);
        }
        EXPECT_EQ(findKey(table, hashOf(count), count), nullptr);
        EXPECT_EQ(findKey(table, hashOf(0), -1), nullptr);
    }
}

// A key entered again is found, not entered twice, and its slot is the one first made (it can be
// changed in place, as a later entry of the same name replaces an earlier one).
TEST(OpenTable, FindOrInsertMakesASlotOnlyForANewKey)
{
    Table table;
    int made = 0;
    const auto enterCounted = [&](std::size_t hash, int key) {
        return table.findOrInsert(hash, [key](const Entry& entry) { return entry.key == key; },
                                  [&] {
                                      ++made;
                                      return Entry{hash, key, key + 1};
                                  });
    };
    const auto [first, firstNew] = enterCounted(3, 10);
    EXPECT_TRUE(firstNew);
    // Another key under the same hash is a collision, not a match.
    EXPECT_TRUE(enterCounted(3, 11).second);
    const auto [again, againNew] = enterCounted(3, 10);
    EXPECT_FALSE(againNew);
    EXPECT_EQ(again->key, 10);
    again->value = 99;
    EXPECT_EQ(findKey(table, 3, 10)->value, 99);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(table.size(), 2u);
}

// At the growth boundary (exactly half full) a key that is there is found without growing, and a slot
// found before stays where it was; only a new key doubles the table, and is found after it like the rest.
TEST(OpenTable, FindingAKeyAtTheGrowthBoundaryDoesNotGrow)
{
    Table table;
    for (int key = 0; key < 8; ++key)
        ASSERT_TRUE(enter(table, std::size_t(key), key));
    ASSERT_EQ(table.slotCount(), 16u);
    const Entry* held = findKey(table, 3, 3);
    for (int key = 0; key < 8; ++key)
        EXPECT_FALSE(enter(table, std::size_t(key), key)) << key;
    EXPECT_EQ(table.slotCount(), 16u);
    EXPECT_EQ(findKey(table, 3, 3), held);
    EXPECT_EQ(held->value, 4);

    // A new key under a hash whose run is full up to the boundary grows the table, and is entered once.
    EXPECT_TRUE(enter(table, 0, 100));
    EXPECT_EQ(table.slotCount(), 32u);
    EXPECT_EQ(table.size(), 9u);
    EXPECT_FALSE(enter(table, 0, 100));
    for (int key = 0; key < 8; ++key)
        EXPECT_NE(findKey(table, std::size_t(key), key), nullptr) << key;
    EXPECT_EQ(findKey(table, 0, 100)->value, 101);
}

// insert enters without looking: two slots of one key are both there, and a search that tells them
// apart by value finds each.
TEST(OpenTable, InsertEntersWithoutLookingForAnEqualSlot)
{
    Table table;
    table.insert(5, Entry{5, 1, 10});
    table.insert(5, Entry{5, 1, 20});
    EXPECT_EQ(table.size(), 2u);
    for (const int value : {10, 20})
        EXPECT_NE(table.find(5, [value](const Entry& entry) { return entry.value == value; }), nullptr);
}

// Room made ahead keeps the table from growing while that many are entered; clear empties it.
TEST(OpenTable, ReserveAndClear)
{
    Table table(1000);
    const std::size_t slots = table.slotCount();
    EXPECT_GE(slots, 2000u);
    for (int key = 0; key < 1000; ++key)
        enter(table, spreadHash(std::uint64_t(key)), key);
    EXPECT_EQ(table.slotCount(), slots);
    table.reserve(10);
    EXPECT_EQ(table.slotCount(), slots);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(findKey(table, spreadHash(0), 0), nullptr);
    EXPECT_TRUE(enter(table, spreadHash(0), 0));
}

// Addresses 64 bytes apart, as objects of one size lie, take many different home slots once spread,
// where their low bits alone would take one in 64.
TEST(OpenTable, SpreadHashSpreadsAlignedValues)
{
    std::set<std::size_t> homes;
    for (std::uint64_t i = 0; i < 1024; ++i)
        homes.insert(spreadHash(0x7f0000000000ull + 64 * i) & 1023);
    EXPECT_GT(homes.size(), 500u);
}

// Positions of a list under their keys' hashes: keys that share a hash are told apart by the list,
// a key entered again keeps its first position, and any hash will do (all one, or aligned).
TEST(PositionTable, FindsPositionsByKeyWhateverTheHashes)
{
    const std::vector<std::tuple<std::string, std::size_t (*)(int)>> layouts = {
        {"one hash", [](int) -> std::size_t { return 42; }},
        {"aligned", [](int key) -> std::size_t { return 0x7f0000000000ull + 64 * std::size_t(key); }},
    };
    for (const auto& [name, hashOf] : layouts) {
        SCOPED_TRACE(name);
        std::vector<int> list;
        PositionTable table;
        const auto enterKey = [&](int key) {
            const auto [position, entered] = table.findOrInsert(hashOf(key), list.size(),
                                                                [&](std::size_t at) { return list[at] == key; });
            if (entered)
                list.push_back(key);
            return std::pair(position, entered);
        };
        for (int key = 0; key < 500; ++key)
            ASSERT_EQ(enterKey(key), std::pair(std::size_t(key), true));
        EXPECT_EQ(enterKey(123), std::pair(std::size_t(123), false));
        EXPECT_EQ(table.size(), 500u);
        for (const int key : {0, 1, 250, 499})
            EXPECT_EQ(table.find(hashOf(key), [&](std::size_t at) { return list[at] == key; }), std::size_t(key));
        EXPECT_EQ(table.find(hashOf(500), [&](std::size_t at) { return list[at] == 500; }), std::nullopt);
        table.clear();
        EXPECT_EQ(table.find(hashOf(0), [](std::size_t) { return true; }), std::nullopt);
    }
}
