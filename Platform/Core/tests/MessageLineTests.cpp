/*
 * Checks that text from outside cannot break a message into several lines or send control codes to
 * a terminal. One test compares escaped text alone; the other writes whole messages to one stream
 * by both routes and reads the stream back.
 */
#include <Core/MessageLine.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace JXV;

TEST(MessageLine, ControlCharactersAndBytesThatAreNoUtf8AreShownEscaped)
{
    // The row with a zero byte gives its length, 8, because a string built from the bare literal
    // would end at "nul".
    const struct
    {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text, C:\\path\\file", "plain text, C:\\path\\file"},
        {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
        {"\x1b]0;title\x07\x1b[2K", "\\x1b]0;title\\x07\\x1b[2K"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        // C1 controls (CSI, NEL) as code points; other UTF-8 stays as it is.
        {"\xc2\x9b" "2K \xc2\x85", "\\u009b2K \\u0085"},
        {"W\xc3\xb6rter \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0", "W\xc3\xb6rter \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0"},
        // Stray continuation bytes, overlong forms, surrogates, code points past U+10FFFF and cut sequences.
        {"\xff\x80", "\\xff\\x80"},
        {"\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"end \xe2\x82", "end \\xe2\\x82"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(escapeControlCharacters(text), shown);
    }
}

TEST(MessageLine, AMessageIsOneLineHoweverItIsPutTogether)
{
    std::ostringstream out;
    printMessageLine(out, "Failed: x\nFailed: forged");
    MessageLine(out) << "No free port in " << 60100 << '-' << 60120 << "\r";
    // Only the line feed that ends each message is a real one; the one inside the first text comes
    // out as a backslash and an n.
    EXPECT_EQ(out.str(), "Failed: x\\nFailed: forged\nNo free port in 60100-60120\\r\n");
}
