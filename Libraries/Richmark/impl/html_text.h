#pragma once

#include "formatting_options.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Hashes what formatting_options::operator== compares.
struct RICHMARK_EXPORT span_options_hash
{
    size_t operator()(const formatting_options& options) const;
};

// Turns changes of character formatting inside one paragraph into nested spans. open_spans
// changes only through format and clear.
class RICHMARK_EXPORT formatter
{
public:
    // The markup to write before text with these options.
    std::string format(const formatting_options& options);
    // The same markup, appended to out.
    void format_into(std::string& out, const formatting_options& options);
    // One "</span>" per open span; the spans stay open.
    std::string close() const;
    void clear();

    std::deque<formatting_options> open_spans; // outermost first

private:
    // Opens a span for text with these options, holding fontSize (the reduced size of sub- and
    // superscript text).
    void push(const formatting_options& options, int32_t fontSize);
    void pop();

    // The depth of an open span outside the innermost one that text with these options goes on in,
    // fontSize being the size its span holds; -1 when there is none.
    int64_t depthOf(const formatting_options& options, int32_t fontSize) const;

    // The options a span opened for text with these options holds: sub- and superscript at their
    // reduced size.
    static formatting_options spanOptions(const formatting_options& options);

    // The opening tag, with its class, of a span opened inside outer for text with these options:
    // from the spans opened before where it can be, since the paragraphs of a document mostly open
    // the same spans again.
    const std::string& spanOpening(const formatting_options& outer, const formatting_options& options,
                                   int32_t fontSize);

    // Where each open span's options stand in open_spans, kept once spans nest deeper than a few
    // levels: finding the span to return to then takes the same time however deep they are. An
    // options value is open at most once.
    static constexpr size_t s_indexFrom = 16;
    bool m_indexed = false;
    std::unordered_map<formatting_options, size_t, span_options_hash> m_depths;

    // The spans opened last with their opening tags. Kept while the registry keeps its size: a
    // class registered elsewhere, or entries removed from outside, drop them.
    struct opened_span
    {
        formatting_options outer;
        formatting_options span;
        std::string opening;
    };
    static constexpr size_t s_openedKept = 16;
    std::vector<opened_span> m_opened;
    size_t m_lastOpened = 0;
    size_t m_registrySize = 0;
};

// The HTML of the paragraph being read, formatted with the options opts points to.
class RICHMARK_EXPORT html_text
{
public:
    explicit html_text(const formatting_options* options) : opts(options) {}

    void write(char c);
    void write(const char* text) { write(std::string_view(text)); }
    void write(const std::string& text) { write(std::string_view(text)); }
    void write(std::string_view text);
    void clear();

    const formatting_options* opts;
    formatter fmt;
    std::string str;
};

// Lower-case hexadecimal, at least two digits.
RICHMARK_EXPORT std::string hex(unsigned value);
