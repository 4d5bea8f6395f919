// The first and last symbols of a 1 MB text below U+0300 (left, right, symbolAt of 10 symbols)
// and symbol-by-symbol reading with a caller-held iterator, each symbol's text read, beside ICU doing
// the same work with a break iterator of its own. Prints the Unicode string's cost as a ratio of ICU's.

#include "BenchSupport.h"

#include <Lexica/UniString.h>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace bench {

using JXV::UniString;

constexpr std::size_t kTextBytes = std::size_t(1) << 20;
constexpr std::size_t kSymbols = 10;

const UniString& text()
{
    static const UniString instance = [] {
        std::string plain;
        plain.reserve(kTextBytes);
        while (plain.size() < kTextBytes)
            plain += "Der Igel und der Hase laufen um die Wette. ";
        plain.resize(kTextBytes);
        return UniString::fromUtf8(plain);
    }();
    return instance;
}

const icu::UnicodeString& icuText()
{
    static const icu::UnicodeString instance(reinterpret_cast<const UChar*>(text().data()),
                                             static_cast<int32_t>(text().codeUnitCount()));
    return instance;
}

std::unique_ptr<icu::BreakIterator> icuIterator()
{
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
}

void UniStringLeft(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text().left(kSymbols));
}
BENCHMARK(UniStringLeft)->Apply(measure)->Unit(benchmark::kMicrosecond);

void IcuLeft(benchmark::State& state)
{
    const auto iterator = icuIterator();
    for (auto _ : state) {
        iterator->setText(icuText());
        int32_t end = iterator->first();
        for (std::size_t i = 0; i < kSymbols; ++i)
            end = iterator->next();
        benchmark::DoNotOptimize(icu::UnicodeString(icuText(), 0, end));
    }
}
BENCHMARK(IcuLeft)->Apply(measure)->Unit(benchmark::kMicrosecond);

void UniStringRight(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text().right(kSymbols));
}
BENCHMARK(UniStringRight)->Apply(measure)->Unit(benchmark::kMicrosecond);

void IcuRight(benchmark::State& state)
{
    const auto iterator = icuIterator();
    for (auto _ : state) {
        iterator->setText(icuText());
        int32_t start = iterator->last();
        for (std::size_t i = 0; i < kSymbols; ++i)
            start = iterator->previous();
        benchmark::DoNotOptimize(icu::UnicodeString(icuText(), start));
    }
}
BENCHMARK(IcuRight)->Apply(measure)->Unit(benchmark::kMicrosecond);

void UniStringSymbolAt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text().symbolAt(kSymbols));
}
BENCHMARK(UniStringSymbolAt)->Apply(measure)->Unit(benchmark::kMicrosecond);

void IcuSymbolAt(benchmark::State& state)
{
    const auto iterator = icuIterator();
    for (auto _ : state) {
        iterator->setText(icuText());
        int32_t start = iterator->first();
        for (std::size_t i = 0; i < kSymbols; ++i)
            start = iterator->next();
        const int32_t end = iterator->next();
        benchmark::DoNotOptimize(icu::UnicodeString(icuText(), start, end - start));
    }
}
BENCHMARK(IcuSymbolAt)->Apply(measure)->Unit(benchmark::kMicrosecond);

// What reading every symbol saw: the number of symbols and the sum of their code units, so both
// sides are seen to visit the same symbols and read their text.
struct Walked
{
    std::size_t symbols = 0;
    std::uint64_t unitSum = 0;

    void add(const char16_t* units, std::size_t length)
    {
        ++symbols;
        for (std::size_t i = 0; i < length; ++i)
            unitSum += units[i];
    }
    bool operator==(const Walked&) const = default;
};

// Every symbol of the text, each handed out as a symbol of its own.
Walked uniStringWalk()
{
    const UniString& string = text();
    Walked walked;
    std::shared_ptr<icu::BreakIterator> cursor;
    while (const auto symbol = string.symbolAt(0, cursor)) {
        const std::u16string_view units = symbol->codeUnits();
        walked.add(units.data(), units.size());
    }
    return walked;
}

// Every symbol of the same text, each copied into a string of its own.
Walked icuWalk(icu::BreakIterator& iterator)
{
    const icu::UnicodeString& string = icuText();
    Walked walked;
    iterator.setText(string);
    for (int32_t start = iterator.first(), end = iterator.next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator.next()) {
        const icu::UnicodeString symbol(string, start, end - start);
        walked.add(symbol.getBuffer(), static_cast<std::size_t>(symbol.length()));
    }
    return walked;
}

void UniStringIteration(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(uniStringWalk());
}
BENCHMARK(UniStringIteration)->Apply(measure);

void IcuIteration(benchmark::State& state)
{
    const auto iterator = icuIterator();
    for (auto _ : state)
        benchmark::DoNotOptimize(icuWalk(*iterator));
}
BENCHMARK(IcuIteration)->Apply(measure);

// Both walks must see the same symbols, or their ratio would compare different work.
bool walksAgree()
{
    const Walked ours = uniStringWalk();
    const Walked icu = icuWalk(*icuIterator());
    std::printf("Symbols read: %zu (ICU %zu), code unit sum %llu (ICU %llu)\n", ours.symbols, icu.symbols,
                static_cast<unsigned long long>(ours.unitSum), static_cast<unsigned long long>(icu.unitSum));
    return ours == icu;
}

} // namespace bench

int main(int argc, char** argv)
{
    if (!bench::walksAgree()) {
        std::fprintf(stderr, "The Unicode string and ICU read different symbols.\n");
        return 1;
    }
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("Text: %zu code units below U+0300\n", bench::text().codeUnitCount()); },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Unicode string over ICU, median CPU time (target: within 2x):",
                                       {{"UniStringLeft", "IcuLeft"},
                                        {"UniStringRight", "IcuRight"},
                                        {"UniStringSymbolAt", "IcuSymbolAt"}});
            reporter.printMedianRatios("Reading every symbol, median CPU time (target: at most 1.0x):",
                                       {{"UniStringIteration", "IcuIteration"}});
        });
}
