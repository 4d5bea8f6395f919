/*
 * Steps through a text symbol by symbol and converts between symbol counts and code-unit offsets.
 * A step moves by one code unit where plainBoundary() or an end of the text settles it, and
 * otherwise asks an ICU iterator, borrowed from the thread's spare slot on first need. Counting
 * and lookups restart from an end of the text, so they move the walker's position.
 */
#include "SymbolWalker.h"

#include <Lexica/Collation.h>
#include <Lexica/InvalidStringException.h>

#include <algorithm>

namespace JXV::lexica {

namespace {

// One spare iterator per thread, so most operations neither create nor clone one.
thread_local std::unique_ptr<icu::BreakIterator> t_spareIterator;

} // namespace

std::unique_ptr<icu::BreakIterator> createSymbolIterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createCharacterInstance(getLocale(), status));
    if (U_FAILURE(status))
        iterator.reset();
    return iterator;
}

// Taking the spare empties the slot, so a second borrower on the thread meanwhile creates its own.
BorrowedIterator::BorrowedIterator()
    : m_iterator(t_spareIterator ? std::move(t_spareIterator) : createSymbolIterator())
{
}

BorrowedIterator::~BorrowedIterator()
{
    // If the slot is already refilled, this iterator is destroyed instead. A spare may still refer
    // to a text that is gone, so it needs setText() before use.
    if (m_iterator && !t_spareIterator)
        t_spareIterator = std::move(m_iterator);
}

// A text without a readable buffer counts as length 0, so next() and previous() give kDone at
// once.
SymbolWalker::SymbolWalker(const icu::UnicodeString& text)
    : m_text(text), m_units(text.getBuffer()), m_length(m_units ? text.length() : 0)
{
}

icu::BreakIterator& SymbolWalker::iterator()
{
    if (!m_iterator) {
        m_iterator = m_borrowed.emplace().get();
        if (m_iterator == nullptr)
            throw InvalidStringException("Failed to create break iterator.");
        m_iterator->setText(m_text);
    }
    return *m_iterator;
}

bool SymbolWalker::plainBoundary(int32_t at) const
{
    return lexica::plainBoundary(m_units, at);
}

int32_t SymbolWalker::first()
{
    return m_position = 0;
}

int32_t SymbolWalker::last()
{
    return m_position = m_length;
}

int32_t SymbolWalker::next()
{
    if (m_position >= m_length)
        return kDone;
    const int32_t candidate = m_position + 1;
    if (candidate == m_length || plainBoundary(candidate))
        return m_position = candidate;
    // following() takes the offset itself, so plain steps need not move ICU along.
    return m_position = iterator().following(m_position);
}

int32_t SymbolWalker::previous()
{
    if (m_position <= 0)
        return kDone;
    const int32_t candidate = m_position - 1;
    if (candidate == 0 || plainBoundary(candidate))
        return m_position = candidate;
    return m_position = iterator().preceding(m_position);
}

size_t SymbolWalker::count()
{
    size_t symbols = 0;
    first();
    while (next() != kDone)
        ++symbols;
    return symbols;
}

int32_t SymbolWalker::offsetAfter(size_t n)
{
    return walk(first(), n, &SymbolWalker::next);
}

int32_t SymbolWalker::offsetBefore(size_t n)
{
    return walk(last(), n, &SymbolWalker::previous);
}

int32_t SymbolWalker::walk(int32_t offset, size_t n, int32_t (SymbolWalker::*step)())
{
    // With 2 symbols and n of 5, the third step gives kDone and the boundary reached by the second
    // is returned.
    for (size_t walked = 0; walked < n; ++walked) {
        const int32_t boundary = (this->*step)();
        if (boundary == kDone)
            break;
        offset = boundary;
    }
    return offset;
}

std::optional<size_t> SymbolWalker::indexAt(int32_t offset)
{
    size_t index = 0;
    // With boundaries 0, 2 and 3, offset 2 gives index 1, while offset 1 gives nothing because
    // boundary 2 is past it.
    for (int32_t boundary = first(); boundary != kDone && boundary <= offset; boundary = next(), ++index) {
        if (boundary == offset)
            return index;
    }
    return std::nullopt;
}

} // namespace JXV::lexica
