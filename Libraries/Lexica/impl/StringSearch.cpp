#include "StringSearch.h"

#include <Lexica/Collation.h>

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <memory>

namespace JXV::lexica {

namespace {

// Each search gets its own copy of the shared collator: a search may change its collator's
// attributes, and the shared one is used by all threads.
class CollationSearch
{
public:
    CollationSearch(const icu::UnicodeString& needle, const icu::UnicodeString& text, bool caseSensitive)
        : m_collator(dynamic_cast<icu::RuleBasedCollator*>(getCollator(caseSensitive)->clone()))
    {
        if (!m_collator)
            return;
        UErrorCode status = U_ZERO_ERROR;
        m_search = std::make_unique<icu::StringSearch>(needle, text, m_collator.get(), nullptr, status);
        if (U_FAILURE(status))
            m_search.reset();
    }

    bool isValid() const { return m_search != nullptr; }
    icu::StringSearch& search() { return *m_search; }

private:
    std::unique_ptr<icu::RuleBasedCollator> m_collator;
    std::unique_ptr<icu::StringSearch> m_search; // declared last: it uses the collator
};

} // namespace

void forEachMatch(const icu::UnicodeString& needle, const icu::UnicodeString& text, bool caseSensitive,
                  const std::function<bool(const Match&)>& onMatch)
{
    CollationSearch collationSearch(needle, text, caseSensitive);
    if (!collationSearch.isValid())
        return;
    icu::StringSearch& search = collationSearch.search();
    UErrorCode status = U_ZERO_ERROR;
    for (int32_t start = search.first(status); U_SUCCESS(status) && start != USEARCH_DONE; start = search.next(status)) {
        if (!onMatch(Match{start, search.getMatchedLength()}))
            return;
    }
}

} // namespace JXV::lexica
