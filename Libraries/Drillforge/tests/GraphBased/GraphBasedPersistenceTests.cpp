/*
 * Checks how the configuration is written to JSON and read back, through the object itself and
 * through the serialization factory. Small helpers wrap JSON members into a setup object, read a
 * document into a fresh configuration and compare the two ways of writing. The tests go from exact
 * golden files through lenient reading and missing keys to wrong types and extreme input. Reading
 * stores values without the checks and slot copying that the setters do, so a document can produce
 * states that the setters refuse.
 */
#include "../TestSupport.h"

#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>

#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;
using serialization::Json;
using serialization::JsonPointer;
using LimitConfig = GraphBasedExerciseConfig::LimitConfig;
using Ops = std::vector<ArithmeticOperation>;

// The object's JSON; streamed saving writes the same bytes.
Json written(const serialization::ISerializationObject& object)
{
    // One result is built as a JSON tree and the other is streamed as text. Each call to this
    // helper compares them, so tests that only need the JSON check the streamed form as well.
    Json json = object.toJson(JsonPointer(), nullptr);
    EXPECT_EQ(serialization::writeJsonText(object), json.dump());
    return json;
}

// A fresh configuration that has read json.
GraphBasedExerciseConfig readFresh(const std::string& json)
{
    // Starting from a new object means that whatever the document leaves out shows its default in
    // the checks.
    GraphBasedExerciseConfig config;
    config.fromJson(JsonPointer(), serialization::parseJson(json), nullptr);
    return config;
}

// A setup object holding only the given members.
std::string setupWith(const std::string& members)
{
    // The members go in without outer braces: "a": 1 becomes {"genSetup": {"a": 1}}.
    return R"({"genSetup": {)" + members + "}}";
}

TEST(GraphBasedPersistenceTests, FreshConfigurationWritesTheGoldenDocument)
{
    for (const bool withVariants : {false, true}) {
        SCOPED_TRACE(withVariants);
        GraphBasedExerciseConfig config;
        if (withVariants)
            config.setVariantCountForZapt(3);
        const Json golden = readGolden(withVariants ? "GraphBased/fresh-config-with-variants.json"
                                                    : "GraphBased/fresh-config.json");
        const Json json = written(config);
        // Comparing the text is stricter than comparing JSON values: the library treats 1 and 1.0
        // as equal, but they dump differently.
        EXPECT_EQ(json.dump(), golden.dump());
        // The document carries no type marker, so a reader has to know the class beforehand.
        EXPECT_FALSE(json.contains("$(type)"));

        // The reader finds the factory by the class's run-time type name.
        const auto read = readThroughFactory<GraphBasedExerciseConfig>(golden);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, config);
        // Writing the object that was just read must give the golden text again, which shows that
        // reading loses nothing the writer puts out.
        EXPECT_EQ(written(*read).dump(), golden.dump());
    }
}

TEST(GraphBasedPersistenceTests, TheFactoryAnswersToItsTypeTextAndItsClassName)
{
    const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    // The second name comes from typeid because its text depends on the compiler and cannot be
    // spelled out here.
    for (const std::string& type : {std::string("GraphBasedExerciseConfig"),
                                   std::string(typeid(GraphBasedExerciseConfig).name())}) {
        const auto factory = manager->getFactory(typeid(GraphBasedExerciseConfig), Json{{"$(type)", type}});
        ASSERT_NE(factory, nullptr) << type;
        // The cast needs exactly this shared_ptr type. A factory that wrapped a pointer to a base
        // class would make any_cast throw.
        const auto object = std::any_cast<std::shared_ptr<GraphBasedExerciseConfig>>(
            factory->createDefaultObject(typeid(GraphBasedExerciseConfig), Json::object()));
        EXPECT_EQ(*object, GraphBasedExerciseConfig());
    }
}

TEST(GraphBasedPersistenceTests, ReadingTakesTheDocumentAsItStands)
{
    // A document and a function that inspects the configuration read from it.
    struct Case
    {
        const char* name;
        std::string json;
        std::function<void(const GraphBasedExerciseConfig&)> check;
    };
    // The written return type matters: without it the lambda would return a copy of the record
    // instead of a reference into the configuration.
    const auto limits = [](const GraphBasedExerciseConfig& c, std::size_t i) -> const LimitConfig& {
        return c.genSetup().limitConfigForArOps[i];
    };
    // The lambdas hold limits by reference, so it has to be declared first and live as long as the
    // list. In the last entry, 4294967301 is 2 to the power of 32 plus 5, which is why 5 remains.
    const std::vector<Case> cases = {
        {"two limit objects fill two slots",
         setupWith(R"("limitConfigForArOps": [{"minMaxRange": [2, 30]}, {"limitingFormulas": ["x"]}])"),
         [&](const GraphBasedExerciseConfig& c) {
             EXPECT_EQ(limits(c, 0).minMaxRange, (generator::ValueRange{2, 30}));
             EXPECT_EQ(limits(c, 1).limitingFormulas[0], "x");
             // The fresh configuration had 20 here. Getting 1000000 shows that a listed slot
             // starts over as a new LimitConfig instead of keeping what was there.
             EXPECT_EQ(limits(c, 1).minMaxRange, (generator::ValueRange{1, 1000000}));
             // Slots beyond the end of the list are reset in the same way; they do not keep the
             // old 20 either.
             EXPECT_EQ(limits(c, 2), LimitConfig());
             EXPECT_EQ(limits(c, 3), LimitConfig());
         }},
        {"surplus limit objects are ignored",
         setupWith(R"("limitConfigForArOps": [{}, {}, {}, {"minMaxRange": [1, 4]}, {"minMaxRange": [1, 5]}])"),
         [&](const GraphBasedExerciseConfig& c) { EXPECT_EQ(limits(c, 3).minMaxRange.max, 4); }},
        {"one formula in a list",
         setupWith(R"("limitConfigForArOps": [{"limitingFormulas": ["1x"]}])"),
         [&](const GraphBasedExerciseConfig& c) {
             EXPECT_EQ(limits(c, 0).limitingFormulas, (std::array<std::string, 3>{"1x", "", ""}));
         }},
        {"one formula alone",
         setupWith(R"("limitConfigForArOps": [{"limitingFormulas": "1x"}])"),
         [&](const GraphBasedExerciseConfig& c) {
             // A bare text is read like a list with one element and goes to node 0.
             EXPECT_EQ(limits(c, 0).limitingFormulas, (std::array<std::string, 3>{"1x", "", ""}));
         }},
        {"surplus formulas are ignored, null gives none",
         setupWith(R"("limitConfigForArOps": [{"limitingFormulas": ["a", "b", "c", "d"]}, {"limitingFormulas": null}])"),
         [&](const GraphBasedExerciseConfig& c) {
             EXPECT_EQ(limits(c, 0).limitingFormulas, (std::array<std::string, 3>{"a", "b", "c"}));
             EXPECT_EQ(limits(c, 1).limitingFormulas, (std::array<std::string, 3>{"", "", ""}));
         }},
        {"the first of two equal keys wins",
         setupWith(R"("limitConfigForArOps": [{"minimumValuesOfNodes": [[0, 0], [0, 5]],
                                             "minMarginToOverrun": [[100, 3], [10, 1], [100, 7]]}])"),
         [&](const GraphBasedExerciseConfig& c) {
             EXPECT_EQ(limits(c, 0).minimumValuesOfNodes, (std::map<int, int>{{0, 0}}));
             // For key 100 the pair with 3 comes first, so the later 7 is dropped. The keys 10 and
             // 100 become the levels Ten and Hundred.
             EXPECT_EQ(limits(c, 0).minMarginToOverrun,
                       (std::map<DecadicOverrunLevel, int>{{DecadicOverrunLevel::Ten, 1},
                                                           {DecadicOverrunLevel::Hundred, 3}}));
         }},
        {"an empty map leaves no minima",
         setupWith(R"("limitConfigForArOps": [{"minimumValuesOfNodes": []}])"),
         [&](const GraphBasedExerciseConfig& c) {
             // The empty list counts as a given value and replaces the minima. With none left,
             // zero values are allowed, whereas a fresh configuration answers false.
             EXPECT_TRUE(limits(c, 0).minimumValuesOfNodes.empty());
             EXPECT_TRUE(c.zeroValuesAllowed());
         }},
        {"a number reads as the first type", setupWith(R"("mulDivNumSpaceType": 1)"),
         [](const GraphBasedExerciseConfig& c) { EXPECT_EQ(c.mulDivNumSpaceType(), MulDivNumberSpaceType::NumberSpace); }},
        {"names read by name", setupWith(R"("mulDivNumSpaceType": "TimesTable", "activeArOps": ["Division", "Nope"])"),
         [](const GraphBasedExerciseConfig& c) {
             EXPECT_EQ(c.mulDivNumSpaceType(), MulDivNumberSpaceType::TimesTable);
             // The unknown name is not skipped: it becomes Addition, so the list keeps its length.
             // The result mixes both families, because reading does not apply the setter's check.
             EXPECT_EQ(c.arithmeticOperations(), (Ops{ArithmeticOperation::Division, ArithmeticOperation::Addition}));
         }},
        {"no clamp on reading", R"({"smallestAllowedNumberSpace": 3})",
         [](const GraphBasedExerciseConfig& c) { EXPECT_EQ(c.smallestAllowedNumberSpace(), 3); }},
        {"mixed families stored unchanged", setupWith(R"("activeArOps": ["Addition", "Subtraction", "Multiplication"])"),
         [](const GraphBasedExerciseConfig& c) {
             // setArithmeticOperations would refuse this list; reading puts it straight into the
             // property.
             EXPECT_EQ(c.arithmeticOperations(), (Ops{ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                                      ArithmeticOperation::Multiplication}));
         }},
        {"a null setup reads as a default one", R"({"genSetup": null})",
         [](const GraphBasedExerciseConfig& c) {
             EXPECT_EQ(c.genSetup(), GraphBasedExerciseConfig::GeneratorSetup());
             // A default setup has no operations, unlike the one inside a fresh configuration,
             // which starts with [Addition]. The active operation below is therefore the fallback
             // for an empty list.
             EXPECT_TRUE(c.genSetup().activeArOps.empty());
             EXPECT_EQ(c.activeArithmeticOperation(), ArithmeticOperation::Addition);
         }},
        {"no slot is synchronised on reading",
         setupWith(R"("activeArOps": ["Subtraction"], "limitConfigForArOps": [{"minMaxRange": [1, 9]}])"),
         [&](const GraphBasedExerciseConfig& c) {
             // Subtraction is active and its slot is not in the document, so it has the record
             // default. Had reading copied the active slot, the 9 in slot 0 would have become
             // 1000000 too.
             EXPECT_EQ(c.numberSpace(), 1000000);
             EXPECT_EQ(limits(c, 0).minMaxRange.max, 9);
         }},
        {"huge integers keep their low 32 bits", setupWith(R"("iTimesTableRowFlags": 4294967301)"),
         [](const GraphBasedExerciseConfig& c) { EXPECT_EQ(c.timesTableRowFlags(), 5); }},
    };
    for (const auto& [name, json, check] : cases) {
        SCOPED_TRACE(name);
        // Each document goes into its own configuration, so no case depends on the one before it.
        check(readFresh(json));
    }

    // The property's integer hook names the type, though reading never applies it.
    GraphBasedExerciseConfig::GeneratorSetup setup;
    const auto* property = setup.findProperty("mulDivNumSpaceType");
    ASSERT_NE(property, nullptr);
    // The hook turns 1 into "TimesTable", whereas reading the same number above gave NumberSpace.
    // An unknown number such as 7 becomes "NumberSpace", and text passes through unchanged.
    EXPECT_EQ(property->adjustJsonValue(Json(1)), "TimesTable");
    EXPECT_EQ(property->adjustJsonValue(Json(7)), "NumberSpace");
    EXPECT_EQ(property->adjustJsonValue(Json("x")), "x");
}

TEST(GraphBasedPersistenceTests, MissingKeysKeepTheirValuesAndEmptyListsRoundTrip)
{
    GraphBasedExerciseConfig config;
    // These values all differ from the defaults, so a read that reset something would show up in
    // the comparison.
    config.setActive(false);
    config.setSmallestAllowedNumberSpace(40);
    config.setArithmeticOperation(ArithmeticOperation::Division);
    const GraphBasedExerciseConfig before(config);
    config.fromJson(JsonPointer(), Json::object(), nullptr);
    EXPECT_EQ(config, before);
    // A null document leaves everything alone, just like an empty object. This differs from a null
    // under "genSetup", which replaces the setup with a default one.
    config.fromJson(JsonPointer(), nullptr, nullptr);
    EXPECT_EQ(config, before);

    // Inside a limit object, a missing key keeps the fresh record's value.
    const auto read = readFresh(setupWith(R"("limitConfigForArOps": [{"tenOverrunState": "OnlyWithOverrun"}])"));
    // The range expected here is the bare record's, up to 1000000, and not the 20 of a fresh
    // configuration.
    LimitConfig expected;
    expected.tenOverrunState = DecadicOverrunStatus::OnlyWithOverrun;
    EXPECT_EQ(read.genSetup().limitConfigForArOps[0], expected);

    // An empty operation list is written as [] and read back as one.
    auto setup = config.genSetup();
    setup.activeArOps.clear();
    config.setGenSetup(setup);
    const Json json = written(config);
    // The empty list must appear as an array, neither left out nor written as null.
    EXPECT_EQ(json.at("genSetup").at("activeArOps"), Json::array());
    EXPECT_EQ(json.at("genSetup").at("supressedTimesTableColumns"), Json::array());
    // Reading through the factory starts from a new object, so the empty list must come from the
    // document and not from config.
    const auto again = readThroughFactory<GraphBasedExerciseConfig>(json);
    EXPECT_TRUE(again->genSetup().activeArOps.empty());
    EXPECT_EQ(written(*again), json);
}

TEST(GraphBasedPersistenceTests, WrongTypesFailWithTheKeyAndTheLibrarysError)
{
    // A malformed document, the property the message must name, and the part of the JSON library's
    // own text it must contain.
    struct Case
    {
        const char* name;
        std::string json;
        std::string key;
        std::string cause;
    };
    // The prefix leaves an array and an object open, so each entry that uses it has to close both
    // with }].
    const std::string limitsOf = R"("limitConfigForArOps": [{)";
    // Each entry breaks one expectation of the reader. A map is written as a list of pairs, so an
    // object, a bare number and the single-entry pair [1] all fail, each with a different cause.
    const std::vector<Case> cases = {
        {"a map given as an object", setupWith(limitsOf + R"("minMarginToOverrun": {}}])"), "minMarginToOverrun",
         "type must be array, but is object"},
        {"a map element that is no array", setupWith(limitsOf + R"("minimumValuesOfNodes": [3]}])"),
         "minimumValuesOfNodes", "type must be array, but is number"},
        {"a map element of one entry", setupWith(limitsOf + R"("minimumValuesOfNodes": [[1]]}])"),
         "minimumValuesOfNodes", "out of range"},
        {"a map value that is text", setupWith(limitsOf + R"("minimumValuesOfNodes": [[1, "2"]]}])"),
         "minimumValuesOfNodes", "type must be number, but is string"},
        {"a formula that is a number", setupWith(limitsOf + R"("limitingFormulas": ["x", 5]}])"), "limitingFormulas",
         "type must be string, but is number"},
        {"a limit object that is a number", setupWith(R"("limitConfigForArOps": [7])"), "limitConfigForArOps",
         "cannot use operator[] with a string argument with number"},
        {"a setup that is a list", R"({"genSetup": []})", "genSetup",
         "cannot use operator[] with a string argument with array"},
        {"a column that is text", setupWith(R"("supressedTimesTableColumns": ["3"])"), "supressedTimesTableColumns",
         "type must be number, but is string"},
        {"a flag that is a number", R"({"isActive": 1})", "isActive", "type must be boolean, but is number"},
        {"a number too large for int", R"({"smallestAllowedNumberSpace": 1e300})", "smallestAllowedNumberSpace", ""},
        {"a range too short", R"({"availableNumberSpaceRange": [5]})", "availableNumberSpaceRange", "out of range"},
    };
    for (const auto& [name, json, key, cause] : cases) {
        SCOPED_TRACE(name);
        // The lambda is needed so that the read happens inside the helper, which catches the
        // exception and returns its message.
        const std::string message = thrownMessage<BaseException>([&] { readFresh(json); });
        EXPECT_THAT(message, testing::StartsWith("Failed to deserialize Framework B property '"));
        // The quotes are part of the search, so a longer property name that merely contains the
        // key does not match.
        EXPECT_THAT(message, testing::HasSubstr("'" + key + "'"));
        EXPECT_THAT(message, testing::HasSubstr(cause));
    }
}

TEST(GraphBasedPersistenceTests, HostileDocumentsNeverCrash)
{
    // Several numbers sit just past a limit: 2147483648 and -2147483649 lie one step outside a
    // 32-bit int, and 18446744073709551616 is one more than an unsigned 64-bit integer can hold.
    // Other entries put a value of the wrong kind where a list or an object belongs.
    const std::vector<std::string> documents = {
        setupWith(R"("limitConfigForArOps": {"a": {"minMaxRange": [3, 4]}, "b": null, "c": {}})"),
        setupWith(R"("limitConfigForArOps": "text")"),
        setupWith(R"("activeArOps": {"x": "Subtraction", "y": 17}, "supressedTimesTableColumns": 4)"),
        setupWith(R"("iTimesTableRowFlags": -1e9, "mulDivNumSpaceType": [1])"),
        setupWith(R"("limitConfigForArOps": [{"minMaxRange": [2147483648, -2147483649]}])"),
        setupWith(R"("limitConfigForArOps": [{"minMarginToOverrun": [[5, 9], [-1, 2147483647]]}])"),
        setupWith(R"("limitConfigForArOps": [{"minMaxRange": [1e10, 2]}])"),
        setupWith(R"("limitConfigForArOps": [[], [[]], null, true])"),
        R"({"variantCountForZapt": -1})",
        R"({"variantCountForZapt": 18446744073709551616})",
        "[1, 2, 3]",
        "7",
    };
    // Measuring CPU time keeps a busy machine from failing the limit at the end. The timer starts
    // once the list is built, so only the loop counts.
    const ThreadCpuTimer cpu;
    int failures = 0;
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        // Parsing stays outside the try block: all of these documents are valid JSON, and an error
        // here should fail the test, not count as a refused read.
        const Json json = serialization::parseJson(document);
        GraphBasedExerciseConfig config;
        try {
            config.fromJson(JsonPointer(), json, nullptr);
            // Whatever was read can be written and used.
            written(config);
            // The results are ignored on purpose. These calls only have to return for whatever
            // values the read has left in the slots and the operation list.
            config.numOverrunLimitationsSet();
            config.isOverrunRequirementFulfilled();
            config.hasAnyFormulaSet();
        } catch (const BaseException&) {
            // Refusing a document is fine, but only with a BaseException. Any other exception,
            // such as a raw one from the JSON library, leaves the loop and fails the test.
            ++failures;
        }
    }
    // At least one document has to be refused, otherwise the error path would not have been run.
    // Which ones are refused is left open.
    EXPECT_GT(failures, 0);
    EXPECT_LT(cpu.milliseconds(), 400.0);
}

} // namespace
} // namespace JXV::exercise::test
