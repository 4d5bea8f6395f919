// Seeded property loop: squares over number spaces, random or fixed edge lengths and the multiples
// rule; every generated square is magic within its number space, hides as much as it can and can be
// completed line by line.

#include "MagicSquareTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <string>

namespace JXV::generator::test {
namespace {

// The common sum of every row, column and both diagonals, or nothing.
std::optional<long> commonSum(const std::vector<int>& numbers, int n)
{
    std::vector<long> sums(static_cast<std::size_t>(2 * n + 2), 0);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int v = numbers[static_cast<std::size_t>(r * n + c)];
            sums[static_cast<std::size_t>(r)] += v;
            sums[static_cast<std::size_t>(n + c)] += v;
            if (r == c)
                sums[static_cast<std::size_t>(2 * n)] += v;
            if (r + c == n - 1)
                sums[static_cast<std::size_t>(2 * n + 1)] += v;
        }
    }
    if (std::adjacent_find(sums.begin(), sums.end(), std::not_equal_to<>()) != sums.end())
        return std::nullopt;
    return sums.front();
}

TEST(MagicSquarePropertyTest, GeneratedSquaresAreMagicAndSolvable)
{
    const MagicSquareDrillforge generator;
    SeededEngine seed(1234);
    const ThreadCpuTimer cpu;
    int squares = 0;
    for (const int space : {15, 20, 50, 99, 100, 1000, 5000}) {
        for (const bool randomEdge : {false, true}) {
            for (const int edge : {3, 5}) {
                for (const Allowed rule : {Allowed::AnyValues, Allowed::MultiplesOfTen}) {
                    for (int round = 0; round < 15; ++round) {
                        SCOPED_TRACE(std::to_string(space) + (randomEdge ? " random " : " fixed ") +
                                     std::to_string(edge) + " rule " + std::to_string(static_cast<int>(rule)));
                        const auto square = generator.generate(squareConfig(space, edge, randomEdge, rule));
                        // Every one of these settings can be built.
                        ASSERT_GT(square->getElementCount(), 0u);
                        ++squares;
                        const int n = square->actualConfig()->edgeLength();
                        ASSERT_TRUE(n == 3 || n == 5);
                        ASSERT_EQ(square->getElementCount(), static_cast<std::size_t>(n * n));
                        const auto numbers = numbersOf(*square);
                        const auto sum = commonSum(numbers, n);
                        ASSERT_TRUE(sum);
                        ASSERT_LE(*sum, space);
                        if (space >= 1000 && rule == Allowed::MultiplesOfTen) {
                            for (int v : numbers)
                                ASSERT_EQ(v % 10, 0);
                        }
                        const auto hidden = hiddenOf(*square);
                        ASSERT_FALSE(hidden.empty());
                        // Filling lines with one gap gives back the stored numbers.
                        const auto solved = solvedByPupil(*square, n);
                        for (std::size_t i = 0; i < solved.size(); ++i)
                            ASSERT_EQ(solved[i], std::optional<int>(numbers[i])) << i;
                        // No further cell can be hidden.
                        for (std::size_t i = 0; i < square->getElementCount(); ++i) {
                            if (square->actualElement(i)->isSolution())
                                continue;
                            const auto more = square->clone();
                            more->actualElement(i)->markAsSolution();
                            const auto partial = solvedByPupil(*more, n);
                            ASSERT_TRUE(std::any_of(partial.begin(), partial.end(),
                                                    [](const std::optional<int>& v) { return !v; }))
                                << i;
                        }
                        ASSERT_TRUE(generator.validate(*square));
                    }
                }
            }
        }
    }
    EXPECT_EQ(squares, 7 * 2 * 2 * 2 * 15);
    EXPECT_LT(cpu.milliseconds(), 20'000.0);
}

} // namespace
} // namespace JXV::generator::test
