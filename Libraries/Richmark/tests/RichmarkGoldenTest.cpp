// One hand-written document per process: the style classes are numbered from the first conversion
// of the process on, so each case runs alone (CTest names the case in RICHMARK_GOLDEN_CASE).

#include "RichmarkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace richmark_test;

TEST(RichmarkGolden, MatchesHandWrittenDocument)
{
    const char* name = std::getenv("RICHMARK_GOLDEN_CASE");
    ASSERT_NE(name, nullptr) << "run through CTest, which names the case";
    const std::string base = std::string(RICHMARK_TEST_DATA) + "/golden/" + name;
    const std::string rtf = readFile(base + ".rtf");
    const std::string expected = readFile(base + ".html");
    ASSERT_FALSE(rtf.empty()) << base;
    ASSERT_FALSE(expected.empty()) << base;

    EXPECT_EQ(convert(rtf).html, expected);
}
