#pragma once

// Statistics of the digit strings a formula admits, counted position by position: the strings have
// one allowed digit set per place (most significant first), no leading zero unless they are one
// digit long, and a value within [minimum, maximum].

#include <Drillforge/FormulaBasedNumber.h>

#include <bitset>
#include <vector>

namespace JXV::generator::formulaCounting {

using DigitSet = std::bitset<10>;

// Strings of more digits than this lie above every int.
inline constexpr std::size_t kMaxDigits = 10;

FormulaStats stats(std::vector<DigitSet> digits, int minimum, int maximum);

} // namespace JXV::generator::formulaCounting
