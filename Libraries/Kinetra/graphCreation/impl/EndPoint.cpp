#include <Kinetra/graphCreation/impl/EndPoint.h>

#include <algorithm>
#include <charconv>

namespace JXV::Kinetra {

namespace {

std::vector<std::string> splitAtColons(const std::string& text)
{
    std::vector<std::string> parts;
    parts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ':')) + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        if (colon == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
}

bool isDigitSegment(const std::string& part)
{
    if (part.empty())
        return false;
    for (const char character : part) {
        if (character < '0' || character > '9')
            return false;
    }
    return true;
}

bool isSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
           character == '\r';
}

} // namespace

EndPoint EndPoint::parse(const std::string& text)
{
    EndPoint endPoint;
    endPoint.parts = splitAtColons(text);
    const std::string& first = endPoint.parts.front();
    if (first == "N" || first == "S" || first == "Name") {
        endPoint.form = first == "N" ? Form::Index : first == "S" ? Form::System : Form::Name;
        endPoint.key = endPoint.parts.size() > 1 ? endPoint.parts[1] : std::string();
        endPoint.slotStart = 2;
    } else if (first == "Id") {
        // Leading zeros stay: the node id is the segments as written.
        endPoint.form = Form::Id;
        std::size_t part = 1;
        for (; part < endPoint.parts.size() && isDigitSegment(endPoint.parts[part]); ++part) {
            if (part > 1)
                endPoint.key += ':';
            endPoint.key += endPoint.parts[part];
        }
        endPoint.slotStart = part;
    }
    return endPoint;
}

SlotPath EndPoint::slotPath() const
{
    if (slotStart >= parts.size())
        return {};
    return SlotPath(parts.begin() + static_cast<std::ptrdiff_t>(slotStart), parts.end());
}

std::optional<int> readNodeIndex(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size() && isSpace(text[position]))
        ++position;
    // from_chars takes a minus but no plus.
    if (position < text.size() && text[position] == '+' && position + 1 < text.size() &&
        text[position + 1] != '-')
        ++position;
    int value = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data() + position, end, value).ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace JXV::Kinetra
