#include <Drillforge/MathUtils.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <type_traits>

namespace JXV::generator::MathUtils {

DefaultRandomEngineProvider* DefaultRandomEngineProvider::s_instance = nullptr;

namespace {

using Engine = DefaultRandomEngineProvider::Engine;

// The engine gives the values 1 ... 2^31 - 2, so 2^31 - 2 distinct values.
constexpr std::uint64_t kEngineValues = 2147483646u;
// Whole bits per engine output, the most any output contributes.
constexpr unsigned kBitsPerOutput = 30;

// Independent bits: how a candidate of w bits is built from engine outputs. The first `narrow`
// outputs give `bits` bits each, the rest bits + 1; an output at or above its limit is thrown away.
struct BitPlan
{
    unsigned outputs;
    unsigned narrow;
    unsigned bits;
    std::uint64_t narrowLimit;
    std::uint64_t wideLimit;
};

constexpr std::uint64_t acceptedBelow(unsigned bits)
{
    return (kEngineValues >> bits) << bits;
}

constexpr BitPlan planFor(unsigned w)
{
    unsigned outputs = (w + kBitsPerOutput - 1) / kBitsPerOutput;
    unsigned bits = w / outputs;
    std::uint64_t limit = acceptedBelow(bits);
    if (kEngineValues - limit > limit / outputs) {
        ++outputs;
        bits = w / outputs;
        limit = acceptedBelow(bits);
    }
    return {outputs, outputs - w % outputs, bits, limit, acceptedBelow(bits + 1)};
}

// One output's low bits, drawing again while the output is at or above limit.
template <class UInt>
UInt outputBits(Engine& engine, unsigned bits, std::uint64_t limit)
{
    std::uint64_t u;
    do
        u = static_cast<std::uint64_t>(engine()) - 1;
    while (u >= limit);
    return static_cast<UInt>(u & ((std::uint64_t(1) << bits) - 1));
}

// A candidate of w <= 30 bits comes from one output: the general plan below reduces to this, without
// its divisions.
template <class UInt>
UInt drawSmallOffset(UInt span, unsigned w, Engine& engine)
{
    const std::uint64_t limit = acceptedBelow(w);
    const std::uint64_t mask = (std::uint64_t(1) << w) - 1;
    for (;;) {
        const std::uint64_t u = static_cast<std::uint64_t>(engine()) - 1;
        if (u >= limit)
            continue;
        const auto candidate = static_cast<UInt>(u & mask);
        if (candidate < span)
            return candidate;
    }
}

// A candidate of more than 30 bits, from several outputs. Kept out of line, so that the common small
// draw above stays a short leaf function.
template <class UInt>
[[gnu::noinline]] UInt drawWideOffset(UInt span, unsigned w, Engine& engine)
{
    const BitPlan plan = planFor(w);
    for (;;) {
        UInt candidate = 0;
        for (unsigned i = 0; i < plan.outputs; ++i) {
            const bool narrow = i < plan.narrow;
            const unsigned bits = narrow ? plan.bits : plan.bits + 1;
            const UInt chunk = outputBits<UInt>(engine, bits, narrow ? plan.narrowLimit : plan.wideLimit);
            candidate = static_cast<UInt>((candidate << bits) + chunk);
        }
        if (span == 0 || candidate < span)
            return candidate;
    }
}

// A uniform offset below span, where a span of 0 stands for the whole range of UInt.
template <class UInt>
UInt drawOffset(UInt span, Engine& engine)
{
    constexpr unsigned width = std::numeric_limits<UInt>::digits;
    const unsigned w = span == 0 ? width : static_cast<unsigned>(std::bit_width(static_cast<UInt>(span - 1)));
    if (w <= kBitsPerOutput)
        return drawSmallOffset(span, w, engine);
    return drawWideOffset(span, w, engine);
}

template <class Int>
Int drawBetween(Int a, Int b, Engine& engine)
{
    using UInt = std::make_unsigned_t<Int>;
    const Int lo = std::min(a, b);
    const Int hi = std::max(a, b);
    const UInt span = static_cast<UInt>(static_cast<UInt>(hi) - static_cast<UInt>(lo) + 1);
    return static_cast<Int>(static_cast<UInt>(lo) + drawOffset<UInt>(span, engine));
}

// The shared engine; once the provider exists, without a call (through the library's symbol table)
// for every draw.
Engine& sharedEngine()
{
    std::atomic_ref<DefaultRandomEngineProvider*> shared(DefaultRandomEngineProvider::s_instance);
    if (DefaultRandomEngineProvider* provider = shared.load(std::memory_order_acquire))
        return provider->engine();
    return DefaultRandomEngineProvider::instance().engine();
}

std::mutex& creationMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

DefaultRandomEngineProvider::DefaultRandomEngineProvider()
    : m_randomDevice("/dev/urandom"), m_engine(static_cast<Engine::result_type>(m_randomDevice()))
{
}

DefaultRandomEngineProvider& DefaultRandomEngineProvider::instance()
{
    // s_instance stays a plain pointer for its users; here it is read and written atomically, so
    // that a first draw on two threads creates one provider.
    std::atomic_ref<DefaultRandomEngineProvider*> shared(s_instance);
    if (DefaultRandomEngineProvider* provider = shared.load(std::memory_order_acquire))
        return *provider;
    const std::lock_guard<std::mutex> lock(creationMutex());
    DefaultRandomEngineProvider* provider = shared.load(std::memory_order_acquire);
    if (!provider) {
        // A failing random source throws before anything is stored.
        provider = new DefaultRandomEngineProvider();
        shared.store(provider, std::memory_order_release);
    }
    return *provider;
}

std::int32_t randomValue(std::int32_t a, std::int32_t b)
{
    if (a == b)
        return a;
    return drawBetween(a, b, sharedEngine());
}

std::uint64_t randomValue(std::uint64_t a, std::uint64_t b)
{
    if (a == b)
        return a;
    return drawBetween(a, b, sharedEngine());
}

std::int32_t randomValue(std::int32_t a, std::int32_t b, std::minstd_rand& engine)
{
    return a == b ? a : drawBetween(a, b, engine);
}

std::uint64_t randomValue(std::uint64_t a, std::uint64_t b, std::minstd_rand& engine)
{
    return a == b ? a : drawBetween(a, b, engine);
}

namespace {

// Weight of candidate x around the middle m: peak at m, falling to 1 at the ends for peak >= 3.
// Computed in single precision, as stored sequences expect.
int weightOf(std::int64_t x, std::int64_t min, std::int64_t max, std::int64_t middle, int peak)
{
    const std::int64_t distance = x < middle ? middle - x : x - middle;
    if (distance == 0)
        return peak;
    const std::int64_t reach = x < middle ? middle - min : max - middle;
    const float slope = peak >= 3 ? static_cast<float>(peak - 1) : 1.0f;
    const float weight = static_cast<float>(peak) / (static_cast<float>(distance) / static_cast<float>(reach) * slope + 1.0f);
    return static_cast<int>(std::trunc(weight));
}

} // namespace

int randomWeightedValue(int min, int max, int preferred, int peak)
{
    if (min == max)
        return min;
    if (min > max)
        return 0;
    const double mid = (static_cast<double>(min) + static_cast<double>(max)) / 2.0;
    const auto middle = static_cast<std::int64_t>(std::trunc(mid));

    std::int64_t total = 0;
    for (std::int64_t x = min; x <= max; ++x)
        total += weightOf(x, min, max, middle, peak);
    const std::int64_t drawn = total == 0 ? 0 : randomValue(0, static_cast<std::int32_t>(total));

    std::int64_t picked = 0;
    std::int64_t running = 0;
    for (std::int64_t x = min; x <= max; ++x) {
        running += weightOf(x, min, max, middle, peak);
        if (running >= drawn) {
            picked = x;
            break;
        }
    }

    const double half = (static_cast<double>(max) - static_cast<double>(min)) / 2.0;
    const double t = std::clamp((static_cast<double>(picked) - mid) / half, -1.0, 1.0);
    if (t >= 0)
        return preferred + static_cast<int>(std::trunc(t * (static_cast<double>(max) - preferred)));
    return preferred - static_cast<int>(std::trunc(-t * (static_cast<double>(preferred) - min)));
}

} // namespace JXV::generator::MathUtils
