// The first and last symbols of a 1 MB text below U+0300 (left, right, symbolAt of 10 symbols)
// and symbol-by-symbol reading with a caller-held iterator, beside ICU doing the same work with a
// break iterator of its own. Prints the Unicode string's cost as a ratio of ICU's.

#include "BenchSupport.h"

#include <Lexica/UniString.h>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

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

// Every symbol of the text, each handed out as a symbol of its own.
void UniStringIteration(benchmark::State& state)
{
    for (auto _ : state) {
        std::shared_ptr<icu::BreakIterator> cursor;
        std::size_t count = 0;
        while (const auto symbol = text().symbolAt(0, cursor)) {
            benchmark::DoNotOptimize(symbol);
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(UniStringIteration)->Apply(measure);

void IcuIteration(benchmark::State& state)
{
    const auto iterator = icuIterator();
    for (auto _ : state) {
        iterator->setText(icuText());
        for (int32_t start = iterator->first(), end = iterator->next(); end != icu::BreakIterator::DONE;
             start = end, end = iterator->next())
            benchmark::DoNotOptimize(icu::UnicodeString(icuText(), start, end - start));
    }
}
BENCHMARK(IcuIteration)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("Text: %zu code units below U+0300\n", bench::text().codeUnitCount()); },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Unicode string over ICU, median CPU time (target: within 2x):",
                                       {{"UniStringLeft", "IcuLeft"},
                                        {"UniStringRight", "IcuRight"},
                                        {"UniStringSymbolAt", "IcuSymbolAt"},
                                        {"UniStringIteration", "IcuIteration"}});
        });
}
