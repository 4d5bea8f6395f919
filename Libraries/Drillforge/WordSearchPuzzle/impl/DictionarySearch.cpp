#include <Drillforge/WordSearchPuzzle/impl/DictionarySearch.h>

#include <algorithm>
#include <deque>

namespace JXV::generator {

namespace {

// A node to expand: the words [first, last) of the sorted list share their first depth bytes.
struct Pending
{
    std::size_t first;
    std::size_t last;
    std::size_t depth;
};

} // namespace

DictionarySearch::DictionarySearch(const std::vector<UniString>& words)
{
    std::vector<std::string> lowered;
    lowered.reserve(words.size());
    for (const UniString& word : words) {
        std::string text = word.lower().toUtf8StdString();
        m_longest = std::max(m_longest, text.size());
        if (!text.empty())
            lowered.push_back(std::move(text));
    }
    std::sort(lowered.begin(), lowered.end());
    lowered.erase(std::unique(lowered.begin(), lowered.end()), lowered.end());

    // Breadth first, so that every node's edges are appended together and nodes are numbered in
    // the order they are expanded.
    std::deque<Pending> pending{{0, lowered.size(), 0}};
    m_terminal.push_back(false);
    while (!pending.empty()) {
        Pending node = pending.front();
        pending.pop_front();
        const std::uint32_t id = static_cast<std::uint32_t>(m_edgeStart.size());
        m_edgeStart.push_back(static_cast<std::uint32_t>(m_labels.size()));
        if (node.first < node.last && lowered[node.first].size() == node.depth) {
            m_terminal[id] = true;
            ++node.first;
        }
        std::size_t begin = node.first;
        while (begin < node.last) {
            const char label = lowered[begin][node.depth];
            std::size_t end = begin + 1;
            while (end < node.last && lowered[end][node.depth] == label)
                ++end;
            m_labels.push_back(static_cast<std::uint8_t>(label));
            m_children.push_back(static_cast<std::uint32_t>(m_terminal.size()));
            m_terminal.push_back(false);
            pending.push_back({begin, end, node.depth + 1});
            begin = end;
        }
    }
    m_edgeStart.push_back(static_cast<std::uint32_t>(m_labels.size()));
}

std::uint32_t DictionarySearch::child(std::uint32_t node, std::uint8_t label) const
{
    const auto first = m_labels.begin() + m_edgeStart[node];
    const auto last = m_labels.begin() + m_edgeStart[node + 1];
    const auto found = std::lower_bound(first, last, label);
    if (found == last || *found != label)
        return kNone;
    return m_children[static_cast<std::size_t>(found - m_labels.begin())];
}

} // namespace JXV::generator
