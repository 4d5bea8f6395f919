#pragma once

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

namespace JXV::lexica {

// The cursor a caller holds for sequential symbol reading: a root-locale character break iterator
// over its own copy of the text (ICU copies share the buffer), so it stays valid when the string it
// was made for changes or dies. Where a boundary is certain without ICU (see plainBoundary) next()
// steps there itself; ICU's iterator is moved to the cursor's position before any other use, so
// the cursor answers every call as ICU's own iterator over the text would.
class HeldIterator final : public icu::BreakIterator
{
public:
    // Throws InvalidStringException "Failed to create break iterator." when ICU cannot make one.
    static std::shared_ptr<icu::BreakIterator> create(const icu::UnicodeString& text);
    static UClassID getStaticClassID();

    HeldIterator(std::unique_ptr<icu::BreakIterator> iterator, const icu::UnicodeString& text);
    ~HeldIterator() override;

    // The code units of the cursor's own text; null once the caller gave it another text.
    const char16_t* units() const { return m_units; }

    bool operator==(const icu::BreakIterator& other) const override;
    icu::BreakIterator* clone() const override;
    UClassID getDynamicClassID() const override;
    icu::CharacterIterator& getText() const override;
    UText* getUText(UText* fillIn, UErrorCode& status) const override;
    void setText(const icu::UnicodeString& text) override;
    void setText(UText* text, UErrorCode& status) override;
    void adoptText(icu::CharacterIterator* it) override;
    int32_t first() override;
    int32_t last() override;
    int32_t previous() override;
    int32_t next() override;
    int32_t current() const override;
    int32_t following(int32_t offset) override;
    int32_t preceding(int32_t offset) override;
    UBool isBoundary(int32_t offset) override;
    int32_t next(int32_t n) override;
    int32_t getRuleStatus() const override;
    int32_t getRuleStatusVec(int32_t* fillInVec, int32_t capacity, UErrorCode& status) override;
    icu::BreakIterator* createBufferClone(void* stackBuffer, int32_t& bufferSize, UErrorCode& status) override;
    icu::BreakIterator& refreshInputText(UText* input, UErrorCode& status) override;

private:
    // ICU's iterator, moved to the cursor's position.
    icu::BreakIterator& synced() const;
    // After ICU moved: the cursor follows it.
    int32_t followed(int32_t result);
    // The caller gave ICU's iterator a text of its own: every step is ICU's from now on.
    void detach();

    icu::UnicodeString m_text;
    const char16_t* m_units;
    int32_t m_length;
    int32_t m_position = 0;
    mutable bool m_synced = true;
    std::unique_ptr<icu::BreakIterator> m_icu;
};

} // namespace JXV::lexica
