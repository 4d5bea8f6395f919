// VariantValue, one value of a generated term, as its number type and its text.
#pragma once

#include <Exercise/ExerciseExport.h>
#include <Exercise/NumberType.h>

#include <string>

namespace JXV::exercise {

// One value of a generated term, as its number type and its text.
struct JXV_EXERCISE_EXPORT VariantValue
{
    // Stored as given; the text is not examined.
    VariantValue(NumberType numberType, std::string text);

    // Integer with the decimal text.
    static VariantValue fromInt(int value);

    // The text read as a decimal integer (leading blanks, a sign and trailing text allowed);
    // empty, unreadable or out-of-range texts read as 0.
    int toInt() const;
    // Same number type and the same bytes.
    bool operator==(const VariantValue& other) const;

    NumberType numberType;
    std::string text;
};

} // namespace JXV::exercise
