/*
 * Fills a number wheel by drawing chains of numbers: a chain starts at the centre, and its
 * operands and its end become the numbers of one segment. execute checks the configuration,
 * settles the segment count, creates the cells, then draws the values and after them the hidden
 * cells. The order matters, because cells are sized and indexed from the exercise's own
 * configuration. generateAdjustedExercise runs the same two drawing steps on a copy of an old
 * wheel.
 */
#include <Drillforge/NumberWheel/NumberWheelDrillforge.h>

#include <Drillforge/GenericDrillforge.h>
#include <Drillforge/MathUtils.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>

namespace JXV::generator {

using exercise::AllowedValueInNumberSpace;
using exercise::ArithmeticOperation;

namespace {

using Scheme = exercise::NumberWheelExerciseConfig::VisibilityScheme;

// 0 without a draw for a single choice.
int randomIndexBelow(int count)
{
    if (count == 1)
        return 0;
    return MathUtils::randomValue(std::min(0, count - 1), std::max(0, count - 1));
}

bool equalReversed(const std::vector<int>& a, const std::vector<int>& b)
{
    // The sizes are compared first because this form of std::equal reads as many elements from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.rbegin());
}

// The shape generation can fill: rings and segments within their limits.
bool fillableShape(const exercise::NumberWheelExerciseConfig& config)
{
    return config.numRings() >= NumberWheelDrillforge::kMinRings &&
           config.numRings() <= NumberWheelDrillforge::maximumRingCount(config) && config.numSegments() >= 1 &&
           config.numSegments() <= NumberWheelDrillforge::kMaxSegments;
}

} // namespace

// The number space selects the one setting that applies, and a setting beyond the band's limit
// falls back to 1. So 150 with AllDiv10Only gives 10, while 500 with AllDiv100Only gives 1, since
// the band from 100 to 999 accepts nothing above setting 1.
int NumberWheelDrillforge::step(const Config& config)
{
    const int space = config.numberSpace();
    AllowedValueInNumberSpace allowed;
    int limit; // the largest setting that gives a step in this band
    if (space >= 10000) {
        allowed = config.allowedValuesInNS10000();
        limit = 3;
    } else if (space >= 1000) {
        allowed = config.allowedValuesInNS1000();
        limit = 2;
    } else if (space >= 100) {
        allowed = config.allowedValuesInNS100();
        limit = 1;
    } else {
        return 1;
    }
    const int setting = static_cast<int>(allowed);
    return setting >= 1 && setting <= limit ? exercise::allowedValueDivisor(allowed) : 1;
}

int NumberWheelDrillforge::maximumRingCount(const Config& config)
{
    // 200 in tens holds 20 steps and gets 3 rings, 210 holds 21 and gets 4. The unsigned division
    // turns a negative space into a huge one, so -5 also gets 4.
    return static_cast<unsigned>(config.numberSpace()) / static_cast<unsigned>(step(config)) <= 20 ? 3 : 4;
}

int NumberWheelDrillforge::largestRandomSegmentCount(const Config& config)
{
    const int space = config.numberSpace();
    if (space < 20)
        return 5;
    if (space < 100)
        return 7;
    // Below 300 there are at most 29 multiples of ten to draw from; from 300 on the setting no
    // longer matters. The bands from 1000 and 10000 repeat this with hundreds and thousands.
    if (space < 300)
        return config.allowedValuesInNS100() == AllowedValueInNumberSpace::AllDiv10Only ? 5 : 15;
    if (space < 1000)
        return 15;
    if (space < 3000)
        return config.allowedValuesInNS1000() == AllowedValueInNumberSpace::AllDiv100Only ? 5 : 15;
    if (space < 10000)
        return 15;
    if (space < 30000)
        return config.allowedValuesInNS10000() == AllowedValueInNumberSpace::AllDiv1000Only ? 5 : 15;
    return 15;
}

NumberWheelDrillforge::RingValues NumberWheelDrillforge::ringValuesFromChain(
    const exercise::DataStructures::ValueResultSet& chain)
{
    // A chain of n values has n - 1 operands, so the result has n numbers. 12 - 3 - 4 = 5 gives
    // {3, 4, 5}, which add up to the centre 12; 5 + 3 + 4 = 12 gives {3, 4, 12}, where 12 - 4 - 3
    // leads back to the centre 5.
    RingValues rings;
    rings.reserve(chain.operands.size() + 1);
    for (const auto& operand : chain.operands)
        rings.push_back(operand.absoluteValue < 0 ? -operand.absoluteValue : operand.absoluteValue);
    if (!chain.values.empty())
        rings.push_back(chain.values.back());
    return rings;
}

int NumberWheelDrillforge::repetitionPenalty(const RingValues& candidate, int index, int count,
                                             const std::vector<RingValues>& accepted)
{
    if (index <= 0 || accepted.empty())
        return 0;
    const RingValues& previous = accepted.back();
    const RingValues& first = accepted.front();
    // The last segment also borders the first one, as the segments lie in a circle.
    const bool closes = index == count - 1;
    int penalty = 0;
    // The weights add up. Repeating the neighbour also finds it among the accepted lists, so it
    // costs 8 + 2 = 10; a palindrome such as {4, 4} after itself costs 8 + 4 + 2 + 1 = 15.
    if (candidate == previous)
        penalty += 8;
    if (closes && candidate == first)
        penalty += 8;
    if (equalReversed(candidate, previous))
        penalty += 4;
    if (closes && equalReversed(candidate, first))
        penalty += 4;
    if (std::find(accepted.begin(), accepted.end(), candidate) != accepted.end())
        penalty += 2;
    if (std::any_of(accepted.begin(), accepted.end(), [&](const RingValues& list) { return equalReversed(candidate, list); }))
        penalty += 1;
    return penalty;
}

bool NumberWheelDrillforge::validateConfiguration(const Config& config) const
{
    if (config.numRings() < kMinRings || config.numRings() > maximumRingCount(config))
        return false;
    if (!config.randomNumSegments() && (config.numSegments() < 1 || config.numSegments() > kMaxSegments))
        return false;
    // Below two more than the rings, the chain of a segment finds no numbers in the space.
    if (static_cast<std::int64_t>(config.numberSpace()) < static_cast<std::int64_t>(config.numRings()) + 2)
        return false;
    // A scheme outside the table hides nothing, which leaves more than one segment to read from.
    const auto scheme = static_cast<std::int32_t>(config.visibilityScheme());
    const bool hides = scheme >= static_cast<std::int32_t>(Config::VisibilityScheme::CompleteRing) &&
                       scheme <= static_cast<std::int32_t>(Config::VisibilityScheme::RandomChoice);
    // A single fixed segment is complete with nothing hidden, which is what isVisibilityResolvable
    // asks for; a drawn count starts at 4 and never gets there.
    return hides || (!config.randomNumSegments() && config.numSegments() == 1);
}

bool NumberWheelDrillforge::ensureValidNumRings(Config& config) const
{
    const int maximum = maximumRingCount(config);
    // As unsigned, -1 is larger than the maximum and is replaced by it. 0 and 1 pass unchanged and
    // are left for validateConfiguration to refuse.
    if (static_cast<unsigned>(config.numRings()) <= static_cast<unsigned>(maximum))
        return false;
    config.setNumRings(maximum);
    return true;
}

bool NumberWheelDrillforge::ensureValidConfiguration(Config& config) const
{
    return ensureValidNumRings(config);
}

std::size_t NumberWheelDrillforge::getSegmentNumberStartIdx(int segment, const Exercise& exercise) const
{
    // The centre takes index 0, hence the + 1: with 3 rings, segment 2 starts at 2 * 3 + 1 = 7.
    // The product is formed in 64 bits, so large counts don't overflow an int.
    return static_cast<std::size_t>(static_cast<std::int64_t>(segment) * exercise.actualConfig()->numRings() + 1);
}

std::size_t NumberWheelDrillforge::getNumberIdx(int segment, int ring, const Exercise& exercise) const
{
    return getSegmentNumberStartIdx(segment, exercise) + static_cast<std::size_t>(ring);
}

bool NumberWheelDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    // A refused configuration makes no wheel, though the ring repair below would lower its rings.
    if (!config || !validateConfiguration(*config))
        return false;
    // The drawn count is stored in the exercise's own configuration, so it must be there before
    // the cells are created and indexed.
    if (config->randomNumSegments())
        config->setNumSegments(MathUtils::randomValue(4, largestRandomSegmentCount(*config)));
    ensureValidNumRings(*config);
    if (!fillableShape(*config))
        return false;
    exercise->initializeZeros();
    return computeValues(*exercise) && computeVisibility(*exercise);
}

bool NumberWheelDrillforge::computeValues(Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!fillableShape(*config))
        return false;
    const int rings = config->numRings();
    const int segments = config->numSegments();
    const int multiple = step(*config);

    // One generator object serves all segments, so the centre fixed after the first chain holds
    // for the rest of the wheel.
    GenericDrillforge chains;
    chains.m_numValues = rings;
    chains.m_minValue = 1;
    chains.m_maxValue = config->numberSpace();
    chains.m_closedChain = false;
    chains.m_operandMultipleOf = multiple;
    chains.m_valueMultipleOf = multiple;
    // The chain runs from the centre outwards, so it uses the inverse operation: ring numbers that
    // add up to the centre come from subtracting them from it. Any operation other than Addition
    // gets an adding chain.
    chains.m_operation = config->arithmeticOperation() == ArithmeticOperation::Addition ? ArithmeticOperation::Subtraction
                                                                                        : ArithmeticOperation::Addition;

    // Lists are gathered here and written to the exercise after the last segment succeeds, so a
    // failure leaves the cells as they were.
    std::vector<RingValues> accepted;
    accepted.reserve(static_cast<std::size_t>(segments));
    for (int segment = 0; segment < segments; ++segment) {
        std::optional<RingValues> choice;
        int choiceScore = 0;
        for (int draw = 0; draw < kDrawsPerSegment; ++draw) {
            if (!chains.Execute())
                continue;
            // Every later chain starts at this first chain's first value: the centre.
            chains.m_firstValueFixed = true;
            chains.m_firstValue = chains.m_result.values.front();
            RingValues candidate = ringValuesFromChain(chains.m_result);
            // Scores are penalties made negative, so 0 is the best one. The first segment has no
            // penalty and takes its first successful chain.
            const int score = -repetitionPenalty(candidate, segment, segments, accepted);
            // A later draw must be strictly better: of the scores -10, -2, -2 the second one's
            // list stays.
            if (!choice || score > choiceScore) {
                choice = std::move(candidate);
                choiceScore = score;
            }
            if (choiceScore == 0)
                break;
        }
        if (!choice || choice->size() != static_cast<std::size_t>(rings))
            return false;
        accepted.push_back(std::move(*choice));
    }

    exercise.setNumberValue(0, chains.m_firstValue);
    for (int segment = 0; segment < segments; ++segment)
        for (int ring = 0; ring < rings; ++ring)
            exercise.setNumberValue(getNumberIdx(segment, ring, exercise),
                                    accepted[static_cast<std::size_t>(segment)][static_cast<std::size_t>(ring)]);
    return true;
}

void NumberWheelDrillforge::resetVisibility(Exercise& exercise) const
{
    for (std::size_t index = 0; index < exercise.getElementCount(); ++index)
        exercise.markNumberAsSolution(index, false);
}

void NumberWheelDrillforge::markCompleteRingAsResult(int ring, Exercise& exercise) const
{
    const int segments = exercise.actualConfig()->numSegments();
    // The segment left complete. With a single segment it is that one, and nothing is hidden.
    const int keep = randomIndexBelow(segments);
    for (int segment = 0; segment < segments; ++segment)
        if (segment != keep)
            exercise.markNumberAsSolution(getNumberIdx(segment, ring, exercise), true);
}

void NumberWheelDrillforge::markRandomRingInAllSegmentsAsResult(Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    const int segments = config->numSegments();
    const int keep = randomIndexBelow(segments);
    for (int segment = 0; segment < segments; ++segment)
        if (segment != keep)
            exercise.markNumberAsSolution(getNumberIdx(segment, randomIndexBelow(config->numRings()), exercise), true);
}

bool NumberWheelDrillforge::computeVisibility(Exercise& exercise) const
{
    // Old marks must go first: one left over beside a new one would make two hidden numbers in a
    // segment.
    resetVisibility(exercise);
    const auto config = exercise.actualConfig();
    int scheme = static_cast<int>(config->visibilityScheme());
    // The draw stays in the local variable, so the configuration keeps RandomChoice for the next
    // time.
    if (scheme == static_cast<int>(Scheme::RandomChoice))
        scheme = MathUtils::randomValue(1, 2);
    if (scheme == static_cast<int>(Scheme::RandomRingInAllSegments))
        markRandomRingInAllSegmentsAsResult(exercise);
    else if (scheme == static_cast<int>(Scheme::CompleteRing))
        markCompleteRingAsResult(randomIndexBelow(config->numRings()), exercise);
    return isVisibilityResolvable(exercise);
}

bool NumberWheelDrillforge::isVisibilityResolvable(const Exercise& exercise) const
{
    if (exercise.isNumberSolution(0))
        return false;
    const auto config = exercise.actualConfig();
    int complete = 0;
    for (int segment = 0; segment < config->numSegments(); ++segment) {
        int hidden = 0;
        for (int ring = 0; ring < config->numRings(); ++ring)
            if (exercise.isNumberSolution(getNumberIdx(segment, ring, exercise)))
                ++hidden;
        if (hidden > 1)
            return false;
        if (hidden == 0)
            ++complete;
    }
    // Six segments with five single gaps give 1 and pass; six without any gap give 6 and fail.
    return complete == 1;
}

bool NumberWheelDrillforge::validateValues(const Exercise& exercise) const
{
    const auto config = exercise.actualConfig();
    const int rings = config->numRings();
    const bool addition = config->arithmeticOperation() == ArithmeticOperation::Addition;
    const std::int64_t centre = exercise.numberValue(0);
    for (int segment = 0; segment < config->numSegments(); ++segment) {
        // Goes back from the last ring to the centre: {3, 4, 5} adds up to 12, and {3, 4, 12}
        // without addition gives 12 - 4 - 3 = 5. The total is 64 bits wide, and the cast before
        // the minus lets even the smallest int be negated.
        std::int64_t total = exercise.numberValue(getNumberIdx(segment, rings - 1, exercise));
        for (int ring = rings - 2; ring >= 0; --ring) {
            const int value = exercise.numberValue(getNumberIdx(segment, ring, exercise));
            total += addition ? value : -static_cast<std::int64_t>(value);
        }
        if (total != centre)
            return false;
    }
    return true;
}

bool NumberWheelDrillforge::validateVisibility(const Exercise& exercise) const
{
    return isVisibilityResolvable(exercise);
}

std::shared_ptr<NumberWheelDrillforge::Exercise> NumberWheelDrillforge::generateAdjustedExercise(const Config& newConfig,
                                                                                                 const Exercise& old) const
{
    try {
        const auto wanted = cloneConfig(newConfig);
        if (!validateConfiguration(newConfig))
            return std::make_shared<exercise::NumberWheelExercise>(wanted);
        ensureValidNumRings(*wanted);
        const auto own = old.actualConfig();
        if (!own)
            return regenerate(*wanted, old);
        // A drawn wheel stores its drawn count, so a configuration that holds 6 does not match an
        // old wheel that drew 4, even if both ask for a drawn count.
        const bool shapeSame = wanted->numRings() == own->numRings() &&
                               wanted->randomNumSegments() == own->randomNumSegments() &&
                               wanted->numSegments() == own->numSegments();
        const bool valuesChanged = !shapeSame || wanted->numberSpace() != own->numberSpace() ||
                                   wanted->arithmeticOperation() != own->arithmeticOperation() ||
                                   wanted->allowedValuesInNS100() != own->allowedValuesInNS100() ||
                                   wanted->allowedValuesInNS1000() != own->allowedValuesInNS1000() ||
                                   wanted->allowedValuesInNS10000() != own->allowedValuesInNS10000();
        const bool visibilityChanged = !shapeSame || wanted->visibilityScheme() != own->visibilityScheme();
        // A shape change sets both flags and ends here, so the copy below already has the shape
        // that is wanted.
        if (valuesChanged && visibilityChanged)
            return regenerate(*wanted, old);
        std::shared_ptr<Exercise> adjusted = old.clone();
        bool redrawn = true;
        // The redraw reads the copy's own configuration, so wanted is assigned before it. With
        // neither flag set the copy stays as it is and still has to pass validate.
        if (valuesChanged || visibilityChanged) {
            *adjusted->actualConfig() = *wanted;
            redrawn = valuesChanged ? computeValues(*adjusted) : computeVisibility(*adjusted);
        }
        // A copy that breaks the wheel's rules (a stored wheel's empty cells come out shown) is made anew.
        return redrawn && validate(*adjusted) ? adjusted : regenerate(*wanted, old);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace JXV::generator
