#include <Drillforge/MathUtils.h>

#include <array>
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
using State = Engine::result_type;

// The engine gives the values 1 ... 2^31 - 2, so 2^31 - 2 distinct values.
constexpr std::uint64_t kEngineValues = 2147483646u;
// Whole bits per engine output, the most any output contributes.
constexpr unsigned kBitsPerOutput = 30;

constexpr std::uint64_t kModulus = 2147483647u;
static_assert(Engine::multiplier == 48271 && Engine::increment == 0 && Engine::modulus == kModulus);

// The engine's whole state is its one value x, so a draw steps a copy of it in a register and stores
// it back once, rather than going through the engine object for every output.
static_assert(std::is_trivially_copyable_v<Engine> && sizeof(Engine) == sizeof(State));

// Steps the state x to the next output whose value less one lies below limit (at most 2^31 - 2) and
// returns that value less one. One step is 48271 x mod 2^31 - 1: as 2^31 leaves 1 modulo 2^31 - 1,
// the product's bits from 31 up are added to its low 31 bits. A sum left at or above 2^31 (about 1
// in 90,000) lies above every limit, and is folded once more before the output is judged. x is never
// 0 or a multiple of the prime modulus, so no sum is the modulus itself. The same values as the
// library's division by the modulus, in less than half its latency.
[[gnu::always_inline]] constexpr std::uint64_t nextBelow(std::uint64_t& x, std::uint64_t limit)
{
    for (;;) {
        const std::uint64_t product = x * Engine::multiplier;
        x = (product & kModulus) + (product >> 31);
        if (x - 1 >= limit) [[unlikely]] {
            x = (x & kModulus) + (x >> 31);
            if (x - 1 >= limit)
                continue;
        }
        return x - 1;
    }
}

constexpr std::uint64_t steppedOnce(std::uint64_t x)
{
    nextBelow(x, kEngineValues);
    return x;
}

static_assert(steppedOnce(1) == 48271 && steppedOnce(kEngineValues) == kModulus - 48271 &&
              steppedOnce(1899818559) == 1 && steppedOnce(2147400000) == 2147400000ull * 48271 % kModulus);
// A state whose first sum passes 2^31.
static_assert(steppedOnce(2147439159) == 3399);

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

// The plans of every width from 31 to 64 bits, worked out once: the draw makes no division.
constexpr unsigned kWidestCandidate = 64;
constexpr auto kWidePlans = [] {
    std::array<BitPlan, kWidestCandidate + 1> plans{};
    for (unsigned w = kBitsPerOutput + 1; w <= kWidestCandidate; ++w)
        plans[w] = planFor(w);
    return plans;
}();

static_assert(kWidePlans[32].outputs == 2 && kWidePlans[32].bits == 16 && kWidePlans[32].narrow == 2);
static_assert(kWidePlans[64].outputs == 3 && kWidePlans[64].bits == 21 && kWidePlans[64].narrow == 2);

// The limit and mask of a candidate of w <= 30 bits, from one output.
struct SmallPlan
{
    std::uint64_t limit;
    std::uint64_t mask;
};

constexpr auto kSmallPlans = [] {
    std::array<SmallPlan, kBitsPerOutput + 1> plans{};
    for (unsigned w = 0; w <= kBitsPerOutput; ++w)
        plans[w] = {acceptedBelow(w), (std::uint64_t(1) << w) - 1};
    return plans;
}();

// A candidate of w <= 30 bits comes from one output: the general plan below reduces to this, without
// its divisions.
template <class UInt>
[[gnu::always_inline]] inline UInt drawSmallOffset(UInt span, unsigned w, Engine& engine)
{
    const SmallPlan& plan = kSmallPlans[w];
    std::uint64_t x = std::bit_cast<State>(engine);
    for (;;) {
        const auto candidate = static_cast<UInt>(nextBelow(x, plan.limit) & plan.mask);
        if (candidate < span) {
            engine = std::bit_cast<Engine>(static_cast<State>(x));
            return candidate;
        }
    }
}

// A candidate of more than 30 bits, from several outputs.
template <class UInt>
[[gnu::always_inline]] inline UInt drawWideOffset(UInt span, unsigned w, Engine& engine)
{
    const BitPlan& plan = kWidePlans[w];
    std::uint64_t x = std::bit_cast<State>(engine);
    for (;;) {
        UInt candidate = 0;
        for (unsigned i = 0; i < plan.outputs; ++i) {
            const bool narrow = i < plan.narrow;
            const unsigned bits = narrow ? plan.bits : plan.bits + 1;
            const std::uint64_t u = nextBelow(x, narrow ? plan.narrowLimit : plan.wideLimit);
            candidate = static_cast<UInt>((candidate << bits) + (u & ((std::uint64_t(1) << bits) - 1)));
        }
        if (span == 0 || candidate < span) {
            engine = std::bit_cast<Engine>(static_cast<State>(x));
            return candidate;
        }
    }
}

// lo plus a candidate of more than 30 bits below span (0 standing for the whole range of UInt). Kept
// out of line, so that the common small draw stays a short leaf function.
template <class UInt>
[[gnu::noinline]] UInt drawWideBetween(UInt lo, UInt span, Engine& engine)
{
    constexpr unsigned width = std::numeric_limits<UInt>::digits;
    static_assert(width <= kWidestCandidate);
    const unsigned w = span == 0 ? width : static_cast<unsigned>(std::bit_width(static_cast<UInt>(span - 1)));
    return static_cast<UInt>(lo + drawWideOffset(span, w, engine));
}

// A uniform value of [min(a, b), max(a, b)], a != b. The common draw of one output makes no call, so
// that it needs no registers saved; the wide one is a tail call.
template <class Int>
[[gnu::always_inline]] inline Int drawBetween(Int a, Int b, Engine& engine)
{
    using UInt = std::make_unsigned_t<Int>;
    const Int lo = std::min(a, b);
    const Int hi = std::max(a, b);
    // 0 for the whole range of UInt.
    const UInt span = static_cast<UInt>(static_cast<UInt>(hi) - static_cast<UInt>(lo) + 1);
    if (span != 0 && span - 1 < (UInt(1) << kBitsPerOutput)) [[likely]] {
        const auto w = static_cast<unsigned>(std::bit_width(static_cast<UInt>(span - 1)));
        return static_cast<Int>(static_cast<UInt>(lo) + drawSmallOffset(span, w, engine));
    }
    return static_cast<Int>(drawWideBetween(static_cast<UInt>(lo), span, engine));
}

// The shared engine's draw where no provider exists yet: kept out of line, so that the draw itself
// calls nothing.
template <class Int>
[[gnu::noinline]] Int drawCreatingEngine(Int a, Int b)
{
    return drawBetween(a, b, DefaultRandomEngineProvider::instance().engine());
}

// A draw from the shared engine, a != b; once the provider exists, without a call (through the
// library's symbol table).
template <class Int>
[[gnu::always_inline]] inline Int drawShared(Int a, Int b)
{
    std::atomic_ref<DefaultRandomEngineProvider*> shared(DefaultRandomEngineProvider::s_instance);
    if (DefaultRandomEngineProvider* provider = shared.load(std::memory_order_acquire)) [[likely]]
        return drawBetween(a, b, provider->engine());
    return drawCreatingEngine(a, b);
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
    return drawShared(a, b);
}

std::uint64_t randomValue(std::uint64_t a, std::uint64_t b)
{
    if (a == b)
        return a;
    return drawShared(a, b);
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
