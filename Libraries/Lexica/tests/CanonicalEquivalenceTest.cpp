// Unicode's own normalization cases: the columns of a line that are canonically equivalent must be
// the same text to every comparison and search of the strings.

#include <Lexica/UniString.h>

#include <bzlib.h>
#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using JXV::UniString;

namespace {

const char* const kNormalizationTest = "/usr/share/unicode/NormalizationTest.txt.bz2";

std::string decompressed(const char* path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return {};
    int error = BZ_OK;
    BZFILE* stream = BZ2_bzReadOpen(&error, file.get(), 0, 0, nullptr, 0);
    std::string text;
    char buffer[1 << 16];
    while (error == BZ_OK) {
        const int read = BZ2_bzRead(&error, stream, buffer, sizeof buffer);
        if (error == BZ_OK || error == BZ_STREAM_END)
            text.append(buffer, size_t(read));
    }
    const bool complete = error == BZ_STREAM_END;
    BZ2_bzReadClose(&error, stream);
    return complete ? text : std::string();
}

// "1E0A 0323" as a string.
UniString fromCodePoints(const std::string& field)
{
    std::istringstream points(field);
    icu::UnicodeString units;
    std::string hex;
    while (points >> hex)
        units.append(UChar32(std::stoul(hex, nullptr, 16)));
    return UniString(reinterpret_cast<const char16_t*>(units.getBuffer()), size_t(units.length()));
}

struct Line
{
    std::string source;
    std::vector<UniString> columns;
};

std::vector<Line> normalizationLines(const std::string& text)
{
    std::vector<Line> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '@')
            continue;
        Line parsed{line.substr(0, line.find('#')), {}};
        std::istringstream fields(parsed.source);
        for (std::string field; parsed.columns.size() < 5 && std::getline(fields, field, ';');)
            parsed.columns.push_back(fromCodePoints(field));
        if (parsed.columns.size() == 5)
            lines.push_back(std::move(parsed));
    }
    return lines;
}

// What differs between two equivalent texts, empty when nothing does.
std::string differences(const UniString& left, const UniString& right)
{
    std::string found;
    if (!(left == right))
        found += " ==";
    if (left.compare(right, true) != 0)
        found += " compare(case-sensitive)";
    if (left.compare(right, false) != 0)
        found += " compare(case-insensitive)";
    if (!left.contains(right, true) || !right.contains(left, true))
        found += " contains";
    return found;
}

} // namespace

TEST(LexicaCanonicalEquivalence, EveryNormalizationTestLineComparesEqual)
{
    const std::vector<Line> lines = normalizationLines(decompressed(kNormalizationTest));
    ASSERT_GT(lines.size(), 18000u) << kNormalizationTest << " (Debian package unicode-data) cannot be read";

    // c1, c2 and c3 are one text in canonical forms, c4 and c5 another.
    const std::pair<int, int> equivalent[] = {{0, 1}, {0, 2}, {3, 4}};
    size_t failures = 0;
    for (const Line& line : lines) {
        for (const auto& [left, right] : equivalent) {
            const std::string found = differences(line.columns[size_t(left)], line.columns[size_t(right)]);
            if (found.empty())
                continue;
            if (++failures <= 10)
                ADD_FAILURE() << "c" << left + 1 << " and c" << right + 1 << " of " << line.source
                              << "differ in" << found;
        }
    }
    EXPECT_EQ(failures, 0u);
}

TEST(LexicaCanonicalEquivalence, MarksInAnotherOrderAreTheSameText)
{
    // D with dot above, then dot below; D with dot below, then dot above; D and both marks.
    const UniString dotAboveFirst(u"\u1E0A\u0323");
    const UniString dotBelowFirst(u"\u1E0C\u0307");
    const UniString decomposed(u"D\u0323\u0307");
    for (const UniString* other : {&dotBelowFirst, &decomposed}) {
        EXPECT_EQ(differences(dotAboveFirst, *other), "");
        EXPECT_EQ(UniString(u"x").append(dotAboveFirst).append(UniString(u"y")).firstIndexOf(*other, true), 1u);
    }
    // Vietnamese as a word processor decomposes it: ê and a combining dot below.
    const UniString typed(u"Vi\u1EC7t Nam");
    EXPECT_EQ(differences(UniString(u"Vi\u00EA\u0323t Nam"), typed), "");
    EXPECT_TRUE(UniString(u"Ti\u1EBFng Vi\u00EA\u0323t").contains(UniString(u"vi\u1EC7t"), false));
    // A tatweel collates as nothing: a search finds the marks after it, and the text still holds
    // itself from the symbol's start.
    const UniString tatweel(u"\u0640\u064E\u0651");
    EXPECT_TRUE(tatweel.contains(tatweel, true));
    EXPECT_EQ(UniString(u"a ").append(tatweel).lastIndexOf(tatweel, false), 2u);
    // A mark alone is not found inside a letter that carries it.
    EXPECT_FALSE(UniString(u"e\u0301").contains(UniString(u"\u0301"), true));
    // Equivalence is not sameness of letters: a different mark still differs.
    EXPECT_NE(UniString(u"\u1E0A\u0323"), UniString(u"\u1E0A\u0324"));
}
