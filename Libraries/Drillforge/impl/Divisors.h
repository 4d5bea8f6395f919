#pragma once

// The divisors a chain divides by: every divisor of a value from its prime factors, and the part of
// them that leads into a range of quotients.

#include <Drillforge/ValueRange.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace JXV::generator::divisors {

// The primes up to the square root of the largest int, found once.
inline const std::vector<std::uint32_t>& smallPrimes()
{
    static const std::vector<std::uint32_t> primes = [] {
        constexpr std::uint32_t kLimit = 46341;
        std::vector<bool> composite(kLimit + 1, false);
        std::vector<std::uint32_t> found;
        for (std::uint32_t i = 2; i <= kLimit; ++i) {
            if (composite[i])
                continue;
            found.push_back(i);
            for (std::uint32_t j = i * i; j <= kLimit; j += i)
                composite[j] = true;
        }
        return found;
    }();
    return primes;
}

// Every divisor of p > 0, ascending, built from its prime factors.
inline void divisorsOf(std::uint32_t p, std::vector<int>& divisors)
{
    divisors.assign(1, 1);
    std::uint32_t rest = p;
    const auto multiplyIn = [&divisors](std::uint32_t prime, int exponent) {
        const std::size_t known = divisors.size();
        std::int64_t power = 1;
        for (int e = 0; e < exponent; ++e) {
            power *= prime;
            for (std::size_t i = 0; i < known; ++i)
                divisors.push_back(static_cast<int>(divisors[i] * power));
        }
    };
    for (const std::uint32_t prime : smallPrimes()) {
        if (prime * prime > rest)
            break;
        int exponent = 0;
        while (rest % prime == 0) {
            rest /= prime;
            ++exponent;
        }
        if (exponent > 0)
            multiplyIn(prime, exponent);
    }
    if (rest > 1)
        multiplyIn(rest, 1);
    std::sort(divisors.begin(), divisors.end());
}

// The divisors i of p (all of them ascending, from divisorsOf) with range.min <= p / i <= range.max
// and a quotient that is a multiple of valueMultiple, ascending. p and range.min are positive.
class DivisorsLeadingInto
{
public:
    DivisorsLeadingInto(const std::vector<int>& divisors, std::int64_t p, const ValueRange& range,
                        std::int64_t valueMultiple)
        : m_divisors(divisors), m_valueMultiple(static_cast<std::uint32_t>(valueMultiple))
    {
        const std::int64_t lowest = std::max<std::int64_t>(1, p / range.max + (p % range.max != 0 ? 1 : 0));
        const std::int64_t highest = p / range.min;
        // The list runs from 1 to p; most ranges reach one end or both.
        const auto first = lowest <= 1 ? divisors.begin() : std::lower_bound(divisors.begin(), divisors.end(), lowest);
        const auto end = highest >= p ? divisors.end() : std::upper_bound(first, divisors.end(), highest);
        m_first = static_cast<std::size_t>(first - divisors.begin());
        m_end = std::max(m_first, static_cast<std::size_t>(end - divisors.begin()));
    }

    int count() const
    {
        if (m_valueMultiple == 1)
            return static_cast<int>(m_end - m_first);
        int found = 0;
        for (std::size_t i = m_first; i < m_end; ++i)
            found += fits(i) ? 1 : 0;
        return found;
    }

    // The divisor at place n of the list, n below count().
    int at(int n) const
    {
        if (m_valueMultiple == 1)
            return m_divisors[m_first + static_cast<std::size_t>(n)];
        for (std::size_t i = m_first; i < m_end; ++i)
            if (fits(i) && n-- == 0)
                return m_divisors[i];
        return 0;
    }

    // The first divisor whose quotient is even (wantEven) or odd; 0 for none.
    int firstWithQuotient(bool wantEven) const
    {
        for (std::size_t i = m_first; i < m_end; ++i)
            if (fits(i) && (quotient(i) % 2 == 0) == wantEven)
                return m_divisors[i];
        return 0;
    }

private:
    // The divisors pair up from both ends: p / divisors[i] is the divisor as far from the top.
    std::uint32_t quotient(std::size_t i) const
    {
        return static_cast<std::uint32_t>(m_divisors[m_divisors.size() - 1 - i]);
    }
    bool fits(std::size_t i) const { return m_valueMultiple == 1 || quotient(i) % m_valueMultiple == 0; }

    const std::vector<int>& m_divisors;
    std::uint32_t m_valueMultiple;
    std::size_t m_first = 0;
    std::size_t m_end = 0;
};

} // namespace JXV::generator::divisors
