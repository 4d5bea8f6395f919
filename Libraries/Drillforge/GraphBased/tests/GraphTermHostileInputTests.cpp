/*
 * Runs limit configurations from a JSON file through the generator for each arithmetic operation,
 * the wildcard included. In every round a graph is built, repaired and drawn from directly, then
 * the component gets the same unrepaired limits and does its own work on them. A term may be
 * missing, but one that is returned has to keep the repaired limits, and the whole round has to
 * fit a budget of CPU time.
 */
#include "GraphTestSupport.h"

#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>


#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <fstream>

namespace JXV::generator::test {
namespace {

using exercise::ArithmeticOperation;
using exercise::GraphBasedExerciseConfig;
using exercise::VariantValueList;
using ExerciseResult = GraphBasedGeneratorComponent::ExerciseResult;

serialization::Json hostileCases()
{
    // A file that can't be opened throws nothing here; the parser then simply receives an empty
    // text.
    std::ifstream file(std::string(VELMORA_GRAPH_TEST_DATA_DIR) + "/HostileLimits.json");
    std::stringstream content;
    content << file.rdbuf();
    return serialization::parseJson(content.str());
}

// Limits read from a document: construction, repair and drawing end soon with a valid term or none.
TEST(GraphTermHostileInputTests, LimitsFromDocumentsNeverHang)
{
    const serialization::Json cases = hostileCases();
    // Without this floor an emptied list of cases would skip the loop and the test would pass
    // having checked nothing.
    ASSERT_GE(cases.size(), 10u);
    const GraphBasedGeneratorComponent component;
    SeededEngine seed(17);
    for (const auto& entry : cases) {
        const std::string name = entry.at("name").get<std::string>();
        SCOPED_TRACE(name);
        LimitConfig limits;
        limits.fromJson(serialization::JsonPointer(), entry.at("limits"), nullptr);
        for (const auto op : {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                              ArithmeticOperation::Multiplication, ArithmeticOperation::Division,
                              ArithmeticOperation::Wildcard}) {
            SCOPED_TRACE(int(op));
            const ThreadCpuTimer cpu;
            GraphBasedDrillforge graph(op, limits);
            graph.ensureConfigurationValid();
            EXPECT_LE(graph.repairCallsMade(), GraphBasedDrillforge::kRepairCalls);
            // Terms are judged by the limits as they stand after the repair, since the repair may
            // have changed what the document asked for.
            const LimitConfig repaired = graph.limitConfig();
            for (int i = 0; i < 3; ++i) {
                const VariantValueList term = graph.execute();
                if (!term.empty()) {
                    EXPECT_EQ(whyInvalid(term, op, repaired), "") << text(term);
                }
            }
            GraphBasedExerciseConfig config;
            config.genSetup().activeArOps = {op};
            config.configForArOp(op) = limits;
            const ExerciseResult result = component.newResult(config, op, {}, nullptr);
            if (result.values.isValid()) {
                EXPECT_EQ(result.operation, op);
            } else {
                EXPECT_EQ(result, ExerciseResult::invalid());
            }
            // The results of these four calls are dropped: they only have to return, and their
            // time counts towards the budget below.
            component.availableNumberRange(config, op);
            component.areAllFormulasInNumberSpace(config, op);
            component.ensureFormulasValid(config);
            component.ensureConfigurationValid(config, op);
            EXPECT_LT(cpu.milliseconds(), 10'000.0);
        }
    }
}

} // namespace
} // namespace JXV::generator::test
