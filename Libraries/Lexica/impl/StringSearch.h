#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <functional>

namespace JXV::lexica {

// A collation match in code units; its length may differ from the needle's.
struct Match
{
    int32_t start = 0;
    int32_t length = 0;
};

// Calls onMatch for every non-overlapping match from the start until it returns false.
// Needle and text must not be empty (ICU refuses them).
void forEachMatch(const icu::UnicodeString& needle, const icu::UnicodeString& text, bool caseSensitive,
                  const std::function<bool(const Match&)>& onMatch);

} // namespace JXV::lexica
