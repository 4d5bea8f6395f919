#pragma once

#include <Drillforge/DrillforgeExport.h>

#include <Lexica/UniString.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace JXV::generator {

// A dictionary's lower-cased words as a byte trie, built once, so that one pass over a grid's text
// finds every dictionary word in it: from each start byte the walk follows the text until the trie
// has no continuation, so its cost is the text's length times the few bytes random letters share
// with a word's beginning, not the number of words.
class JXV_DRILLFORGE_EXPORT DictionarySearch
{
public:
    DictionarySearch() = default;
    // The words lower-cased in the root locale; empty words are dropped.
    explicit DictionarySearch(const std::vector<UniString>& words);

    // Whether accept(begin, end) is true for some occurrence [begin, end) of a word in text. A
    // byte for which stop(index) is true ends every walk that reaches it (a separator).
    template <class Stop, class Accept>
    bool anyMatch(std::string_view text, Stop&& stop, Accept&& accept) const
    {
        return anyMatch(text, [](std::size_t) {}, stop, accept);
    }

    // The same for a text written while it is searched: reach(end) comes before any byte below end
    // is read, with end never falling, so a search that stops early leaves the rest unwritten.
    template <class Reach, class Stop, class Accept>
    bool anyMatch(std::string_view text, Reach&& reach, Stop&& stop, Accept&& accept) const
    {
        if (m_terminal.empty())
            return false;
        for (std::size_t begin = 0; begin < text.size(); ++begin) {
            reach(std::min(text.size(), begin + m_longest));
            std::uint32_t node = 0;
            for (std::size_t end = begin; end < text.size() && !stop(end); ++end) {
                node = child(node, static_cast<std::uint8_t>(text[end]));
                if (node == kNone)
                    break;
                if (m_terminal[node] && accept(begin, end + 1))
                    return true;
            }
        }
        return false;
    }

    std::size_t nodeCount() const { return m_terminal.size(); }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t child(std::uint32_t node, std::uint8_t label) const;

    // Node n's edges are [m_edgeStart[n], m_edgeStart[n + 1]), sorted by label.
    std::vector<std::uint32_t> m_edgeStart;
    std::vector<std::uint8_t> m_labels;
    std::vector<std::uint32_t> m_children;
    std::vector<bool> m_terminal;
    // The longest word's bytes: no walk reads further from its start.
    std::size_t m_longest = 0;
};

} // namespace JXV::generator
