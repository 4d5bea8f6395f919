/*
 * Estimates the size of a cell text from its character counts and font size alone, so no font or
 * screen is consulted. The three calculations each measure the content afresh and keep nothing
 * between calls. Height comes from the lengths of the lines, ideal width from the longest line and
 * minimum width from the longest word, all in centimetres.
 */
#include "TableTextServices.h"

#include <Tessel/table/TableXTextContent.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace JXV::Host {

namespace {

constexpr double kCentimetresPerPoint = 2.54 / 72.0;

struct TextMetrics
{
    double characterWidth = 0.0;
    double lineHeight = 0.0;
    // Characters per line, and the longest run without a space.
    std::vector<std::size_t> lineLengths;
    std::size_t longestWord = 0;
};

bool startsCharacter(char byte)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts as
    // one character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

TextMetrics measure(const TableTextSizeCalculator::Content& content)
{
    const auto& text = content->formattedText();
    // The lower bound keeps the character width above zero, because calculateHeight divides by it.
    const double points = std::clamp(text->defaultFont().pointSize(), 1, 1000);
    TextMetrics metrics;
    metrics.characterWidth = 0.5 * points * kCentimetresPerPoint;
    metrics.lineHeight = 1.2 * points * kCentimetresPerPoint;
    std::size_t line = 0;
    std::size_t word = 0;
    for (const char byte : text->text()) {
        if (byte == '\n') {
            metrics.lineLengths.push_back(line);
            line = 0;
            word = 0;
        } else if (startsCharacter(byte)) {
            ++line;
            word = byte == ' ' ? 0 : word + 1;
            metrics.longestWord = std::max(metrics.longestWord, word);
        }
    }
    // The last line has no newline behind it. This push also gives an empty text one line of
    // length 0, so the max_element in calculateIdealWidth has something to point at.
    metrics.lineLengths.push_back(line);
    return metrics;
}

} // namespace

double TableTextSizeCalculator::calculateHeight(const Content& content, double width) const
{
    const TextMetrics metrics = measure(content);
    // An infinite or NaN width falls back to one character per row, as does a width too small for
    // one character. The cap of 1e9 below keeps the cast to an integer in range.
    const double fitting = std::isfinite(width) ? std::floor(width / metrics.characterWidth) : 1.0;
    const std::size_t perRow = fitting >= 1.0 ? static_cast<std::size_t>(std::min(fitting, 1e9)) : 1;
    std::size_t rows = 0;
    // Rounds up: 25 characters at 10 per row give (25 + 9) / 10 = 3 rows, and an empty line still
    // takes one.
    for (const std::size_t length : metrics.lineLengths)
        rows += std::max<std::size_t>(1, (length + perRow - 1) / perRow);
    return static_cast<double>(rows) * metrics.lineHeight;
}

double TableTextSizeCalculator::calculateIdealWidth(const Content& content, double) const
{
    const TextMetrics metrics = measure(content);
    const std::size_t longest = *std::max_element(metrics.lineLengths.begin(), metrics.lineLengths.end());
    return static_cast<double>(std::max<std::size_t>(1, longest)) * metrics.characterWidth;
}

double TableTextSizeCalculator::calculateMinWidth(const Content& content) const
{
    const TextMetrics metrics = measure(content);
    return static_cast<double>(std::max<std::size_t>(1, metrics.longestWord)) * metrics.characterWidth;
}

worksheet::model::Font FontManagerProvider::defaultFont() const
{
    return worksheet::model::Font("DejaVu Sans");
}

} // namespace JXV::Host
