// JsonPath, the place of a value being written or read, kept as a chain on the stack.
#pragma once

#include <Serialization/Json.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace JXV::serialization {

// The place of a value being written or read, kept as a chain on the stack and turned into a
// JsonPointer only when a value needs it (sub-objects, error texts); plain values never do.
class JsonPath
{
public:
    explicit JsonPath(const JsonPointer& pointer) : m_pointer(&pointer) {}
    // A pointer whose text the caller keeps too, so that texts of places below it are made without
    // spelling the pointer out again.
    JsonPath(const JsonPointer& pointer, std::string_view pointerText) : m_pointer(&pointer), m_token(pointerText), m_hasText(true)
    {
    }
    JsonPath(const JsonPath& parent, std::string_view token) : m_parent(&parent), m_token(token) {}
    JsonPath(const JsonPath& parent, std::size_t index) : m_parent(&parent), m_index(index), m_isIndex(true) {}
    JsonPath(const JsonPath&) = delete;
    JsonPath& operator=(const JsonPath&) = delete;

    JsonPointer pointer() const
    {
        if (m_pointer)
            return *m_pointer;
        JsonPointer result = m_parent->pointer();
        if (m_isIndex)
            result.push_back(std::to_string(m_index));
        else
            result.push_back(std::string(m_token));
        return result;
    }

    std::string text() const { return pointer().to_string(); }

    // Appends the pointer text ("/" before each token, "~" as "~0", "/" as "~1") without building
    // the pointer.
    void appendText(std::string& out) const
    {
        if (m_pointer) {
            if (m_hasText)
                out += m_token;
            else
                out += m_pointer->to_string();
            return;
        }
        m_parent->appendText(out);
        out += '/';
        if (m_isIndex) {
            out += std::to_string(m_index);
            return;
        }
        for (const char c : m_token) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }

private:
    const JsonPointer* m_pointer = nullptr;
    const JsonPath* m_parent = nullptr;
    std::string_view m_token;
    std::size_t m_index = 0;
    bool m_isIndex = false;
    bool m_hasText = false;
};

} // namespace JXV::serialization
