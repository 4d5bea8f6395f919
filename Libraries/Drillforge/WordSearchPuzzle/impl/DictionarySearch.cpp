#include <Drillforge/WordSearchPuzzle/impl/DictionarySearch.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <numeric>
#include <utility>

namespace JXV::generator {

namespace {

// A word of the lowered text: where it starts and how many bytes it has.
struct Span
{
    std::uint32_t begin;
    std::uint32_t size;
};

// A node to expand: the words [first, last) of a level's list share their first depth bytes.
struct Pending
{
    std::uint32_t first;
    std::uint32_t last;
};

// Words a node sorts in place rather than by counting.
constexpr std::uint32_t kFewWords = 32;

// The levels a sort by the words' first bytes orders.
constexpr std::uint32_t kSortedDepth = 4;

// Sorts words by their first kSortedDepth bytes (a word that ends comes before every word it
// begins), least significant byte first, a counting pass per byte; scratch as long as words. False,
// and nothing sorted, for a word holding a NUL byte, which the keys leave for the end.
bool sortByFirstBytes(std::string_view bytes, std::vector<Span>& words, std::vector<Span>& scratch)
{
    std::vector<std::uint32_t> keys(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint32_t key = 0;
        for (std::uint32_t k = 0; k < kSortedDepth; ++k) {
            const std::uint8_t byte = k < words[i].size ? static_cast<std::uint8_t>(bytes[words[i].begin + k]) : 0;
            if (byte == 0 && k < words[i].size)
                return false;
            key = key << 8 | byte;
        }
        keys[i] = key;
    }
    std::vector<std::uint32_t> scratchKeys(words.size());
    for (std::uint32_t pass = 0; pass < kSortedDepth; ++pass) {
        const std::uint32_t shift = 8 * pass;
        std::array<std::uint32_t, 257> starts{};
        for (const std::uint32_t key : keys)
            ++starts[((key >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::uint32_t to = starts[(keys[i] >> shift) & 0xFF]++;
            scratch[to] = words[i];
            scratchKeys[to] = keys[i];
        }
        words.swap(scratch);
        keys.swap(scratchKeys);
    }
    return true;
}

} // namespace

// The words lower-cased in the root locale as UTF-8, one after another in one text. A word of
// Latin-1 letters alone (most of every dictionary) is lowered and counted here: each of its code
// units is one symbol and one table step lowers it; any other word goes through the string's own
// symbol count and lower case.
class DictionarySearch::LoweredWords
{
public:
    explicit LoweredWords(std::size_t expected)
    {
        m_bytes.reserve(expected * 12);
        m_spans.reserve(expected);
    }

    // Appends the word, unless it is empty or has fewer than minimumSymbols symbols.
    void add(const UniString& word, std::size_t minimumSymbols)
    {
        const std::u16string_view units = word.codeUnits();
        if (units.empty())
            return;
        const std::size_t start = m_bytes.size();
        if (units.size() >= minimumSymbols && appendLatin1(units)) {
            close(start);
            return;
        }
        m_bytes.resize(start);
        if (minimumSymbols > 0 && word.symbolCount() < minimumSymbols)
            return;
        append(word.lower().toUtf8StdString());
    }

    std::string_view bytes() const { return m_bytes; }
    const std::vector<Span>& spans() const { return m_spans; }
    std::size_t longest() const { return m_longest; }

private:
    // The units lowered as UTF-8, as long as each is a Latin-1 letter of its own symbol (no CR LF
    // pair); false at the first that is not.
    bool appendLatin1(std::u16string_view units)
    {
        char16_t previous = 0;
        for (const char16_t unit : units) {
            unsigned code = unit;
            if (code >= 0x100 || (previous == u'\r' && code == u'\n'))
                return false;
            previous = unit;
            if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
                code += 0x20;
            if (code < 0x80) {
                m_bytes.push_back(static_cast<char>(code));
            } else {
                m_bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
                m_bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            }
        }
        return true;
    }

    void append(const std::string& text)
    {
        if (text.empty())
            return;
        const std::size_t start = m_bytes.size();
        m_bytes += text;
        close(start);
    }

    void close(std::size_t start)
    {
        m_spans.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(m_bytes.size() - start)});
        m_longest = std::max(m_longest, m_bytes.size() - start);
    }

    std::string m_bytes;
    std::vector<Span> m_spans;
    std::size_t m_longest = 0;
};

DictionarySearch::DictionarySearch(const std::vector<UniString>& words)
    : DictionarySearch([&] {
          LoweredWords lowered(words.size());
          for (const UniString& word : words)
              lowered.add(word, 0);
          return lowered;
      }())
{
}

DictionarySearch::DictionarySearch(const Wordling::IWordDictionaryModel& model, const std::string& languageCode,
                                   std::size_t minimumSymbols)
    : DictionarySearch([&] {
          LoweredWords lowered(model.wordCount());
          model.forEachWord(languageCode, [&](const UniString& word) { lowered.add(word, minimumSymbols); });
          return lowered;
      }())
{
}

// Builds a search level by level, so that every node's edges are appended together and nodes are
// numbered in the order they are expanded. A node's words are split by their next byte (a word that
// ends there marks the node) into the next level's list, in byte order: on the first levels they are
// in order already, below those a few are sorted and many are counted; the one word left below a
// node is kept as its tail, without a node per byte.
class DictionarySearch::Builder
{
public:
    Builder(DictionarySearch& search, const LoweredWords& words)
        : m_search(search), m_bytes(words.bytes()), m_level(words.spans()), m_next(m_level.size())
    {
        // The words sorted by their first bytes at once, in passes over all of them: the levels
        // above kSortedDepth then take their nodes' words run by run.
        m_sorted = sortByFirstBytes(m_bytes, m_level, m_next);
        // A trie has at most one node per byte, and a small part of that with the words' tails apart.
        const std::size_t expected = m_bytes.size() / 8 + 1;
        for (auto* nodes : {&m_search.m_edgeStart, &m_search.m_tailStart})
            nodes->reserve(expected);
        m_search.m_labels.reserve(expected);
        m_search.m_children.reserve(expected);
        m_search.m_terminal.reserve(expected);
        m_search.m_tailSize.reserve(expected);
        addNode();
    }

    void build()
    {
        std::vector<Pending> nodes{{0, static_cast<std::uint32_t>(m_level.size())}};
        for (m_depth = 0; !nodes.empty(); ++m_depth) {
            const bool inOrder = m_sorted && m_depth < kSortedDepth;
            for (const Pending& node : nodes)
                expand(node, inOrder);
            if (!inOrder)
                m_level.swap(m_next);
            nodes.swap(m_nextNodes);
            m_nextNodes.clear();
        }
        m_search.m_edgeStart.push_back(static_cast<std::uint32_t>(m_search.m_labels.size()));
    }

private:
    // The byte a word has at this depth, shifted up by one; 0 where it ends.
    int keyOf(const Span& word) const
    {
        return m_depth < word.size ? static_cast<std::uint8_t>(m_bytes[word.begin + m_depth]) + 1 : 0;
    }

    void addNode()
    {
        m_search.m_terminal.push_back(0);
        m_search.m_tailStart.push_back(0);
        m_search.m_tailSize.push_back(0);
    }

    void expand(const Pending& node, bool inOrder)
    {
        m_id = static_cast<std::uint32_t>(m_search.m_edgeStart.size());
        m_search.m_edgeStart.push_back(static_cast<std::uint32_t>(m_search.m_labels.size()));
        const std::uint32_t count = node.last - node.first;
        if (count == 1)
            keepTail(m_level[node.first]);
        else if (inOrder)
            takeRuns(node);
        else if (count <= kFewWords)
            sortFew(node);
        else
            countMany(node);
    }

    // The words [first, last) of the next level's list have the byte of key next (or end here).
    void take(int key, std::uint32_t first, std::uint32_t last)
    {
        if (key == 0) {
            m_search.m_terminal[m_id] = 1;
            return;
        }
        m_search.m_labels.push_back(static_cast<std::uint8_t>(key - 1));
        m_search.m_children.push_back(static_cast<std::uint32_t>(m_search.m_terminal.size()));
        addNode();
        m_nextNodes.push_back({first, last});
    }

    // One word left: the rest of it is the node's tail.
    void keepTail(const Span& word)
    {
        if (m_depth >= word.size) {
            m_search.m_terminal[m_id] = 1;
            return;
        }
        m_search.m_tailStart[m_id] = static_cast<std::uint32_t>(m_search.m_tails.size());
        m_search.m_tailSize[m_id] = static_cast<std::uint16_t>(word.size - m_depth);
        m_search.m_tails.append(m_bytes.substr(word.begin + m_depth, word.size - m_depth));
    }

    // Words in order already: each run of one key is a child.
    void takeRuns(const Pending& node)
    {
        for (std::uint32_t i = node.first; i < node.last;) {
            const int key = keyOf(m_level[i]);
            std::uint32_t end = i + 1;
            while (end < node.last && keyOf(m_level[end]) == key)
                ++end;
            take(key, i, end);
            i = end;
        }
    }

    // A few words, sorted by their key with insertion sort (often in order already).
    void sortFew(const Pending& node)
    {
        const std::uint32_t count = node.last - node.first;
        for (std::uint32_t i = 0; i < count; ++i)
            m_few[i] = {keyOf(m_level[node.first + i]), m_level[node.first + i]};
        for (std::uint32_t i = 1; i < count; ++i)
            for (std::uint32_t k = i; k > 0 && m_few[k - 1].first > m_few[k].first; --k)
                std::swap(m_few[k - 1], m_few[k]);
        for (std::uint32_t i = 0; i < count;) {
            std::uint32_t end = i + 1;
            while (end < count && m_few[end].first == m_few[i].first)
                ++end;
            for (std::uint32_t k = i; k < end; ++k)
                m_next[node.first + k] = m_few[k].second;
            take(m_few[i].first, node.first + i, node.first + end);
            i = end;
        }
    }

    // Many words, placed by a counting pass over their keys.
    void countMany(const Pending& node)
    {
        m_counts.fill(0);
        for (std::uint32_t i = node.first; i < node.last; ++i)
            ++m_counts[std::size_t(keyOf(m_level[i])) + 1];
        for (std::size_t key = 1; key < m_counts.size(); ++key)
            m_counts[key] += m_counts[key - 1];
        // m_counts[key] now starts key's words.
        std::array<std::uint32_t, 258> starts = m_counts;
        for (std::uint32_t i = node.first; i < node.last; ++i)
            m_next[node.first + starts[std::size_t(keyOf(m_level[i]))]++] = m_level[i];
        for (int key = 0; key <= 256; ++key)
            if (m_counts[std::size_t(key) + 1] > m_counts[std::size_t(key)])
                take(key, node.first + m_counts[std::size_t(key)], node.first + m_counts[std::size_t(key) + 1]);
    }

    DictionarySearch& m_search;
    const std::string_view m_bytes;
    std::vector<Span> m_level;
    std::vector<Span> m_next;
    std::vector<Pending> m_nextNodes;
    bool m_sorted = false;
    std::uint32_t m_depth = 0;
    std::uint32_t m_id = 0;
    std::array<std::uint32_t, 258> m_counts{};
    std::array<std::pair<int, Span>, kFewWords> m_few{};
};

DictionarySearch::DictionarySearch(const LoweredWords& words) : m_longest(words.longest())
{
    Builder(*this, words).build();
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

std::shared_ptr<const DictionarySearch>
DictionarySearch::shared(const std::shared_ptr<const Wordling::IWordDictionaryModel>& model, const std::string& languageCode)
{
    struct Entry
    {
        std::weak_ptr<const Wordling::IWordDictionaryModel> model;
        std::string dictionary;
        std::size_t wordCount;
        std::shared_ptr<const DictionarySearch> search;
    };
    static std::mutex mutex;
    static std::vector<Entry> entries;
    if (!model)
        return nullptr;
    const std::string dictionary = Wordling::IWordDictionaryModel::dictionaryOfLanguage(languageCode);
    const std::size_t wordCount = model->wordCount();
    const std::lock_guard<std::mutex> lock(mutex);
    std::erase_if(entries, [](const Entry& entry) { return entry.model.expired(); });
    const auto sameModel = [&](const Entry& entry) {
        return !entry.model.owner_before(model) && !model.owner_before(entry.model);
    };
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return sameModel(entry) && entry.dictionary == dictionary; });
    if (found != entries.end() && found->wordCount == wordCount)
        return found->search;
    // Built under the lock: two threads asking at once build it once.
    auto search = std::make_shared<const DictionarySearch>(*model, languageCode, std::size_t(3));
    if (found != entries.end()) {
        found->wordCount = wordCount;
        found->search = search;
    } else {
        entries.push_back({model, dictionary, wordCount, search});
    }
    return search;
}

} // namespace JXV::generator
