// One output line of a command-line program with the control characters of outside text escaped.
#pragma once

// One line of a command-line program's output that may hold text from outside (a file, a reply, an
// exception's words): its control characters are shown escaped, so the line stays one line and
// cannot move the cursor, retitle the terminal or forge a line of the program's own.

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace JXV {

namespace detail {

// The length of the UTF-8 sequence that starts at text[at], 0 when the bytes there are no UTF-8
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
inline std::size_t utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

inline std::string hexEscape(const char* format, unsigned value)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

} // namespace detail

// The text with its control characters escaped: "\n", "\r" and "\t" by name, other C0 characters and
// DEL as "\x1b", C1 characters (U+0080 to U+009F) as "\u009b", and bytes that are no UTF-8 as "\xff".
// Everything else, backslashes included, stays as it is.
inline std::string escapeControlCharacters(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' || byte == '\r' || byte == '\t') {
            escaped += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : "\\t";
            ++at;
        } else if (byte < 0x20 || byte == 0x7F) {
            escaped += detail::hexEscape("\\x%02x", byte);
            ++at;
        } else if (byte < 0x80) {
            escaped += text[at++];
        } else if (const std::size_t length = detail::utf8SequenceLength(text, at); length == 0) {
            escaped += detail::hexEscape("\\x%02x", byte);
            ++at;
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            escaped += detail::hexEscape("\\u%04x", static_cast<unsigned char>(text[at + 1]));
            at += length;
        } else {
            escaped.append(text.substr(at, length));
            at += length;
        }
    }
    return escaped;
}

// Prints line as one line: escaped, then the line's end.
inline void printMessageLine(std::ostream& out, std::string_view line)
{
    out << escapeControlCharacters(line) << '\n';
}

// A message line put together with <<, printed as printMessageLine prints it when the statement
// ends: MessageLine(err) << "No free port in " << first << '-' << last;
class MessageLine
{
public:
    explicit MessageLine(std::ostream& out) : m_out(out) {}
    MessageLine(const MessageLine&) = delete;
    MessageLine& operator=(const MessageLine&) = delete;
    ~MessageLine() { printMessageLine(m_out, m_text.str()); }

    template <class Part>
    MessageLine& operator<<(const Part& part)
    {
        m_text << part;
        return *this;
    }

private:
    std::ostream& m_out;
    std::ostringstream m_text;
};

} // namespace JXV
