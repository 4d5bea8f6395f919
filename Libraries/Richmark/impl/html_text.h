#pragma once

#include "formatting_options.h"

#include <deque>
#include <string>

// Turns changes of character formatting inside one paragraph into nested spans.
class RICHMARK_EXPORT formatter
{
public:
    // The markup to write before text with these options.
    std::string format(const formatting_options& options);
    // One "</span>" per open span; the spans stay open.
    std::string close() const;
    void clear();

    std::deque<formatting_options> open_spans; // outermost first
};

// The HTML of the paragraph being read, formatted with the options opts points to.
class RICHMARK_EXPORT html_text
{
public:
    explicit html_text(const formatting_options* options) : opts(options) {}

    void write(char c);
    void write(const char* text);
    void write(const std::string& text);
    void clear();

    const formatting_options* opts;
    formatter fmt;
    std::string str;
};

// Lower-case hexadecimal, at least two digits.
RICHMARK_EXPORT std::string hex(unsigned value);
