// The RTF converter's entry: RTF text in, a complete Qt rich-text HTML document out, in UTF-8.
#pragma once

// RTF text in, a complete Qt rich-text HTML document out, in UTF-8: the converter reads the RTF's
// code pages itself (the document's and each font's). Standard C++ and ICU; the host calls the
// function directly.

#include <string>
#include <vector>

#define RICHMARK_EXPORT __attribute__((visibility("default")))

enum RichmarkVertAlign : int
{
    RichmarkVertAlignTop = 0,
    RichmarkVertAlignCenter = 1,
    RichmarkVertAlignBottom = 2,
};

// Groups nested deeper than this are refused.
inline constexpr int RichmarkMaxGroupDepth = 4096;

// Writes the HTML document into out[0, outSize), without a terminating zero, and returns the number
// of groups still open where the input ended: 0 for a whole document, more when it was cut short
// (what was read is written all the same). The first group's closing brace ends the document; what
// follows it is not read. A document that does not fit raises std::ios_base::failure with the first
// outSize bytes written; inconsistent tables and groups nested deeper than RichmarkMaxGroupDepth raise
// std::logic_error. length 0 reads up to the first zero byte. Calls are serialised: the style classes
// are shared by every conversion of the process.
RICHMARK_EXPORT int Richmark(char* rtf, int length, char* out, int outSize, bool keepFontSize,
                             RichmarkVertAlign& vertAlign);

// The same, with what the conversion could not read faithfully (a code page it does not know) as one
// line each in warnings, when it is not null.
RICHMARK_EXPORT int Richmark(char* rtf, int length, char* out, int outSize, bool keepFontSize,
                             RichmarkVertAlign& vertAlign, std::vector<std::string>* warnings);
