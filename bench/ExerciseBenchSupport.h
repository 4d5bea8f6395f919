#pragma once
// What the exercise benchmarks share: generation timed call by call on the shared engine beside the
// raw engine outputs each call took, and the JSON of a thousand generated exercises.

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <Drillforge/MathUtils.h>

#include <functional>
#include <random>

namespace bench {

inline std::minstd_rand& sharedEngine()
{
    return JXV::generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

inline CallTimes timeCalls(int calls, const std::function<void()>& call)
{
    return timeCalls(calls, sharedEngine(), call);
}

} // namespace bench
