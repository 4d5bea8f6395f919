/*
 * Walks one text with two positions: the cursor's own, m_position, and that of ICU's iterator,
 * which lags behind after a plain step in next(). The flag m_synced records whether the two agree.
 * Calls that need ICU at the cursor's place go through synced(), and those that move it pass the
 * result to followed(), which copies the new place back. Once a caller supplies another text,
 * detach() drops the direct view of the code units and leaves the stepping to ICU.
 */
#include "HeldIterator.h"

#include "SymbolWalker.h"

#include <Lexica/InvalidStringException.h>

namespace JXV::lexica {

std::shared_ptr<icu::BreakIterator> HeldIterator::create(const icu::UnicodeString& text)
{
    std::unique_ptr<icu::BreakIterator> iterator = createSymbolIterator();
    if (!iterator)
        throw InvalidStringException("Failed to create break iterator.");
    return std::make_shared<HeldIterator>(std::move(iterator), text);
}

UClassID HeldIterator::getStaticClassID()
{
    static char classId = 0;
    return &classId;
}

// The base is copied from ICU's iterator, so the cursor reports the same locales.
HeldIterator::HeldIterator(std::unique_ptr<icu::BreakIterator> iterator, const icu::UnicodeString& text)
    : icu::BreakIterator(*iterator), m_text(text), m_units(m_text.getBuffer()), m_length(m_text.length()),
      m_icu(std::move(iterator))
{
    // ICU refers to the string without copying it, so it gets the member, which lives as long as
    // the iterator.
    m_icu->setText(m_text);
}

HeldIterator::~HeldIterator() = default;

icu::BreakIterator& HeldIterator::synced() const
{
    if (!m_synced) {
        // isBoundary() leaves ICU on an offset it confirms; m_position is already a boundary, so
        // ICU lands exactly there.
        m_icu->isBoundary(m_position);
        m_synced = true;
    }
    return *m_icu;
}

int32_t HeldIterator::followed(int32_t result)
{
    // The place is read from ICU because the result may not be one: next() at the end gives DONE,
    // and isBoundary() a yes or no.
    m_position = m_icu->current();
    return result;
}

void HeldIterator::detach()
{
    m_units = nullptr;
    m_synced = true;
    m_position = m_icu->current();
}

// A copy reads a text of its own, which ICU's comparison would tell apart from the original's by
// its address: two cursors over the same code units at the same place are equal.
bool HeldIterator::operator==(const icu::BreakIterator& other) const
{
    if (other.getDynamicClassID() != getStaticClassID())
        return false;
    const auto& held = static_cast<const HeldIterator&>(other);
    if (m_units != nullptr && held.m_units != nullptr)
        return m_position == held.m_position && m_text == held.m_text;
    return m_units == nullptr && held.m_units == nullptr && synced() == held.synced();
}

icu::BreakIterator* HeldIterator::clone() const
{
    std::unique_ptr<icu::BreakIterator> icuCopy(synced().clone());
    if (!icuCopy || !m_units)
        return icuCopy.release();
    // The constructor's setText puts the ICU copy back at the start, so the copy is marked
    // unsynced below and catches up when needed.
    auto* copy = new HeldIterator(std::move(icuCopy), m_text);
    copy->m_position = m_position;
    copy->m_synced = false;
    return copy;
}

UClassID HeldIterator::getDynamicClassID() const
{
    return getStaticClassID();
}

icu::CharacterIterator& HeldIterator::getText() const
{
    return synced().getText();
}

UText* HeldIterator::getUText(UText* fillIn, UErrorCode& status) const
{
    return synced().getUText(fillIn, status);
}

void HeldIterator::setText(const icu::UnicodeString& text)
{
    // No sync first: the new text sends ICU to its start, and detach() takes that place over.
    m_icu->setText(text);
    detach();
}

void HeldIterator::setText(UText* text, UErrorCode& status)
{
    m_icu->setText(text, status);
    detach();
}

void HeldIterator::adoptText(icu::CharacterIterator* it)
{
    m_icu->adoptText(it);
    detach();
}

int32_t HeldIterator::first()
{
    return followed(synced().first());
}

int32_t HeldIterator::last()
{
    return followed(synced().last());
}

int32_t HeldIterator::previous()
{
    return followed(synced().previous());
}

int32_t HeldIterator::next()
{
    if (m_units != nullptr) {
        if (m_position >= m_length)
            return DONE;
        // With length 3 and position 2, candidate 3 is the end, a boundary that needs no ICU.
        const int32_t candidate = m_position + 1;
        if (candidate == m_length || plainBoundary(m_units, candidate)) {
            m_synced = false;
            return m_position = candidate;
        }
    }
    return followed(synced().next());
}

int32_t HeldIterator::current() const
{
    return m_position;
}

int32_t HeldIterator::following(int32_t offset)
{
    return followed(synced().following(offset));
}

int32_t HeldIterator::preceding(int32_t offset)
{
    return followed(synced().preceding(offset));
}

UBool HeldIterator::isBoundary(int32_t offset)
{
    return followed(synced().isBoundary(offset));
}

int32_t HeldIterator::next(int32_t n)
{
    return followed(synced().next(n));
}

int32_t HeldIterator::getRuleStatus() const
{
    return synced().getRuleStatus();
}

int32_t HeldIterator::getRuleStatusVec(int32_t* fillInVec, int32_t capacity, UErrorCode& status)
{
    return synced().getRuleStatusVec(fillInVec, capacity, status);
}

// As ICU's own iterators answer it: the stack buffer is never used.
icu::BreakIterator* HeldIterator::createBufferClone(void*, int32_t& bufferSize, UErrorCode& status)
{
    if (U_FAILURE(status))
        return nullptr;
    // A size of 0 only asks how much room is needed, so no copy is made.
    if (bufferSize == 0) {
        bufferSize = 1;
        return nullptr;
    }
    icu::BreakIterator* copy = clone();
    status = copy == nullptr ? U_MEMORY_ALLOCATION_ERROR : U_SAFECLONE_ALLOCATED_WARNING;
    return copy;
}

icu::BreakIterator& HeldIterator::refreshInputText(UText* input, UErrorCode& status)
{
    // ICU keeps its position through a refresh, so it must stand at the cursor before detach()
    // reads the place back.
    synced().refreshInputText(input, status);
    detach();
    return *this;
}

} // namespace JXV::lexica
