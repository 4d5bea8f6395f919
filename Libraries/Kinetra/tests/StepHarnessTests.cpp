/*
 * Checks the step harness that the node tests are built on: sources are set by name, a step runs
 * the graph, and outputs are read back by path, with a colon leading to a sub-slot.
 */
#include "KinetraStepHarness.h"

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

TEST(StepHarnessTests, SourcesHoldTheirValueUntilAStepChangesIt)
{
    StepHarness harness;
    harness.source<int>("in");
    const auto forward = harness.add(TestForwardNode::create());
    harness.connect("in", forward, "in");
    // An empty input map leaves the source at 4, whereas an explicit null clears it.
    harness.runTable(forward, {
                                  {{{"in", 4}}, {{"out", 4}, {"out:hasValue", true}}},
                                  {{}, {{"out", 4}}},
                                  {{{"in", nullptr}}, {{"out", nullptr}, {"out:hasValue", false}}},
                                  {{{"in", -2}}, {{"out", -2}}},
                              });
}

TEST(StepHarnessTests, NodesRunInTheOrderTheyWereAddedAfterTheSources)
{
    StepHarness harness;
    harness.source<bool>("flag");
    const auto first = harness.add(TestForwardNode::create());
    const auto second = harness.add(TestForwardNode::create());
    harness.connect(first, "out", second, "in");
    // True arrives as 1 through the "int" sub-slot. This link is made after the one downstream, so
    // the order of connecting does not decide the order of running.
    harness.connect("flag", first, "in", "int");
    harness.set("flag", true);
    harness.step();
    // The second node saw the first one's output of the same step.
    EXPECT_EQ(harness.readOutput(second, "out"), 1);
    EXPECT_EQ(harness.readOutput(harness.graph()->nodes().front(), "value:not"), false);
    EXPECT_THROW(harness.set("missing", 1), std::invalid_argument);
    EXPECT_THROW(harness.readOutput(second, "absent"), KinetraException);
}
