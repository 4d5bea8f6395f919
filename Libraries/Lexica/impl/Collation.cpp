#include <Lexica/Collation.h>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace JXV {

namespace {

std::unique_ptr<icu::Collator> createRootCollator(icu::Collator::ECollationStrength strength)
{
    // A failed creation leaves nothing to recover with; its status is not acted on.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(getLocale(), status));
    if (collator) {
        collator->setStrength(strength);
        // Text that is not in canonical order (marks typed in another order, a letter precomposed
        // with one mark and followed by another) must compare as its canonical equivalents do.
        collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    }
    return collator;
}

} // namespace

const icu::Locale& getLocale()
{
    return icu::Locale::getRoot();
}

// Defined here, in the one Lexica library, so that every library of the process shares them.
const icu::Collator* getCollator(bool caseSensitive)
{
    if (caseSensitive) {
        static const std::unique_ptr<icu::Collator> tertiary = createRootCollator(icu::Collator::TERTIARY);
        return tertiary.get();
    }
    static const std::unique_ptr<icu::Collator> secondary = createRootCollator(icu::Collator::SECONDARY);
    return secondary.get();
}

int collatorCompare(const icu::UnicodeString& left, const icu::UnicodeString& right, bool caseSensitive)
{
    UErrorCode status = U_ZERO_ERROR;
    return getCollator(caseSensitive)->compare(left, right, status);
}

} // namespace JXV
