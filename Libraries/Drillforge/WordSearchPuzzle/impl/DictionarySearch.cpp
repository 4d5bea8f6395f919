#include <Drillforge/WordSearchPuzzle/impl/DictionarySearch.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace JXV::generator {

namespace {

// A word of the lowered text: where it starts, how many bytes it has, and eight of its bytes from
// some offset on, most significant first (zero past its end), that a sort orders words by.
struct Word
{
    std::uint64_t key;
    std::uint32_t begin;
    std::uint32_t size;
};

// The lowered text keeps this many bytes after its last word, so that eight bytes can be read from
// any word's start.
constexpr std::size_t kPadding = 8;

// How many words ahead a pass over the words in byte order asks for a word's text.
constexpr std::size_t kReadAhead = 8;

// Whether a's key orders it before b.
bool before(const Word& a, const Word& b)
{
    return a.key < b.key;
}

// Eight bytes from text, in memory order.
std::uint64_t load8(const char* text)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// Bytes [offset, offset + 8) of the word as a key: the first most significant, zero past its end.
std::uint64_t keyAt(const char* text, const Word& word, std::uint32_t offset)
{
    if (offset >= word.size)
        return 0;
    std::uint64_t bytes = load8(text + word.begin + offset);
    if constexpr (std::endian::native == std::endian::little)
        bytes = __builtin_bswap64(bytes);
    const std::uint32_t left = word.size - offset;
    return left >= 8 ? bytes : bytes & ~(~std::uint64_t(0) >> (8 * left));
}

// How many leading bytes two words share, eight at a time.
std::uint32_t sharedBytes(const char* text, const Word& a, const Word& b)
{
    const std::uint32_t size = std::min(a.size, b.size);
    std::uint32_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t differ = load8(text + a.begin + i) ^ load8(text + b.begin + i);
        if (differ != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::uint32_t>(std::countr_zero(differ)) / 8;
            else
                return i + static_cast<std::uint32_t>(std::countl_zero(differ)) / 8;
        }
    }
    while (i < size && text[a.begin + i] == text[b.begin + i])
        ++i;
    return i;
}

std::string_view textOf(const char* text, const Word& word, std::uint32_t from = 0)
{
    from = std::min(from, word.size);
    return {text + word.begin + from, word.size - from};
}

// Merges two neighbouring runs of words sorted by their keys, [first, middle) and [middle, last),
// in place, the first's words first where keys are equal: the shorter run is moved to scratch and
// merged back, from the front or from the back.
void mergeRuns(Word* first, Word* middle, Word* last, std::vector<Word>& scratch)
{
    if (middle - first <= last - middle) {
        scratch.assign(first, middle);
        const Word* a = scratch.data();
        const Word* const aEnd = a + scratch.size();
        const Word* b = middle;
        Word* out = first;
        while (a != aEnd && b != last) {
            const bool fromB = before(*b, *a);
            *out++ = *(fromB ? b : a);
            a += !fromB;
            b += fromB;
        }
        std::copy(a, aEnd, out);
        return;
    }
    scratch.assign(middle, last);
    const Word* a = middle;
    const Word* b = scratch.data() + scratch.size();
    Word* out = last;
    while (a != first && b != scratch.data()) {
        const bool fromA = before(*(b - 1), *(a - 1));
        *--out = *(fromA ? a - 1 : b - 1);
        a -= fromA;
        b -= !fromA;
    }
    std::copy_backward(static_cast<const Word*>(scratch.data()), b, out);
}

// Sorts words by their keys, merging the runs they come in: a word list comes in a few long runs
// (sorted by a locale's order, which differs from the bytes' order at capitals, accents and marks),
// so this takes a few passes over the words, and at worst as many as a merge sort. Runs are merged
// as a stack whose lengths shrink at least as fast as the Fibonacci numbers going up, so a long
// run is not copied again for each short one after it.
void sortByKeys(std::vector<Word>& words)
{
    struct Run
    {
        std::size_t start;
        std::size_t length;
    };
    std::vector<Run> runs;
    // The shorter run of two is at most half the words: one block, filled only as far as used.
    std::vector<Word> scratch;
    scratch.reserve(words.size() / 2 + 1);
    const auto mergeAt = [&](std::size_t k) {
        Word* const first = words.data() + runs[k].start;
        mergeRuns(first, first + runs[k].length, first + runs[k].length + runs[k + 1].length, scratch);
        runs[k].length += runs[k + 1].length;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    };
    const auto lengthAt = [&](std::size_t k) { return runs[k].length; };
    for (std::size_t start = 0; start < words.size();) {
        std::size_t end = start + 1;
        while (end < words.size() && !before(words[end], words[end - 1]))
            ++end;
        runs.push_back({start, end - start});
        start = end;
        while (runs.size() > 1) {
            std::size_t k = runs.size() - 2;
            if ((k > 0 && lengthAt(k - 1) <= lengthAt(k) + lengthAt(k + 1)) ||
                (k > 1 && lengthAt(k - 2) <= lengthAt(k - 1) + lengthAt(k))) {
                if (lengthAt(k - 1) < lengthAt(k + 1))
                    --k;
            } else if (lengthAt(k) > lengthAt(k + 1)) {
                break;
            }
            mergeAt(k);
        }
    }
    while (runs.size() > 1)
        mergeAt(runs.size() - 2);
}

// Orders words sorted by their keys (their first eight bytes) in byte order, a word before every
// longer word it begins, and gives shared[i] the leading bytes word i shares with the word before
// it (shared[0] is 0). No word may hold a NUL byte: a key's zero byte means the word has ended, so
// words with equal keys that end in zero are equal. Words that share eight bytes are ordered by the
// next eight, group by group, without recursion however long they are.
void orderTies(std::vector<Word>& words, std::vector<std::uint32_t>& shared, const char* text)
{
    struct Group
    {
        std::size_t first;
        std::size_t count;
        std::uint32_t offset;
    };
    shared.assign(words.size() + 1, 0);
    std::vector<Group> groups{{0, words.size(), 0}};
    while (!groups.empty()) {
        const Group group = groups.back();
        groups.pop_back();
        Word* const begin = words.data() + group.first;
        std::uint32_t* const sharedOf = shared.data() + group.first;
        if (group.offset > 0) {
            // The words are in byte order, their text in the list's: each word's bytes are asked
            // for some words ahead, so that the reads overlap.
            for (std::size_t i = 0; i < group.count; ++i) {
                if (i + kReadAhead < group.count)
                    __builtin_prefetch(text + begin[i + kReadAhead].begin + group.offset);
                begin[i].key = keyAt(text, begin[i], group.offset);
            }
            std::sort(begin, begin + group.count, [](const Word& a, const Word& b) { return a.key < b.key; });
        }
        for (std::size_t i = 0; i < group.count;) {
            std::size_t end = i + 1;
            while (end < group.count && begin[end].key == begin[i].key)
                ++end;
            if (i > 0)
                sharedOf[i] =
                    group.offset + static_cast<std::uint32_t>(std::countl_zero(begin[i - 1].key ^ begin[i].key)) / 8;
            if (end - i > 1 && (begin[i].key & 0xFF) == 0) {
                for (std::size_t k = i + 1; k < end; ++k)
                    sharedOf[k] = begin[k].size;
            } else if (end - i > 1) {
                groups.push_back({group.first + i, end - i, group.offset + 8});
            }
            i = end;
        }
    }
}

// A Latin-1 code unit lowered as UTF-8: its bytes, the first lowest, and their count above them;
// 0 for a unit the table leaves to the string's own lower case and symbol count (NUL, and CR, which
// a following LF joins into one symbol).
constexpr std::array<std::uint32_t, 256> kLatin1Lowered = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t code = 1; code < 256; ++code) {
        std::uint32_t lower = code;
        if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
            lower += 0x20;
        if (code == '\r')
            table[code] = 0;
        else if (lower < 0x80)
            table[code] = lower | 1u << 16;
        else
            table[code] = (0xC0 | lower >> 6) | (0x80 | (lower & 0x3F)) << 8 | 2u << 16;
    }
    return table;
}();

} // namespace

// The words lower-cased in the root locale as UTF-8, one after another in one text, each with its
// first eight bytes as a key. A word of Latin-1 letters alone (most of every dictionary) is lowered
// and counted here: each of its code units is one symbol and one table step lowers it; any other
// word goes through the string's own symbol count and lower case.
class DictionarySearch::LoweredWords
{
public:
    explicit LoweredWords(std::size_t expected)
    {
        m_text.resize(expected * 12 + kPadding);
        m_words.reserve(expected);
    }

    // Appends the word, unless it is empty or has fewer than minimumSymbols symbols.
    void add(const UniString& word, std::size_t minimumSymbols)
    {
        const std::u16string_view units = word.codeUnits();
        // No symbol without a code unit of its own.
        if (units.empty() || units.size() < minimumSymbols || !makeRoom(2 * units.size()))
            return;
        if (appendLatin1(units))
            return;
        if (minimumSymbols > 0 && word.symbolCount() < minimumSymbols)
            return;
        const std::string lowered = word.lower().toUtf8StdString();
        if (lowered.empty() || !makeRoom(lowered.size()))
            return;
        m_holdsNul = m_holdsNul || lowered.find('\0') != std::string::npos;
        std::memcpy(m_text.data() + m_used, lowered.data(), lowered.size());
        close(lowered.size());
    }

    // The text, with the room after its last word, to be kept by the search.
    std::string takeText()
    {
        m_text.resize(m_used + kPadding);
        return std::move(m_text);
    }
    const char* text() const { return m_text.data(); }
    std::vector<Word>& words() { return m_words; }
    std::size_t longest() const { return m_longest; }
    // Whether a word holds a NUL byte, which a key cannot tell from its end.
    bool holdsNul() const { return m_holdsNul; }

private:
    // Room for size more bytes and the padding; false, and nothing changed, where the text would
    // outgrow the words' 32-bit offsets.
    bool makeRoom(std::size_t size)
    {
        const std::size_t needed = m_used + size + kPadding;
        if (needed > std::numeric_limits<std::uint32_t>::max())
            return false;
        if (needed > m_text.size())
            m_text.resize(std::max(needed, 2 * m_text.size()));
        return true;
    }

    // The units lowered after the text, as long as each is a Latin-1 unit the table lowers; false,
    // and the word not taken, at the first that is not.
    bool appendLatin1(std::u16string_view units)
    {
        char* out = m_text.data() + m_used;
        for (const char16_t unit : units) {
            const std::uint32_t lowered = unit < 0x100 ? kLatin1Lowered[unit] : 0;
            if (lowered == 0)
                return false;
            out[0] = static_cast<char>(lowered & 0xFF);
            out[1] = static_cast<char>((lowered >> 8) & 0xFF);
            out += lowered >> 16;
        }
        close(static_cast<std::size_t>(out - (m_text.data() + m_used)));
        return true;
    }

    // Takes the size bytes after the text as a word.
    void close(std::size_t size)
    {
        Word word{0, static_cast<std::uint32_t>(m_used), static_cast<std::uint32_t>(size)};
        word.key = keyAt(m_text.data(), word, 0);
        m_words.push_back(word);
        m_used += size;
        m_longest = std::max(m_longest, size);
    }

    std::string m_text;
    std::size_t m_used = 0;
    std::vector<Word> m_words;
    std::size_t m_longest = 0;
    bool m_holdsNul = false;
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

// Builds a search from the words in one pass over them in byte order. Of a word, the nodes of its
// prefixes up to one byte past the longer of the prefixes it shares with its neighbours exist: the
// prefixes the word shares with the word before it are that word's, the others are new, and the
// last, if the word goes on, keeps the rest as its tail. The nodes of one depth are numbered in
// the order the words reach them, after all nodes above: so a node's children come one after
// another, and a node's first edge is the count of nodes of the next depth made before it.
class DictionarySearch::Builder
{
public:
    Builder(DictionarySearch& search, LoweredWords& words) : m_search(search), m_text(words.text())
    {
        sort(words);
        keepDistinct(words.words());
        m_search.m_longest = words.longest();
    }

    void build()
    {
        countDepths();
        const std::size_t nodes = m_firstOfDepth.back();
        m_search.m_edgeStart.resize(nodes + 1);
        m_search.m_tailStart.resize(nodes);
        m_search.m_tailSize.resize(nodes);
        m_search.m_terminal.resize(nodes);
        m_search.m_labels.resize(nodes - 1);
        const Arrays arrays{m_search.m_edgeStart.data(), m_search.m_tailStart.data(), m_search.m_tailSize.data(),
                            m_search.m_terminal.data(),  m_search.m_labels.data(),    m_next.data()};
        for (std::size_t k = 0; k < m_words.size(); ++k)
            addNodes(k, arrays);
        m_search.m_edgeStart[nodes] = static_cast<std::uint32_t>(nodes - 1);
    }

private:
    // The words in byte order, and the leading bytes each shares with the one before it.
    void sort(LoweredWords& words)
    {
        std::vector<Word>& list = words.words();
        if (words.holdsNul()) {
            std::sort(list.begin(), list.end(),
                      [this](const Word& a, const Word& b) { return textOf(m_text, a) < textOf(m_text, b); });
            m_sharedPlusOne.assign(list.size() + 1, 0);
            for (std::size_t i = 1; i < list.size(); ++i)
                m_sharedPlusOne[i] = sharedBytes(m_text, list[i - 1], list[i]);
            return;
        }
        sortByKeys(list);
        orderTies(list, m_sharedPlusOne, m_text);
    }

    // The sorted words without repeats, each with the count of leading bytes it shares with the
    // word before it, plus one (0 for the first), in place of the count alone. The keys have served
    // the sort: the words are released, and the search's arrays can take their room.
    void keepDistinct(std::vector<Word>& sorted)
    {
        m_words.reserve(sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const std::uint32_t shared = m_sharedPlusOne[i];
            if (!m_words.empty()) {
                // A repeat shares with the kept word what it shares with the one it repeats.
                if (shared == sorted[i].size && shared == m_words.back().size)
                    continue;
                m_sharedPlusOne[m_words.size()] = shared + 1;
            }
            m_words.push_back({sorted[i].begin, sorted[i].size});
        }
        std::vector<Word>().swap(sorted);
        m_sharedPlusOne.resize(m_words.size() + 1);
        m_sharedPlusOne[m_words.size()] = 0;
    }

    // Word k's new nodes are those of depths [first, last]; below top, another word goes on or
    // the word's tail would be too long.
    struct Reach
    {
        std::uint32_t first;
        std::uint32_t top;
        std::uint32_t last;
    };
    Reach reachOf(std::size_t k) const
    {
        const std::uint32_t size = m_words[k].size;
        const std::uint32_t first = m_sharedPlusOne[k];
        const std::uint32_t fits = size > kLongestTail ? size - kLongestTail : 0;
        const std::uint32_t top = std::max({first, m_sharedPlusOne[k + 1], fits});
        return {first, top, std::min(top, size)};
    }

    // Where each depth's nodes start, from the count of each depth's nodes; the root stands alone
    // where there are no words.
    void countDepths()
    {
        std::vector<std::int64_t> change(m_search.m_longest + 2, 0);
        for (std::size_t k = 0; k < m_words.size(); ++k) {
            const Reach reach = reachOf(k);
            ++change[reach.first];
            --change[reach.last + 1];
        }
        if (m_words.empty())
            change[0] = 1, change[1] = -1;
        m_firstOfDepth.assign(change.size() + 1, 0);
        std::int64_t ofDepth = 0;
        for (std::size_t depth = 0; depth < change.size(); ++depth) {
            ofDepth += change[depth];
            m_firstOfDepth[depth + 1] = m_firstOfDepth[depth] + static_cast<std::uint32_t>(ofDepth);
        }
        m_next = m_firstOfDepth;
    }

    // The search's arrays and the next node of each depth, written through pointers held apart:
    // through the vectors, each byte stored would make the compiler read their pointers again.
    struct Arrays
    {
        std::uint32_t* edgeStart;
        std::uint32_t* tailStart;
        std::uint8_t* tailSize;
        std::uint8_t* terminal;
        std::uint8_t* labels;
        std::uint32_t* next;
    };

    void addNodes(std::size_t k, const Arrays to)
    {
        const Span word = m_words[k];
        const Reach reach = reachOf(k);
        const char* const bytes = m_text + word.begin;
        std::uint32_t node = 0;
        for (std::uint32_t depth = reach.first; depth <= reach.last; ++depth) {
            node = to.next[depth]++;
            if (depth > 0)
                to.labels[node - 1] = static_cast<std::uint8_t>(bytes[depth - 1]);
            to.edgeStart[node] = to.next[depth + 1] - 1;
        }
        if (word.size <= reach.top) {
            // The word ends at the last node made (which may have children).
            to.terminal[node] = 1;
        } else {
            to.tailStart[node] = word.begin + reach.last;
            to.tailSize[node] = static_cast<std::uint8_t>(word.size - reach.last);
        }
    }

    // A word of the text without its key.
    struct Span
    {
        std::uint32_t begin;
        std::uint32_t size;
    };

    DictionarySearch& m_search;
    const char* m_text;
    std::vector<Span> m_words;
    std::vector<std::uint32_t> m_sharedPlusOne;
    // Per depth, and one past the deepest: the number of the depth's first node, and of its next.
    std::vector<std::uint32_t> m_firstOfDepth;
    std::vector<std::uint32_t> m_next;
};

DictionarySearch::DictionarySearch(LoweredWords&& words)
{
    Builder(*this, words).build();
    m_tails = words.takeText();
}

std::uint32_t DictionarySearch::child(std::uint32_t node, std::uint8_t label) const
{
    const auto first = m_labels.begin() + m_edgeStart[node];
    const auto last = m_labels.begin() + m_edgeStart[node + 1];
    const auto found = std::lower_bound(first, last, label);
    if (found == last || *found != label)
        return kNone;
    return static_cast<std::uint32_t>(found - m_labels.begin()) + 1;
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
