#pragma once

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace JXV::lexica {

// A new root-locale character break iterator; empty when ICU cannot create one.
std::unique_ptr<icu::BreakIterator> createSymbolIterator();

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

// Walks the symbol boundaries of one text for the length of one operation.
// Text whose code units are all below U+0300 has a boundary between every two code units
// except CR LF, so it is walked without ICU; other text borrows the thread's break iterator.
class SymbolWalker
{
public:
    static constexpr int32_t kDone = icu::BreakIterator::DONE;

    // Throws InvalidStringException "Failed to create break iterator." when ICU fails.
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

    const char16_t* m_units = nullptr; // set while walking without ICU
    int32_t m_length = 0;
    int32_t m_position = 0;
    std::optional<BorrowedIterator> m_borrowed;
    icu::BreakIterator* m_iterator = nullptr; // set while walking with ICU
};

} // namespace JXV::lexica
