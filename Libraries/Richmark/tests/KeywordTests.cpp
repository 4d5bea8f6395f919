/*
 * Checks how one RTF control word or symbol is read from the bytes behind a backslash, and how two
 * hex digits become the text they stand for. Both readers move a position they are given by
 * reference and stop at a given end, so the tests look at what was read and at how far the
 * position moved. For control words, readWord turns that movement into the text left over, which
 * the case tables can state directly. The keyword table is checked through the same reader, so an
 * entry that parsing cannot reach fails as well.
 */
#include <Richmark/impl/rtf_keyword.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

struct ReadWord
{
    rtf_keyword word;
    std::string rest;
};

// Reads one word from text (the bytes behind a backslash) and returns what is left.
ReadWord readWord(const std::string& text)
{
    rtf_position p = text.data();
    // The constructor moves p past what it took, so the rest can only be built after it, while p
    // still points into text.
    rtf_keyword word(p, text.data() + text.size());
    return {word, std::string(p, text.data() + text.size())};
}

} // namespace

TEST(RtfKeyword, ReadsNameParameterAndOneDelimitingSpace)
{
    const struct
    {
        std::string text;
        std::string name;
        // Names are case-sensitive and match as a whole: "B1" still yields the name "B" and the
        // parameter 1, but its type is kw_unknown.
        rtf_keyword::keyword_type type;
        // -1 stands for a word without a number, as in "b x". A minus sign without digits gives 0,
        // so "b-" reads like "b0".
        int32_t param;
        std::string rest;
    } cases[] = {
        {"b0 x", "b", rtf_keyword::kw_b, 0, "x"},
        {"b x", "b", rtf_keyword::kw_b, -1, "x"},
        {"b-", "b", rtf_keyword::kw_b, 0, ""},
        {"fs24  x", "fs", rtf_keyword::kw_fs, 24, " x"},
        {"fs24\\b", "fs", rtf_keyword::kw_fs, 24, "\\b"},
        // A minus sign only leads the digits: behind them it is the text that follows.
        {"li12-3;", "li", rtf_keyword::kw_li, 12, "-3;"},
        {"u8212-two", "u", rtf_keyword::kw_u, 8212, "-two"},
        {"u8211- x", "u", rtf_keyword::kw_u, 8211, "- x"},
        {"b--1", "b", rtf_keyword::kw_b, 0, "-1"},
        {"up-6", "up", rtf_keyword::kw_up, -6, ""},
        {"B1", "B", rtf_keyword::kw_unknown, 1, ""},
        {"Par", "Par", rtf_keyword::kw_unknown, -1, ""},
        {"vertalb", "vertalb", rtf_keyword::kw_unknown, -1, ""},
        {"vertalt", "vertalt", rtf_keyword::kw_unknown, -1, ""},
        {"vertalc", "vertalc", rtf_keyword::kw_vertalc, -1, ""},
        {"vertal", "vertal", rtf_keyword::kw_vertal, -1, ""},
        {"u8364?", "u", rtf_keyword::kw_u, 8364, "?"},
        {"u-4064\\'3f", "u", rtf_keyword::kw_u, -4064, "\\'3f"},
        // Parameters saturate instead of overflowing.
        {"fs2147483648", "fs", rtf_keyword::kw_fs, INT_MAX, ""},
        {"fs99999999999999999999", "fs", rtf_keyword::kw_fs, INT_MAX, ""},
        {"fs-2147483648", "fs", rtf_keyword::kw_fs, INT_MIN, ""},
        {"fs-99999999999999999999", "fs", rtf_keyword::kw_fs, INT_MIN, ""},
    };
    for (const auto& [text, name, type, param, rest] : cases) {
        SCOPED_TRACE(text);
        const auto [word, left] = readWord(text);
        EXPECT_FALSE(word.is_control_symbol);
        EXPECT_EQ(word.name, name);
        EXPECT_EQ(word.type, type);
        EXPECT_EQ(word.param, param);
        EXPECT_EQ(left, rest);
    }
}

TEST(RtfKeyword, ControlSymbolsTakeExactlyOneByte)
{
    for (const std::string text : {"~x", "'e9", "*\\x", "\\\\", "\nx", "\xe9x", "1x", "-x"}) {
        SCOPED_TRACE(text);
        const auto [word, left] = readWord(text);
        EXPECT_TRUE(word.is_control_symbol);
        EXPECT_EQ(word.ctrl_char, text[0]);
        EXPECT_TRUE(word.name.empty());
        EXPECT_EQ(word.type, rtf_keyword::kw_unknown);
        EXPECT_EQ(left, text.substr(1));
    }
}

TEST(RtfKeyword, StopsAtTheEndOfTheInput)
{
    const std::string text = "fs24";
    // The reader may see only the first bytes: it must not look at the rest.
    for (size_t length = 0; length <= text.size(); ++length) {
        rtf_position p = text.data();
        const rtf_keyword word(p, text.data() + length);
        EXPECT_EQ(p, text.data() + length);
        // With no bytes at all the reader reports a control symbol; from one letter on it reports
        // a word.
        EXPECT_EQ(word.is_control_symbol, length == 0);
    }
}

TEST(RtfKeyword, TableHoldsItsWordsAndNothingSelectsTheSpareValues)
{
    // The 92 words of the converter's first table and 22 that word processors write.
    EXPECT_EQ(rtf_keyword::keymap.size(), 114u);
    // Reading each name back catches a word that the table holds but the reader cuts short or
    // looks up differently.
    for (const auto& [name, type] : rtf_keyword::keymap) {
        EXPECT_NE(type, rtf_keyword::kw_fi) << name;
        EXPECT_NE(type, rtf_keyword::kw_thinsp) << name;
        // The reader finds every word, the longest included.
        EXPECT_EQ(readWord(name + " ").word.type, type) << name;
    }
    // These fixed numbers fail when an enumerator is inserted or removed ahead of them, which
    // would shift the values behind it.
    EXPECT_EQ(int(rtf_keyword::kw_b), 1);
    EXPECT_EQ(int(rtf_keyword::kw_fi), 26);
    EXPECT_EQ(int(rtf_keyword::kw_thinsp), 66);
    EXPECT_EQ(int(rtf_keyword::kw_u), 94);
    EXPECT_EQ(rtf_keyword::keymap.at("par"), rtf_keyword::kw_par);
    EXPECT_EQ(rtf_keyword::keymap.at("pnlvlblt"), rtf_keyword::kw_pnlvlblt);
    EXPECT_EQ(int(rtf_keyword::kw_ansi), 95);
    EXPECT_EQ(rtf_keyword::keymap.at("ansicpg"), rtf_keyword::kw_ansicpg);
    EXPECT_EQ(rtf_keyword::keymap.at("pntext"), rtf_keyword::kw_pntext);
}

TEST(CharByCode, DecodesTwoHexDigitsLikeStrtol)
{
    const struct
    {
        std::string text;
        // A string, not a byte, because some codes become HTML entities. The zero byte needs the
        // counting constructor, since a literal "\0" would give an empty string.
        std::string decoded;
        // An invalid second digit is still consumed: "4z" yields 4 and moves two bytes, while "4"
        // at the end of the input moves one.
        size_t consumed;
    } cases[] = {
        {"e9x", "\xe9", 2},
        {"E9", "\xe9", 2},
        {"93", "&ldquo;", 2},
        {"94", "&rdquo;", 2},
        {"a7", "&sect;", 2},
        {"bc", "&frac14;", 2},
        {"00", std::string(1, '\0'), 2},
        {"zz", std::string(1, '\0'), 2},
        {"4z", "\x04", 2},
        {"4", "\x04", 1},
        {"", std::string(1, '\0'), 0},
    };
    for (const auto& [text, decoded, consumed] : cases) {
        SCOPED_TRACE(text);
        rtf_position p = text.data();
        EXPECT_EQ(char_by_code(p, text.data() + text.size()), decoded);
        EXPECT_EQ(size_t(p - text.data()), consumed);
    }
}
