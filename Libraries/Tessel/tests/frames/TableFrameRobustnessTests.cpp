/*
 * Renders frames of tables that are gone, have no lines or were damaged, and checks that the
 * renderer neither throws nor hands the painter a non-finite number. framedTable gives the valid
 * start: the last test saves it as JSON once, patches a copy per case and loads that into a new
 * table. What loads is rendered under three edge handlings; what is refused is skipped.
 */
#include "FrameRenderTestSupport.h"

#include <Core/LogCapture.h>

namespace JXV::worksheet::model::test {
namespace robustness {

using tableX::TableXItem;

const Color teal{0, 128, 128, 255};

std::shared_ptr<TableXItem> framedTable(const TableServices& services)
{
    auto table = services.table(2, 2);
    table->addFrameFormat(table->cells(), outline, lineFrame({{teal, 0.05, 0.0}, {teal, 0.03, 0.03}}));
    table->addFrameFormat(table->cells(), inside, lineFrame({{teal, 0.02, 0.0}}));
    return table;
}

TEST(TableFrameRobustnessTest, ATableGoneBeforeRenderDrawsNothing)
{
    TableServices services;
    RecordingPainter painter;
    auto table = framedTable(services);
    // The renderer is built while the table lives and runs after the test has dropped its pointer,
    // so an empty log shows that the renderer did not keep the table alive.
    const tableX::TableXFrameRenderer renderer(&painter, table);
    table.reset();
    renderer.render();
    EXPECT_TRUE(painter.lines().empty());
}

TEST(TableFrameRobustnessTest, AFrameWithoutLinesDrawsNothing)
{
    TableServices services;
    auto table = services.table(2, 1);
    table->addFrameFormat(table->cells(), outline, FrameFormat());
    table->addFrameFormat(table->cells(), inside, FrameFormat());
    std::string log;
    EXPECT_NO_THROW(log = recordedCalls(table));
    EXPECT_EQ(log, "");
}

// Every damaged table that reads also renders, and the painter never meets NaN or infinity; frames
// whose sizes overflow are left out.
TEST(TableFrameRobustnessTest, EveryTableThatReadsRendersWithFiniteCoordinates)
{
    TableServices services;
    const Json valid = saveTable(*framedTable(services));
    std::vector<Json> patches;
    for (const Json& input : readGolden("TableItemHostileInputs.json"))
        patches.push_back(input.at("patch"));
    const std::string line0 = "/frameStack/elements/0/rules/0/format/origFormats/0";
    // "add" on a key that already exists replaces its value, so these patches work whether or not
    // the key was saved.
    for (const auto& [path, value] : std::vector<std::pair<std::string, Json>>{
             {line0 + "/width", 1e300},
             {line0 + "/width", -1e300},
             {line0 + "/dist", 1e308},
             {line0 + "/width", -0.5},
             {"/frameStack/elements/0/rules/0/format/scalingFactor", 1e306},
             {"/frameStack/elements/0/rules/0/format/origFormats", Json::array()},
             {"/xAxis", Json::array({0.0, 1e9, 1e9})},
             {"/yAxis", Json::array({-1e9, 0.0, 1e9})}})
        patches.push_back(Json::array({{{"op", "add"}, {"path", path}, {"value", value}}}));

    LogCapture capture;
    int rendered = 0;
    for (const Json& patch : patches) {
        SCOPED_TRACE(patch.dump());
        // patch returns a changed copy, so damage does not add up from case to case.
        const Json json = valid.patch(patch);
        auto table = services.table();
        try {
            load(*table, json, services);
        } catch (const BaseException&) {
            continue;
        }
        for (const auto handling : {tableX::UseAllEdges, tableX::KeepSingle, tableX::KeepSingleExtended}) {
            table->setSingleHighPrioEdgeHandling(handling);
            RecordingPainter painter;
            EXPECT_NO_THROW(tableX::TableXFrameRenderer(&painter, table).render());
            EXPECT_FALSE(painter.sawNonFinite()) << painter.text();
        }
        ++rendered;
    }
    // Without this count the test would also pass if every patched table were refused.
    EXPECT_GT(rendered, 10);
}

} // namespace robustness
} // namespace JXV::worksheet::model::test
