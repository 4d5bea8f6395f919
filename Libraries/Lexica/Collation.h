// The ICU root locale and the process-wide root collator every string comparison uses.
#pragma once

#include <Lexica/LexicaExport.h>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
class Locale;
class UnicodeString;
U_NAMESPACE_END

namespace JXV {

// The ICU root locale: every case mapping, collation and symbol break of the strings uses it.
JXV_LEXICA_EXPORT const icu::Locale& getLocale();

// The process-wide root collator: tertiary strength when case-sensitive, secondary otherwise,
// normalizing, so canonically equivalent texts compare equal whatever the order of their marks.
// Created once on first use and shared by all threads; the caller does not own it.
JXV_LEXICA_EXPORT const icu::Collator* getCollator(bool caseSensitive);

// -1, 0 or 1 as the shared collator orders the two texts.
JXV_LEXICA_EXPORT int collatorCompare(const icu::UnicodeString& left, const icu::UnicodeString& right,
                                      bool caseSensitive);

} // namespace JXV
