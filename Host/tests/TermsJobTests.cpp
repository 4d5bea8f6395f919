/*
 * Checks the drawing of arithmetic terms by calling the job directly, without starting the host
 * program. The helper turns the arguments into a command line, gives the job two string streams
 * and splits its output into lines. One test reads the printed terms back and calculates them
 * again, the other goes through command lines that must be refused.
 */
#include "CommandLineSupport.h"

#include <Host/TermsJob.h>

#include <gmock/gmock.h>

#include <sstream>

using namespace JXV;
using ::testing::HasSubstr;

namespace terms_job {

// What one call left behind: its exit status, its output as lines without their line ends, and its
// error text unsplit.
struct JobResult
{
    int status;
    std::vector<std::string> lines;
    std::string err;
};

JobResult runTerms(const std::vector<std::string>& arguments)
{
    const Host::CommandLine commandLine = Host::test::commandLineOf(arguments);
    std::ostringstream out;
    std::ostringstream err;
    const int status = Host::runTermsJob(commandLine, out, err);
    std::vector<std::string> lines;
    // Splitting with getline drops the line ends, and empty output gives no lines at all, which
    // the refusal test relies on.
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return {status, lines, err.str()};
}

TEST(TermsJobTests, PrintsDistinctTermsOfTheOperation)
{
    struct Case
    {
        const char* operation;
        char sign;
    };
    // The sign serves twice: as the operator expected in each line and as the choice of the
    // calculation that checks it.
    for (const auto& [operation, sign] : {Case{"Addition", '+'}, Case{"Subtraction", '-'},
                                          Case{"Multiplication", 'x'}, Case{"Division", ':'}}) {
        SCOPED_TRACE(operation);
        const JobResult result = runTerms({"-terms", operation, "-count", "8", "-seed", "3"});
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(result.lines.size(), 8u);
        // Terms are compared as text, so 3 + 4 and 4 + 3 count as two different ones.
        std::set<std::string> distinct(result.lines.begin(), result.lines.end());
        EXPECT_EQ(distinct.size(), 8u);
        for (const std::string& line : result.lines) {
            long a = 0, b = 0, c = 0;
            char op = 0;
            std::istringstream term(line);
            std::string equals;
            // Reading skips blanks, so "12 : 3 = 4" gives a 12, op ':', b 3, equals "=" and c 4. A
            // line that doesn't start this way fails the check of op, which begins as 0.
            term >> a >> op >> b >> equals >> c;
            ASSERT_EQ(op, sign) << line;
            // The test for a zero divisor comes before the division, which would otherwise be
            // undefined here in the test itself.
            const long expected = sign == '+' ? a + b : sign == '-' ? a - b : sign == 'x' ? a * b : b == 0 ? -1 : a / b;
            EXPECT_EQ(expected, c) << line;
            if (sign == ':') {
                // Integer division drops the remainder, so 13 : 4 = 3 would pass the check above.
                // Multiplying back gives 12, not 13, and so proves that the division comes out
                // even.
                EXPECT_EQ(a, b * c) << line;
            }
        }
    }
    // The same seed draws the same sheet; ten terms when no count is given.
    const JobResult first = runTerms({"-terms", "Addition", "-seed", "42"});
    EXPECT_EQ(first.lines.size(), 10u);
    EXPECT_EQ(runTerms({"-terms", "Addition", "-seed", "42"}).lines, first.lines);
}

TEST(TermsJobTests, BadCommandLinesAreRefused)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The values lie just outside the accepted ranges: 0 and 1001 around 1 to 1000, and
    // 4294967296, which is one more than 32 unsigned bits can hold. "addition" shows that
    // operation names are case-sensitive.
    const std::vector<Case> cases = {
        {{"-terms"}, "-terms needs an operation"},
        {{"-terms", "Wildcard"}, "-terms needs an operation"},
        {{"-terms", "addition"}, "-terms needs an operation"},
        {{"-terms", "Addition", "-count", "0"}, "-count needs a whole number from 1 to 1000"},
        {{"-terms", "Addition", "-count", "1001"}, "-count needs a whole number from 1 to 1000"},
        {{"-terms", "Addition", "-count", "7x"}, "-count needs a whole number"},
        {{"-terms", "Addition", "-seed", "-1"}, "-seed needs a whole number"},
        {{"-terms", "Addition", "-seed", "4294967296"}, "-seed needs a whole number"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.back());
        const JobResult result = runTerms(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.err, HasSubstr(message));
        // A refusal happens before any term is printed.
        EXPECT_TRUE(result.lines.empty());
    }
}

} // namespace terms_job
