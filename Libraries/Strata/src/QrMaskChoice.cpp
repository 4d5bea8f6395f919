#include "QrMaskChoice.h"

#include <qrcodegen/qrcodegen.hpp>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace JXV::qrmask {

namespace {

constexpr int kLargestSize = 177;
constexpr int kWordsPerLine = 3;
// Every mask repeats along either axis after 12 modules.
constexpr int kMaskPeriod = 12;
constexpr int kMaskCount = 8;

constexpr long kRunPenalty = 3;
constexpr long kBlockPenalty = 3;
constexpr long kFinderLikePenalty = 40;
constexpr long kBalancePenalty = 10;

// A row or column of modules, bit i of the line being module i; bits past the size are light.
using Line = std::array<std::uint64_t, kWordsPerLine>;

void setBit(Line& line, int i) { line[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64); }
void flipBit(Line& line, int i) { line[static_cast<std::size_t>(i / 64)] ^= std::uint64_t{1} << (i % 64); }

// A square of modules held twice, by rows and by columns, so both directions read as lines.
struct Square
{
    std::array<Line, kLargestSize> rows{};
    std::array<Line, kLargestSize> columns{};

    void set(int x, int y)
    {
        setBit(rows[static_cast<std::size_t>(y)], x);
        setBit(columns[static_cast<std::size_t>(x)], y);
    }
    void flip(int x, int y)
    {
        flipBit(rows[static_cast<std::size_t>(y)], x);
        flipBit(columns[static_cast<std::size_t>(x)], y);
    }
    void setRectangle(int left, int top, int width, int height)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                set(x, y);
    }
};

bool maskDarkens(int mask, int x, int y)
{
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Each mask's pattern as lines: rows[y % 12] over x, columns[x % 12] over y.
struct MaskLines
{
    std::array<Line, kMaskPeriod> rows{};
    std::array<Line, kMaskPeriod> columns{};
};

const std::array<MaskLines, kMaskCount>& maskLines()
{
    static const std::array<MaskLines, kMaskCount> lines = [] {
        std::array<MaskLines, kMaskCount> all{};
        for (int mask = 0; mask < kMaskCount; ++mask)
            for (int r = 0; r < kMaskPeriod; ++r)
                for (int i = 0; i < kLargestSize; ++i) {
                    if (maskDarkens(mask, i, r))
                        setBit(all[static_cast<std::size_t>(mask)].rows[static_cast<std::size_t>(r)], i);
                    if (maskDarkens(mask, r, i))
                        setBit(all[static_cast<std::size_t>(mask)].columns[static_cast<std::size_t>(r)], i);
                }
        return all;
    }();
    return lines;
}

std::vector<int> alignmentCentres(int version, int size)
{
    if (version == 1)
        return {};
    const int count = version / 7 + 2;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> centres(static_cast<std::size_t>(count));
    centres.front() = 6;
    for (int i = count - 1, position = size - 7; i >= 1; --i, position -= step)
        centres[static_cast<std::size_t>(i)] = position;
    return centres;
}

// The modules a mask leaves alone: finders with their separators, timing lines, alignment
// patterns, both copies of the format bits with the dark module, and the version blocks.
Square functionModules(int version, int size)
{
    Square function;
    function.setRectangle(6, 0, 1, size);
    function.setRectangle(0, 6, size, 1);
    // The finders' corners, each with the format bits beside it.
    function.setRectangle(0, 0, 9, 9);
    function.setRectangle(size - 8, 0, 8, 9);
    function.setRectangle(0, size - 8, 9, 8);
    const std::vector<int> centres = alignmentCentres(version, size);
    const std::size_t last = centres.size() - 1;
    for (std::size_t i = 0; i < centres.size(); ++i)
        for (std::size_t j = 0; j < centres.size(); ++j) {
            const bool finderCorner = (i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0);
            if (!finderCorner)
                function.setRectangle(centres[i] - 2, centres[j] - 2, 5, 5);
        }
    if (version >= 7) {
        function.setRectangle(size - 11, 0, 3, 6);
        function.setRectangle(0, size - 11, 6, 3);
    }
    return function;
}

int eccFormatBits(qrcodegen::QrCode::Ecc level)
{
    switch (level) {
    case qrcodegen::QrCode::Ecc::LOW: return 1;
    case qrcodegen::QrCode::Ecc::MEDIUM: return 0;
    case qrcodegen::QrCode::Ecc::QUARTILE: return 3;
    default: return 2;
    }
}

// The 15 format bits: level and mask, their BCH remainder, the fixed XOR pattern.
int formatBits(qrcodegen::QrCode::Ecc level, int mask)
{
    const int data = eccFormatBits(level) << 3 | mask;
    int remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    return (data << 10 | remainder) ^ 0x5412;
}

// Flips the two modules that hold format bit i.
void flipFormatBit(Square& square, int i, int size)
{
    if (i < 6)
        square.flip(8, i);
    else if (i < 9)
        square.flip(i == 8 ? 7 : 8, i == 6 ? 7 : 8);
    else
        square.flip(14 - i, 8);
    if (i < 8)
        square.flip(size - 1 - i, 8);
    else
        square.flip(8, size - 15 + i);
}

// Runs of five or more alike, and dark-light-dark-light-dark runs in the ratio 1:1:3:1:1 with
// four light on one side and one on the other; a light border as wide as the code lies around
// each line.
long linePenalty(const Line& line, int size)
{
    std::array<int, kLargestSize + 2> runs{};
    std::size_t count = 0;
    int runStart = 0;
    long penalty = 0;
    std::uint64_t carry = 0;
    // A change between module i - 1 and i, with light before 0 and from the size on, ends a run at i.
    for (std::size_t w = 0; w < kWordsPerLine; ++w) {
        std::uint64_t changes = line[w] ^ (line[w] << 1 | carry);
        carry = line[w] >> 63;
        while (changes != 0) {
            const int end = static_cast<int>(w) * 64 + std::countr_zero(changes);
            changes &= changes - 1;
            runs[count++] = end - runStart;
            runStart = end;
        }
    }
    runs[count++] = size - runStart;
    for (std::size_t i = 0; i < count; ++i)
        if (runs[i] >= 5)
            penalty += kRunPenalty + runs[i] - 5;
    runs[0] += size;
    runs[count - 1] += size;
    // Light runs are at even places; each is the far side of the pattern before it.
    long patterns = 0;
    for (std::size_t i = 6; i < count; i += 2) {
        const int n = runs[i - 1];
        if (runs[i - 2] != n || runs[i - 3] != 3 * n || runs[i - 4] != n || runs[i - 5] != n)
            continue;
        const int after = runs[i];
        const int before = runs[i - 6];
        patterns += (after >= 4 * n && before >= n ? 1 : 0) + (before >= 4 * n && after >= n ? 1 : 0);
    }
    return penalty + patterns * kFinderLikePenalty;
}

long penaltyScore(const Square& code, int size)
{
    long penalty = 0;
    long dark = 0;
    for (int i = 0; i < size; ++i) {
        penalty += linePenalty(code.rows[static_cast<std::size_t>(i)], size);
        penalty += linePenalty(code.columns[static_cast<std::size_t>(i)], size);
    }
    // 2 x 2 blocks alike, by their top-left module, which lies left of the last column.
    Line blockCorners{};
    for (int x = 0; x < size - 1; ++x)
        setBit(blockCorners, x);
    for (int y = 0; y < size; ++y) {
        const Line& top = code.rows[static_cast<std::size_t>(y)];
        for (std::size_t w = 0; w < kWordsPerLine; ++w)
            dark += std::popcount(top[w]);
        if (y == size - 1)
            break;
        const Line& bottom = code.rows[static_cast<std::size_t>(y + 1)];
        for (std::size_t w = 0; w < kWordsPerLine; ++w) {
            const std::uint64_t alike = ~(top[w] ^ bottom[w]);
            const std::uint64_t nextTop = w + 1 < kWordsPerLine ? top[w + 1] << 63 : 0;
            const std::uint64_t nextAlike = w + 1 < kWordsPerLine ? alike >> 1 | ~(top[w + 1] ^ bottom[w + 1]) << 63 : alike >> 1;
            const std::uint64_t sameAsNext = ~(top[w] ^ (top[w] >> 1 | nextTop));
            penalty += kBlockPenalty * std::popcount(alike & nextAlike & sameAsNext & blockCorners[w]);
        }
    }
    // The smallest k with the dark share within (45 - 5k)% to (55 + 5k)%.
    const long total = static_cast<long>(size) * size;
    const long k = (std::labs(dark * 20 - total * 10) + total - 1) / total - 1;
    return penalty + k * kBalancePenalty;
}

} // namespace

int leastPenaltyMask(const qrcodegen::QrCode& code)
{
    const int size = code.getSize();
    const int drawnMask = code.getMask();
    Square drawn;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (code.getModule(x, y))
                drawn.set(x, y);
    const Square function = functionModules(code.getVersion(), size);
    Line inside{};
    for (int i = 0; i < size; ++i)
        setBit(inside, i);
    const auto& masks = maskLines();
    const MaskLines& drawnLines = masks[static_cast<std::size_t>(drawnMask)];
    const int drawnFormat = formatBits(code.getErrorCorrectionLevel(), drawnMask);

    int choice = 0;
    long least = LONG_MAX;
    Square candidate;
    for (int mask = 0; mask < kMaskCount; ++mask) {
        // Swapping masks flips the data modules where the two patterns differ, and the format bits.
        const MaskLines& lines = masks[static_cast<std::size_t>(mask)];
        for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
            const std::size_t phase = i % kMaskPeriod;
            for (std::size_t w = 0; w < kWordsPerLine; ++w) {
                candidate.rows[i][w] = drawn.rows[i][w]
                    ^ (inside[w] & ~function.rows[i][w] & (drawnLines.rows[phase][w] ^ lines.rows[phase][w]));
                candidate.columns[i][w] = drawn.columns[i][w]
                    ^ (inside[w] & ~function.columns[i][w] & (drawnLines.columns[phase][w] ^ lines.columns[phase][w]));
            }
        }
        const int formatChange = drawnFormat ^ formatBits(code.getErrorCorrectionLevel(), mask);
        for (int bit = 0; bit < 15; ++bit)
            if (formatChange >> bit & 1)
                flipFormatBit(candidate, bit, size);
        const long penalty = penaltyScore(candidate, size);
        if (penalty < least) {
            least = penalty;
            choice = mask;
        }
    }
    return choice;
}

} // namespace JXV::qrmask
