#pragma once

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace JXV::lexica {

// A new root-locale character break iterator; empty when ICU cannot create one.
std::unique_ptr<icu::BreakIterator> createSymbolIterator();

// Below U+0300 there are no extending, prepended or joining characters: each code unit is one
// symbol, except that CR LF is one.
constexpr char16_t kFirstClusterCharacter = 0x0300;

// True where a boundary before units[at] is certain without ICU (0 < at < the text's length).
inline bool plainBoundary(const char16_t* units, int32_t at)
{
    const char16_t before = units[at - 1];
    const char16_t after = units[at];
    return before < kFirstClusterCharacter && after < kFirstClusterCharacter && !(before == u'\r' && after == u'\n');
}

// A character break iterator for the length of one operation: the thread's spare one when it is
// free, else a new one. Empty when ICU cannot create one.
class BorrowedIterator
{
public:
    BorrowedIterator();
    ~BorrowedIterator();
    BorrowedIterator(const BorrowedIterator&) = delete;
    BorrowedIterator& operator=(const BorrowedIterator&) = delete;

    icu::BreakIterator* get() const { return m_iterator.get(); }

private:
    std::unique_ptr<icu::BreakIterator> m_iterator;
};

// Walks the symbol boundaries of one text for the length of one operation, from either end, in
// time proportional to the symbols walked. Between two code units that are both below U+0300
// (other than CR LF) there is always a boundary, so such text is walked without ICU; where either
// neighbour is not, the thread's break iterator finds the next boundary from the current one.
class SymbolWalker
{
public:
    static constexpr int32_t kDone = icu::BreakIterator::DONE;

    // ICU failing to make an iterator throws InvalidStringException "Failed to create break
    // iterator." when one is first needed.
    explicit SymbolWalker(const icu::UnicodeString& text);
    SymbolWalker(const SymbolWalker&) = delete;
    SymbolWalker& operator=(const SymbolWalker&) = delete;

    size_t count();
    // The boundary after n symbols from the start, or the end of the text.
    int32_t offsetAfter(size_t n);
    // The boundary n symbols back from the end, or the start of the text.
    int32_t offsetBefore(size_t n);
    // Index of the symbol that starts at offset; empty when offset is no symbol's start.
    std::optional<size_t> indexAt(int32_t offset);

    // Cursor walking; next and previous return kDone past either end.
    int32_t first();
    int32_t last();
    int32_t next();
    int32_t previous();

private:
    // Steps up to n boundaries from offset; stops at either end of the text.
    int32_t walk(int32_t offset, size_t n, int32_t (SymbolWalker::*step)());
    // True where a boundary is certain without ICU.
    bool plainBoundary(int32_t at) const;
    icu::BreakIterator& iterator();

    const icu::UnicodeString& m_text;
    const char16_t* m_units;
    int32_t m_length;
    int32_t m_position = 0;
    std::optional<BorrowedIterator> m_borrowed;
    icu::BreakIterator* m_iterator = nullptr; // set once ICU is needed
};

} // namespace JXV::lexica
