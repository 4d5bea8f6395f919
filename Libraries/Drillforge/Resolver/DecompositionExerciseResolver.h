// DecompositionExerciseResolver, the boundary of a level between two values of a decomposition.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/Resolver/SimplePlaceholderExerciseResolver.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace JXV::resolver {

// For decompositions across a decade: finds the boundary of the level (10, 100, 1000, ...) that lies
// between a start and an end value (47 and 55 give 50), and checks a decomposition step against a
// fixed level. Writes a warning for a forbidden operation or a wrong number of values.
class JXV_DRILLFORGE_EXPORT DecompositionExerciseResolver : public SimplePlaceholderExerciseResolver
{
public:
    explicit DecompositionExerciseResolver(exercise::ArithmeticOperation operation);
    ~DecompositionExerciseResolver() override;

    // (start, end, empty): the boundary as the third text at index 2. With the automatic level the
    // level is chosen from the two values (and kept); a fixed level of 0 fails.
    bool execute(std::vector<std::string> task) override;
    // (a, b, c) against the fixed level; false with the automatic level or a level of 0.
    bool validate(std::vector<std::string> task) override;

    // Fixes the level (the automatic choice ends).
    void setOverrunLevel(int level);
    // Level 10, chosen automatically again.
    void resetOverrunLevel();
    int overrunLevel() const { return m_level; }
    bool isOverrunLevelAutomatic() const { return m_automaticLevel; }

    // v rounded toward zero to a multiple of level; v itself for a level of 0.
    static int floorForLevel(int value, int level);
    // The next multiple of level above a non-negative v (v + level for a multiple); v itself for a
    // level of 0, and the nearest int when the result would leave int.
    static int ceilForLevel(int value, int level);

private:
    // The smallest level from 10 up (10, then powers of ten from 100) whose blocks of ten levels
    // hold both magnitudes; none beyond 10^9.
    static std::optional<std::int64_t> automaticLevel(std::int64_t low, std::int64_t high);
    std::optional<std::int64_t> boundary(std::int64_t a, std::int64_t b);

    int m_level = 10;
    bool m_automaticLevel = true;
};

} // namespace JXV::resolver
