// One output line of a command-line program with the control characters of outside text escaped.
#pragma once

// One line of a command-line program's output that may hold text from outside (a file, a reply, an
// exception's words): its control characters are shown escaped, so the line stays one line and
// cannot move the cursor, retitle the terminal or forge a line of the program's own.

#include <Core/Utf8Sequence.h>

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace JXV {

namespace detail {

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
        } else if (const std::size_t length = utf8SequenceLength(text, at); length == 0) {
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
