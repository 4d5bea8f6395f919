#include "TableItemTestSupport.h"

#include <Tessel/table/TableXFrameStackElement.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <cmath>
#include <memory>
#include <string>

namespace JXV::worksheet::model::test {
namespace {

using tableX::TableXItem;

class TableHostileJsonTest : public ::testing::Test
{
protected:
    // Reads json into a new table: the message of the BaseException it threw, or empty.
    std::string readFails(const Json& json, std::shared_ptr<TableXItem>& table) const
    {
        table = services.table();
        return thrownMessage<BaseException>([&] { load(*table, json, services); });
    }

    TableServices services;
};

// Each damaged table either reads (and then writes again and keeps the grid invariants) or fails
// with the reader's error or one naming the key; nothing crashes or hangs, and its edges derive.
TEST_F(TableHostileJsonTest, DamagedTablesReadOrFailNamingTheProblem)
{
    const Json valid = saveTable(*services.table(2, 1));
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const Json& input : readGolden("TableItemHostileInputs.json")) {
        const std::string name = input.at("name").get<std::string>();
        const std::string expected = input.at("error").get<std::string>();
        SCOPED_TRACE(name);
        const Json json = valid.patch(input.at("patch"));
        std::shared_ptr<TableXItem> table;
        const std::string message = readFails(json, table);
        if (expected.empty()) {
            EXPECT_EQ(message, "");
            expectGridInvariants(*table);
            EXPECT_NO_THROW(saveTable(*table));
        } else {
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
        // Read or refused, the table derives its edges, joins and outer frame.
        EXPECT_NO_THROW(table->visibleEdges());
        const auto& frame = table->outerFrame();
        EXPECT_TRUE(std::isfinite(frame.origin().x) && std::isfinite(frame.origin().y) && std::isfinite(frame.width()) &&
                    std::isfinite(frame.height()));
    }
    EXPECT_LT(cpu.milliseconds(), 2000.0);
}

TEST_F(TableHostileJsonTest, ReadLimitsRefuseOversizedTablesBeforeBuildingThem)
{
    LogCapture capture;
    std::shared_ptr<TableXItem> table;
    Json json = saveTable(*services.table(1, 1));

    Json longAxis = Json::array();
    for (int i = 0; i <= 1000; ++i)
        longAxis.push_back(i);
    Json wide = json;
    wide["xAxis"] = longAxis;
    EXPECT_NE(readFails(wide, table).find("property 'xAxis'"), std::string::npos);

    Json crowded = json;
    crowded["cells"] = Json::array();
    for (int i = 0; i <= 100000; ++i)
        crowded["cells"].push_back(nullptr);
    const ThreadCpuTimer cpu;
    EXPECT_NE(readFails(crowded, table).find("TableXItem key 'cells'"), std::string::npos);
    EXPECT_LT(cpu.milliseconds(), 1000.0);

    // Too large for a double, or nested too deeply: the parser refuses it.
    EXPECT_THROW(serialization::parseJson(R"j({"$(type)": "TableXItem", "xAxis": [0, 1e400]})j"), BaseException);
    EXPECT_THROW(serialization::parseJson(R"({"xAxis": )" + std::string(600, '[') + std::string(600, ']') + "}"),
                 BaseException);

    EXPECT_NE(readFails(Json::array(), table).find("is no object"), std::string::npos);
}

// A frame application refers to cells the table writes later in the same object: its references
// and the table's cell list meet the same cells.
TEST_F(TableHostileJsonTest, FrameSelectionsAndCellListShareTheCellsRead)
{
    Json json = saveTable(*services.table(2, 1));
    json["frameStack"] = readGolden("TableFrameStack.json");
    std::shared_ptr<TableXItem> table;
    ASSERT_EQ(readFails(json, table), "");
    ASSERT_EQ(table->frameStack().elements().size(), 1u);
    const auto element =
        std::dynamic_pointer_cast<tableX::TableXFrameStackElement>(table->frameStack().elements()[0]);
    ASSERT_TRUE(element);
    ASSERT_EQ(element->cells().size(), 2u);
    for (const auto& reference : element->cells()) {
        const auto cell = reference.lock();
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell == table->cells()[0] || cell == table->cells()[1]);
    }
    EXPECT_EQ(saveTable(*table), json);

    // The table's cells leave its selections when a new grid replaces them.
    table->setGrid(1, 1);
    EXPECT_TRUE(table->frameStack().elements().empty());
}

} // namespace
} // namespace JXV::worksheet::model::test
