#pragma once

#include <Drillforge/DrillforgeExport.h>

#include <Wordling/IWordDictionaryModel.h>

#include <Lexica/UniString.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // The model's words of the dictionary a language code selects
    // (IWordDictionaryModel::dictionaryOfLanguage) of at least minimumSymbols symbols, as allWords
    // gives them, read in place.
    DictionarySearch(const Wordling::IWordDictionaryModel& model, const std::string& languageCode,
                     std::size_t minimumSymbols);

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
                if (m_tailSize[node] == 0)
                    continue;
                // The one word left below the node: its remaining bytes, then its end.
                const std::size_t tailEnd = end + 1 + m_tailSize[node];
                bool spelled = tailEnd <= text.size();
                for (std::size_t k = end + 1; spelled && k < tailEnd; ++k)
                    spelled = !stop(k) && text[k] == m_tails[m_tailStart[node] + (k - end - 1)];
                if (spelled && accept(begin, tailEnd))
                    return true;
                break;
            }
        }
        return false;
    }

    std::size_t nodeCount() const { return m_terminal.size(); }

    // The search of a model's dictionary for a language code, shared by everyone who asks in the
    // process: one per dictionary the codes select (an unknown code selects every dictionary, as
    // allWords does), built at the first ask, built anew when the model holds more words. Nothing
    // without a model. Safe from several threads; a search is never changed once built.
    static std::shared_ptr<const DictionarySearch> shared(const std::shared_ptr<const Wordling::IWordDictionaryModel>& model,
                                                          const std::string& languageCode);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    class LoweredWords;
    class Builder;
    explicit DictionarySearch(LoweredWords&& words);

    std::uint32_t child(std::uint32_t node, std::uint8_t label) const;

    // Nodes are numbered level by level, and a node's children follow one another in byte order,
    // so the edge to node c is edge c - 1: node n's edges are [m_edgeStart[n], m_edgeStart[n + 1]),
    // their labels in m_labels. A node below which one word is left has no edges but the rest of that
    // word, m_tailSize[n] bytes of m_tails from m_tailStart[n] on (none where the word ends at the
    // node); m_tails is the lowered words' text itself. A tail holds at most kLongestTail bytes: a
    // longer word has nodes down to where its tail fits, so a tail's size takes one byte a node.
    static constexpr std::uint32_t kLongestTail = 255;
    std::vector<std::uint32_t> m_edgeStart;
    std::vector<std::uint32_t> m_tailStart;
    std::vector<std::uint8_t> m_tailSize;
    std::string m_tails;
    std::vector<std::uint8_t> m_labels;
    std::vector<std::uint8_t> m_terminal;
    // The longest word's bytes: no walk reads further from its start.
    std::size_t m_longest = 0;
};

} // namespace JXV::generator
