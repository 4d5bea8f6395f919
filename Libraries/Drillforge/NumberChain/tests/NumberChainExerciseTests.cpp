/*
 * Checks the exercise and its configuration as data: how they are saved and read back, copied,
 * clamped and bounded. Objects go out to JSON through savedJson and come back through the
 * factories, and the text is compared with golden documents. Setters pull values into range, while
 * reading keeps whatever a document holds, so the bound getters must also cope with values no
 * setter produces. The helper stored builds such configurations for the last two tests.
 */
#include "NumberChainTestSupport.h"

#include <Serialization/SerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;
using Op = ArithmeticOperation;

// A configuration as a document stores it: the default with the given keys replaced, nothing
// clamped.
Config stored(const serialization::Json& changes)
{
    serialization::Json json = savedJson(Config());
    for (const auto& [key, value] : changes.items())
        json[key] = value;
    const auto read = readThroughFactory<Config>(json);
    EXPECT_NE(read, nullptr);
    // EXPECT_NE records a failure but lets the function go on, so a null result is replaced by a
    // default configuration instead of being dereferenced.
    return read ? *read : Config();
}

TEST(NumberChainExerciseTests, TheDefaultConfigurationIsTheGoldenOne)
{
    const Config config;
    // Comparing the dumped text also pins the order of the keys and the way values are written,
    // which comparing objects could miss.
    EXPECT_EQ(savedJson(config).dump(), readGolden("config-default.json").dump());
    const auto read = readThroughFactory<Config>(readGolden("config-default.json"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == config);

    Config counted;
    counted.setVariantCountForZapt(2);
    // The variant count takes part in comparing configurations, and once set it is written ahead
    // of the other keys.
    EXPECT_FALSE(counted == config);
    EXPECT_EQ(savedJson(counted).begin().key(), "variantCountForZapt");
}

// Goes the whole way round: build the chain, save it, compare the text, read it back, then compare
// values and marks and have the generator validate what was read.
TEST(NumberChainExerciseTests, TheChainThreeToElevenIsTheGoldenExercise)
{
    const Config config = chainConfig(20, Op::Addition, 2, 5, Scheme::FirstThree);
    const auto exercise = chainOf(config, {3, 5, 7, 9, 11}, "ggg??");
    const serialization::Json json = savedJson(*exercise);
    EXPECT_EQ(json.dump(), readGolden("exercise-3-to-11.json").dump());
    const auto read = readThroughFactory<NumberChainExercise>(json);
    ASSERT_NE(read, nullptr);
    // The casts choose the comparison defined for the interface, as the exercise can also be
    // compared through other base types.
    EXPECT_TRUE(static_cast<const INumberChainExercise&>(*read) == static_cast<const INumberChainExercise&>(*exercise));
    EXPECT_TRUE(read->isEqual(*exercise));
    EXPECT_EQ(patternOf(*read), "ggg??");
    EXPECT_TRUE(NumberChainDrillforge().validate(*read));
}

TEST(NumberChainExerciseTests, TheFactoriesKnowBothTypeIds)
{
    const serialization::SerializationFactoryManager manager(nullptr);
    // Documents name their type in "$(type)", so a lookup that found nothing for either id would
    // leave saved chains unreadable.
    for (const char* id : {"NumberChainExercise", "NumberChainExerciseConfig"})
        EXPECT_NE(manager.getFactory(typeid(serialization::ISerializationObject), serialization::Json{{"$(type)", id}}),
                  nullptr)
            << id;
}

TEST(NumberChainExerciseTests, RingsAreReachedByIndexAndClonedApart)
{
    const auto chain = chainOf(chainConfig(20, Op::Addition, 2, 5), {3, 5, 7, 9, 11}, "g?g??");
    EXPECT_EQ(chain->actualElement(0)->value(), 3);
    // Five rings have the indexes 0 to 4; index 5 throws, unlike a cell of the wrong kind, which
    // gives null further down.
    EXPECT_THROW(chain->actualElement(5), std::out_of_range);

    const auto copy = chain->clone();
    EXPECT_TRUE(static_cast<const INumberChainExercise&>(*copy) == static_cast<const INumberChainExercise&>(*chain));
    // Equal content is not enough: the copy needs a configuration object of its own, or a changed
    // setting would show up in both chains.
    EXPECT_NE(copy->actualConfig(), chain->actualConfig());
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(*copy->element(i) == *chain->element(i));
    // Writes to one ring and one setting of the copy. The original must still read 5 and 2, and
    // the two must no longer compare equal.
    copy->actualElement(1)->setValue(6);
    copy->actualConfig()->setStepSize(3);
    EXPECT_EQ(chain->actualElement(1)->value(), 5);
    EXPECT_EQ(chain->actualConfig()->stepSize(), 2);
    EXPECT_FALSE(static_cast<const INumberChainExercise&>(*copy) == static_cast<const INumberChainExercise&>(*chain));

    // No rings is a state that can be cloned as long as there is a configuration. Without one,
    // clone throws, as the last check shows.
    const NumberChainExercise empty(std::make_shared<Config>());
    const auto emptyCopy = empty.clone();
    EXPECT_EQ(emptyCopy->getElementCount(), 0u);
    EXPECT_TRUE(*emptyCopy->actualConfig() == *empty.actualConfig());
    EXPECT_NE(emptyCopy->actualConfig(), empty.actualConfig());

    // A cell of another kind is no ring: null here, refused by index where a ring is needed.
    auto cells = std::vector<std::shared_ptr<IElement>>{chain->element(0), std::make_shared<Element<std::string>>("5")};
    chain->setElements(cells);
    EXPECT_EQ(chain->actualElement(1), nullptr);
    // clone refuses the foreign cell and names its index, rather than passing on the null that
    // actualElement returns for it.
    EXPECT_EQ(thrownMessage<BaseException>([&] { chain->clone(); }),
              "NumberChainExercise: the cell at index 1 is no number cell");
    EXPECT_EQ(thrownMessage<BaseException>([] { NumberChainExercise().clone(); }),
              "NumberChainExercise has no configuration");
}

TEST(NumberChainExerciseTests, SettersClampWhileDocumentsKeepWhatTheyHold)
{
    struct Case
    {
        const char* what;
        std::function<void(Config&)> set;
        std::function<int(const Config&)> get;
        int expected;
    };
    // Short readers for the rows below; the operation is returned as an int so that one signature
    // serves all four.
    const auto ring = [](const Config& c) { return c.ringCount(); };
    const auto space = [](const Config& c) { return c.numberSpace(); };
    const auto step = [](const Config& c) { return c.stepSize(); };
    const auto op = [](const Config& c) { return static_cast<int>(c.arithmOperation()); };
    // Rings are held to 5 to 10, the number space to at least 5, the step to at least 1.
    // Subtraction and Division both end as 0, while Multiplication stays 3 even in the default
    // space of 20, where isMultiplicationAllowed answers false: the setter does not consult that
    // rule.
    const std::vector<Case> cases{
        {"4 rings", [](Config& c) { c.setRingCount(4); }, ring, 5},
        {"11 rings", [](Config& c) { c.setRingCount(11); }, ring, 10},
        {"7 rings", [](Config& c) { c.setRingCount(7); }, ring, 7},
        {"-1 rings", [](Config& c) { c.setRingCount(-1); }, ring, 5},
        {"number space 3", [](Config& c) { c.setNumberSpace(3); }, space, 5},
        {"number space -100", [](Config& c) { c.setNumberSpace(-100); }, space, 5},
        {"step 0", [](Config& c) { c.setStepSize(0); }, step, 1},
        {"step -5", [](Config& c) { c.setStepSize(-5); }, step, 1},
        {"Subtraction", [](Config& c) { c.setArithmOperation(Op::Subtraction); }, op, 0},
        {"Division", [](Config& c) { c.setArithmOperation(Op::Division); }, op, 0},
        {"Multiplication", [](Config& c) { c.setArithmOperation(Op::Multiplication); }, op, 3},
    };
    for (const Case& c : cases) {
        Config config;
        c.set(config);
        EXPECT_EQ(c.get(config), c.expected) << c.what;
    }

    // Each value here is one that a setter would change or that lies outside the scheme table, so
    // finding it unchanged shows that reading does not clamp.
    const Config read = stored({{"ringCount", 3}, {"visibilityScheme", 9}, {"stepSize", 0}, {"numberSpace", -7},
                                {"arithmOperation", "Division"}, {"allowedValuesInNS1000", 2}});
    EXPECT_EQ(read.ringCount(), 3);
    EXPECT_EQ(static_cast<int>(read.visibilityScheme()), 9);
    EXPECT_EQ(read.stepSize(), 0);
    EXPECT_EQ(read.numberSpace(), -7);
    EXPECT_EQ(read.arithmOperation(), Op::Division);
    EXPECT_EQ(static_cast<int>(read.allowedValuesInNS1000()), 2);
    // Copying must not clamp either, or the copy would differ from what was read.
    const Config copy(read);
    EXPECT_TRUE(copy == read);
}

// Every bound, also for stored values the setters never make.
TEST(NumberChainExerciseTests, BoundsFollowTheSettings)
{
    // The lower limit of int is an expected result: a start bound that falls below it is held
    // there instead of wrapping around.
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case
    {
        const char* what;
        serialization::Json settings;
        int minStep, divider, maxStep, maxRings, minStart, maxStart;
        bool multiplication;
    };
    using J = serialization::Json;
    // Adding, the largest start is space - (rings - 1) * step: 20 - 7 * 1 = 13 by default, 1000 -
    // 4 * 10 = 960 by tens. Multiplying, it is space / step^(rings - 1), rounded down: 1000 / 2^6
    // = 15. These bounds are not rounded to tens, as 965 and 15 show. Times 17 is the limit in a
    // million because 10 * 17^4 = 835210 fits and 10 * 18^4 = 1049760 does not. Stored steps below
    // 1 count as 1, and the largest ring count stays within 5 to 10 even for a step of 2^30.
    const std::vector<Case> cases{
        {"defaults", J::object(), 1, 1, 4, 10, 1, 13, false},
        {"20 by 4", {{"stepSize", 4}, {"ringCount", 5}}, 1, 1, 4, 5, 1, 4, false},
        {"the smallest space", {{"numberSpace", 5}, {"ringCount", 5}}, 1, 1, 1, 5, 1, 1, false},
        {"100 times 2", {{"numberSpace", 100}, {"arithmOperation", "Multiplication"}, {"stepSize", 2}, {"ringCount", 7}}, 2, 1, 3, 7, 1, 1, true},
        {"100 times 3", {{"numberSpace", 100}, {"arithmOperation", "Multiplication"}, {"stepSize", 3}, {"ringCount", 5}}, 2, 1, 3, 5, 1, 1, true},
        {"99", {{"numberSpace", 99}}, 1, 1, 19, 10, 1, 92, false},
        {"1000 by tens", {{"numberSpace", 1000}, {"stepSize", 10}, {"ringCount", 5}}, 10, 10, 200, 10, 10, 960, true},
        {"1000 any values", {{"numberSpace", 1000}, {"allowedValuesInNS1000", 0}, {"ringCount", 5}}, 1, 1, 200, 10, 1, 996, true},
        {"1000 times 2 by tens", {{"numberSpace", 1000}, {"arithmOperation", "Multiplication"}, {"stepSize", 2}, {"ringCount", 7}}, 2, 1, 3, 7, 10, 15, true},
        {"a million times", {{"numberSpace", 1000000}, {"arithmOperation", "Multiplication"}, {"stepSize", 17}, {"ringCount", 5}}, 2, 1, 17, 5, 10, 11, true},
        {"1005 by tens", {{"numberSpace", 1005}, {"ringCount", 5}, {"stepSize", 10}}, 10, 10, 200, 10, 10, 965, true},
        {"999 is no tens case", {{"numberSpace", 999}, {"ringCount", 5}}, 1, 1, 199, 10, 1, 995, true},
        {"a stored step 0", {{"stepSize", 0}}, 1, 1, 4, 10, 1, 13, false},
        {"a stored step -5", {{"stepSize", -5}, {"arithmOperation", "Multiplication"}, {"numberSpace", 100}}, 2, 1, 3, 10, 1, 100, true},
        {"a stored step 2^30", {{"stepSize", 1073741824}, {"ringCount", 10}}, 1, 1, 4, 5, 1, kMin, false},
        {"2^30 times", {{"stepSize", 1073741824}, {"arithmOperation", "Multiplication"}, {"numberSpace", 100}}, 2, 1, 3, 5, 1, 0, true},
        {"10^9 rings", {{"ringCount", 1000000000}}, 1, 1, 4, 10, 1, -999999979, false},
        {"10^9 rings times 2", {{"ringCount", 1000000000}, {"arithmOperation", "Multiplication"}, {"stepSize", 2}, {"numberSpace", 100}}, 2, 1, 3, 7, 1, 0, true},
        {"a huge space times 99", {{"numberSpace", 2147483647}, {"arithmOperation", "Multiplication"}, {"stepSize", 99}, {"ringCount", 10}}, 2, 1, 99, 5, 10, 0, true},
        {"Division counts as multiplying", {{"numberSpace", 100}, {"arithmOperation", "Division"}, {"stepSize", 2}, {"ringCount", 5}}, 2, 1, 3, 7, 1, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Config config = stored(c.settings);
        EXPECT_EQ(config.getMinStepSize(), c.minStep);
        EXPECT_EQ(config.getStepSizeBaseDivider(), c.divider);
        EXPECT_EQ(config.getMaxStepSize(), c.maxStep);
        EXPECT_EQ(config.getMaxRingCount(), c.maxRings);
        EXPECT_EQ(config.getMinStartValue(), c.minStart);
        EXPECT_EQ(config.getMaxStartValue(), c.maxStart);
        EXPECT_EQ(config.isMultiplicationAllowed(), c.multiplication);
    }
}

} // namespace
} // namespace JXV::exercise::test
