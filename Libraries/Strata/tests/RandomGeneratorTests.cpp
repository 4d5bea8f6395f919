/*
 * Checks a random generator whose static calls work on one process-wide state, g_tinyMT: srand()
 * seeds it, and rand() advances it and reduces the output modulo 2147483647. The tests compare
 * these calls with the core functions run on a local state, with fixed outputs, and with states
 * built by hand to yield a chosen output. The three parameters in the state are not set by
 * seeding, so they have to be in place before it.
 */
#include <Strata/RandomGenerator.h>
#include <Strata/TinyMT32.h>

#include <QDateTime>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kCheckMat1 = 0x8f7011eeU;
constexpr uint32_t kCheckMat2 = 0xfc78ff1fU;
constexpr uint32_t kCheckTmat = 0x3793fdffU;

// The first 50 outputs of the published check for seed 1 with the parameters above.
constexpr std::array<uint32_t, 50> kSeedOneOutputs = {
    2545341989U, 981918433U,  3715302833U, 2387538352U, 3591001365U, 3820442102U, 2114400566U, 2196103051U,
    2783359912U, 764534509U,  643179475U,  1822416315U, 881558334U,  4207026366U, 3690273640U, 3240535687U,
    2921447122U, 3984931427U, 4092394160U, 44209675U,   2188315343U, 2908663843U, 1834519336U, 3774670961U,
    3019990707U, 4065554902U, 1239765502U, 4035716197U, 3412127188U, 552822483U,  161364450U,  353727785U,
    140085994U,  149132008U,  2547770827U, 4064042525U, 4078297538U, 2057335507U, 622384752U,  2041665899U,
    2193913817U, 1080849512U, 33160901U,   662956935U,  642999063U,  3384709977U, 1723175122U, 3866752252U,
    521822317U,  2292524454U};

constexpr uint32_t kRandModulus = 2147483647U;

// The shared state is process-wide: each test leaves it as it found it.
class RandomGeneratorTest : public ::testing::Test
{
protected:
    // A plain copy of the struct holds the whole generator, so assigning it back resumes the
    // earlier sequence exactly.
    void SetUp() override { m_saved = g_tinyMT; }
    void TearDown() override { g_tinyMT = m_saved; }

    // Call this before seeding: the initialisation mixes the parameters into the status words, so
    // setting them afterwards gives another sequence.
    static void setCheckParameters(tinymt32_t& state)
    {
        state.mat1 = kCheckMat1;
        state.mat2 = kCheckMat2;
        state.tmat = kCheckTmat;
    }

    // Each draw advances the shared state, so the values depend on the last seeding and on the
    // draws made since.
    static std::vector<int> draws(int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(CRandomGenerator::rand());
        return values;
    }

private:
    tinymt32_t m_saved{};
};

TEST_F(RandomGeneratorTest, TheCoreMatchesThePublishedSeedOneOutputs)
{
    tinymt32_t state{};
    setCheckParameters(state);
    tinymt32_init(&state, 1);
    for (std::size_t i = 0; i < kSeedOneOutputs.size(); ++i)
        EXPECT_EQ(tinymt32_generate_uint32(&state), kSeedOneOutputs[i]) << "output " << i;

    // The same through the shared state, reduced by rand().
    g_tinyMT = tinymt32_t{};
    setCheckParameters(g_tinyMT);
    CRandomGenerator::srand(1);
    // The first output, 2545341989, exceeds the modulus and becomes 397858342; the second,
    // 981918433, is below it and comes back unchanged.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(CRandomGenerator::rand(), static_cast<int>(kSeedOneOutputs[i] % kRandModulus)) << "output " << i;
}

TEST_F(RandomGeneratorTest, SeedFortyTwoWithZeroParametersGivesAFixedSequence)
{
    g_tinyMT = tinymt32_t{};
    CRandomGenerator::srand(42);
    const std::vector<int> first = draws(2);
    EXPECT_EQ(first, (std::vector<int>{1448012534, 1751207756}));
    // Seeding again restarts the sequence, however many values were drawn in between.
    CRandomGenerator::srand(42);
    EXPECT_EQ(draws(2), first);
    EXPECT_EQ(g_tinyMT.mat1, 0U);
    EXPECT_EQ(g_tinyMT.mat2, 0U);
    EXPECT_EQ(g_tinyMT.tmat, 0U);
}

TEST_F(RandomGeneratorTest, ANegativeSeedIsTakenAsUnsigned)
{
    g_tinyMT = tinymt32_t{};
    CRandomGenerator::srand(-1);
    const std::vector<int> fromNegative = draws(3);

    tinymt32_t state{};
    // 4294967295 is what -1 becomes when converted to 32 unsigned bits.
    tinymt32_init(&state, 4294967295U);
    for (const int value : fromNegative)
        EXPECT_EQ(value, static_cast<int>(tinymt32_generate_uint32(&state) % kRandModulus));
}

// With zero parameters and the first three status words zero, one step outputs y ^ ((y & 0x3fffff) << 2)
// where y = s ^ (s >> 1) for the fourth word s; these invert that, to reach a chosen output.
uint32_t untemperedFor(uint32_t output)
{
    // Works upwards from bit 0. The masked shift reaches bits 2 to 23, where an output bit is y's
    // own bit XOR the one two places lower, already solved; the other bits are copied. For output
    // 4, bit 2 is set, which forces bit 4, then bit 6 and so on up to bit 22, giving y = 0x555554.
    uint32_t y = 0;
    for (int bit = 0; bit < 32; ++bit) {
        uint32_t value = (output >> bit) & 1U;
        if (bit >= 2 && bit < 24)
            value ^= (y >> (bit - 2)) & 1U;
        y |= value << bit;
    }
    return y;
}

uint32_t fourthWordFor(uint32_t y)
{
    // Undoing s ^ (s >> 1) needs the XOR of y shifted by 0 to 31 places, which doubling the shift
    // gathers in five steps. For y = 4, shift 1 gives 6 and shift 2 gives 7, and 7 ^ 3 is 4 again.
    uint32_t s = y;
    for (int shift = 1; shift < 32; shift <<= 1)
        s ^= s >> shift;
    return s;
}

TEST_F(RandomGeneratorTest, RandReducesModuloTwoToTheThirtyOneMinusOne)
{
    // The cases sit around the modulus and its double: both leave 0, one more leaves 1, and
    // 2147483646 is the largest result rand() can give.
    const std::vector<std::pair<uint32_t, int>> cases = {
        {2147483647U, 0}, {4294967294U, 0}, {4294967295U, 1}, {2147483646U, 2147483646}, {2147483648U, 1}};
    for (const auto& [output, expected] : cases) {
        const tinymt32_t prepared{{0, 0, 0, fourthWordFor(untemperedFor(output))}, 0, 0, 0};
        // Generating changes the state, so a copy is used to prove that the prepared words yield
        // the chosen output before rand() gets the same words.
        tinymt32_t probe = prepared;
        ASSERT_EQ(tinymt32_generate_uint32(&probe), output);
        g_tinyMT = prepared;
        EXPECT_EQ(CRandomGenerator::rand(), expected) << output;
    }
}

TEST_F(RandomGeneratorTest, GeneratorsMadeWithinOneSecondGiveTheSameSequence)
{
    // Constructing a generator reseeds the shared state from the current second, so the two
    // sequences need to match only if the second didn't change in between. An attempt that crosses
    // a second proves nothing and is repeated.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const qint64 startSecond = QDateTime::currentSecsSinceEpoch();
        const CRandomGenerator first;
        const std::vector<int> firstDraws = draws(5);
        const CRandomGenerator second;
        const std::vector<int> secondDraws = draws(5);
        if (QDateTime::currentSecsSinceEpoch() != startSecond)
            continue;
        EXPECT_EQ(firstDraws, secondDraws);
        // Leaves at the first valid comparison; the failure below is reached only when all five
        // attempts crossed a second.
        return;
    }
    FAIL() << "the clock moved on during every attempt";
}

TEST_F(RandomGeneratorTest, SeedingByArrayDependsOnEveryKeyWord)
{
    const auto firstOutput = [](std::vector<uint32_t> key) {
        tinymt32_t state{};
        state.mat1 = kCheckMat1;
        state.mat2 = kCheckMat2;
        state.tmat = kCheckTmat;
        tinymt32_init_by_array(&state, key.data(), static_cast<int>(key.size()));
        return tinymt32_generate_uint32(&state);
    };
    const uint32_t base = firstOutput({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The same key must repeat its output; otherwise the differences below would say nothing about
    // the key.
    EXPECT_EQ(firstOutput({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), base);
    EXPECT_NE(firstOutput({1, 2, 3, 4, 5, 6, 7, 8, 9, 11}), base);
    EXPECT_NE(firstOutput({1}), firstOutput({2}));
    // An empty key and a single zero word differ only in length, so the length has to enter the
    // seed as well. With no words, the key pointer must not be read.
    EXPECT_NE(firstOutput({}), firstOutput({0}));
}

} // namespace
