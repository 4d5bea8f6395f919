/*
 * Keeps the settings of an arithmetic exercise in a generator setup that copies of a configuration
 * share until one of them writes. Reads go straight to the shared setup, while writes pass through
 * setupToChange, which first detaches a private copy if anyone else holds it. Limits are stored in
 * one slot per basic operation, and the first active operation picks the slot that getters read.
 * Setters for number range, zero values, overrun and node minimums write that slot, then call
 * synchronizeConfigs to carry the values to the others. Handing out a changeable reference ends
 * sharing for that configuration, so later copies are deep.
 */
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>

#include <Drillforge/DataStructures.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

namespace JXV::exercise {

namespace {

constexpr int kMinimumNumberSpace = 5;
constexpr int kLargestMargin = 8;
// Ascending order matters: numOverrunLimitationsSet takes the first countedLevels entries as the
// levels that apply.
constexpr std::array<DecadicOverrunLevel, 3> kLevels = {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                                        DecadicOverrunLevel::Thousand};

// The limit slot an operation uses: its own for the four basic operations, Addition's otherwise.
std::size_t slotOf(ArithmeticOperation operation)
{
    // The results index limitConfigForArOps, so a new case here needs a matching slot there.
    switch (operation) {
    case ArithmeticOperation::Subtraction:
        return 1;
    case ArithmeticOperation::Multiplication:
        return 2;
    case ArithmeticOperation::Division:
        return 3;
    default:
        return 0;
    }
}

bool contains(const std::vector<ArithmeticOperation>& operations, ArithmeticOperation operation)
{
    return std::find(operations.begin(), operations.end(), operation) != operations.end();
}

bool hasAddSub(const std::vector<ArithmeticOperation>& operations)
{
    return contains(operations, ArithmeticOperation::Addition) || contains(operations, ArithmeticOperation::Subtraction);
}

bool hasMulDiv(const std::vector<ArithmeticOperation>& operations)
{
    return contains(operations, ArithmeticOperation::Multiplication) ||
           contains(operations, ArithmeticOperation::Division);
}

bool hasFormula(const generator::GraphBasedGeneratorTypes::LimitConfig& limits)
{
    return std::any_of(limits.limitingFormulas.begin(), limits.limitingFormulas.end(),
                       [](const std::string& formula) { return !formula.empty(); });
}

// The levels numOverrunLimitationsSet counts; its thresholds lie above those of the levels a number
// space reaches.
int countedLevels(int numberSpace)
{
    // 11 gives 0, 12 and 110 give 1, 111 and 1100 give 2, and 1101 gives 3.
    if (numberSpace < 12)
        return 0;
    if (numberSpace <= 110)
        return 1;
    if (numberSpace <= 1100)
        return 2;
    return 3;
}

} // namespace

GraphBasedExerciseConfig::GraphBasedExerciseConfig()
{
    // The operation comes first because activeLimitsToChange picks its slot from the operation
    // list.
    setArithmeticOperations({ArithmeticOperation::Addition});
    activeLimitsToChange().minMaxRange.max = 20;
    synchronizeConfigs();
    activeLimitsToChange().setZeroValuesValid(false);
    synchronizeConfigs();
}

// The setup is shared with the other configuration unless that one has lent its own out, in which
// case setupForCopy clones it. m_setupLent is not taken over, because a lent reference points into
// the other's setup, not into this one's.
GraphBasedExerciseConfig::GraphBasedExerciseConfig(const GraphBasedExerciseConfig& other)
    : IExerciseConfig(),
      AbstractExerciseConfig(other),
      m_isActive(other.m_isActive),
      m_overrunRequired(other.m_overrunRequired),
      m_smallestAllowedNumberSpace(other.m_smallestAllowedNumberSpace),
      m_availableNumberSpaceRange(other.m_availableNumberSpaceRange),
      m_genSetup(other.setupForCopy())
{
}

GraphBasedExerciseConfig& GraphBasedExerciseConfig::operator=(const GraphBasedExerciseConfig& other)
{
    AbstractExerciseConfig::operator=(other);
    m_isActive = other.m_isActive;
    m_overrunRequired = other.m_overrunRequired;
    m_smallestAllowedNumberSpace = other.m_smallestAllowedNumberSpace;
    m_availableNumberSpaceRange = other.m_availableNumberSpaceRange;
    // A caller may still hold the reference from genSetup, so the setup object has to stay in
    // place and only its contents are replaced. Without a lent reference the pointer can simply be
    // swapped, which keeps the setup shared.
    if (m_setupLent)
        setupToChange() = *other.m_genSetup;
    else
        m_genSetup = other.setupForCopy();
    return *this;
}

GraphBasedExerciseConfig::~GraphBasedExerciseConfig() = default;

bool GraphBasedExerciseConfig::operator==(const GraphBasedExerciseConfig& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

void GraphBasedExerciseConfig::setSmallestAllowedNumberSpace(int numberSpace)
{
    // Values below the floor are raised to it, so 3 is stored as 5.
    m_smallestAllowedNumberSpace = std::max(numberSpace, kMinimumNumberSpace);
}

// Marks the setup as lent before handing out the reference, since writes through it can no longer
// be observed. Nothing here clears the mark, so from then on each copy gets its own setup and the
// reference stays the sole holder's object. Internal setters use setupToChange instead, to keep
// sharing possible.
GraphBasedExerciseConfig::GeneratorSetup& GraphBasedExerciseConfig::genSetup()
{
    m_setupLent = true;
    return setupToChange();
}

void GraphBasedExerciseConfig::setGenSetup(const GeneratorSetup& setup)
{
    // A sole holder is overwritten in place, which also keeps a lent reference valid. A shared
    // setup is replaced by a new object directly, as cloning the old contents just to overwrite
    // them would be wasted work.
    if (m_genSetup.use_count() == 1)
        setupToChange() = setup;
    else
        m_genSetup = std::make_shared<GeneratorSetup>(setup);
}

// The first entry of the list decides which limit slot counts as active. An empty list is read as
// Addition without being changed.
ArithmeticOperation GraphBasedExerciseConfig::activeArithmeticOperation() const
{
    const auto& operations = m_genSetup->activeArOps;
    return operations.empty() ? ArithmeticOperation::Addition : operations.front();
}

std::vector<ArithmeticOperation> GraphBasedExerciseConfig::arithmeticOperations() const
{
    if (m_genSetup->activeArOps.empty())
        return {ArithmeticOperation::Addition};
    return m_genSetup->activeArOps;
}

void GraphBasedExerciseConfig::setArithmeticOperations(const std::vector<ArithmeticOperation>& operations)
{
    // Addition or subtraction cannot be combined with multiplication or division. Such a list is
    // dropped and the present one stays: passing Addition and Multiplication while Subtraction is
    // set leaves Subtraction. Only if nothing was set yet does Addition take its place.
    if (hasAddSub(operations) && hasMulDiv(operations)) {
        if (m_genSetup->activeArOps.empty())
            setupToChange().activeArOps = {ArithmeticOperation::Addition};
        return;
    }
    // An empty list is stored as it is; the getters then report Addition. Limits are not touched,
    // so a new first entry just makes another slot the active one.
    setupToChange().activeArOps = operations;
}

void GraphBasedExerciseConfig::setArithmeticOperation(ArithmeticOperation operation)
{
    setArithmeticOperations({operation});
}

// Sorts by the enumerators' values. This can put another operation in front and so change which
// limit slot is active.
void GraphBasedExerciseConfig::sortArithmeticOperations()
{
    auto& operations = setupToChange().activeArOps;
    std::sort(operations.begin(), operations.end());
}

bool GraphBasedExerciseConfig::isAddSubExercise() const
{
    return hasAddSub(arithmeticOperations());
}

bool GraphBasedExerciseConfig::isMulDivExercise() const
{
    return hasMulDiv(arithmeticOperations());
}

// Judges the operation passed in, whether or not it is active.
bool GraphBasedExerciseConfig::usesTimesTableGenerator(ArithmeticOperation operation) const
{
    return (operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division) &&
           m_genSetup->mulDivNumSpaceType == MulDivNumberSpaceType::TimesTable;
}

void GraphBasedExerciseConfig::addSuppressedTimesTableColumn(int column)
{
    // Appended without a check, so adding the same column twice stores it twice.
    setupToChange().supressedTimesTableColumns.push_back(column);
}

// Goes through genSetup and therefore marks the setup as lent. Use activeConfigConst for reading,
// so that copies can go on sharing.
GraphBasedExerciseConfig::LimitConfig& GraphBasedExerciseConfig::activeConfig()
{
    return configForArOp(activeArithmeticOperation());
}

// The reference points into the setup held at the time of the call. A later write may detach to a
// new setup, after which the reference shows old values or, once the other holders let go,
// dangles; fetch it again after changes.
const GraphBasedExerciseConfig::LimitConfig& GraphBasedExerciseConfig::activeConfigConst() const
{
    return configForArOpConst(activeArithmeticOperation());
}

GraphBasedExerciseConfig::LimitConfig& GraphBasedExerciseConfig::configForArOp(ArithmeticOperation operation)
{
    return genSetup().limitConfigForArOps[slotOf(operation)];
}

const GraphBasedExerciseConfig::LimitConfig& GraphBasedExerciseConfig::configForArOpConst(
    ArithmeticOperation operation) const
{
    return m_genSetup->limitConfigForArOps[slotOf(operation)];
}

int GraphBasedExerciseConfig::numberSpace() const
{
    return activeConfigConst().minMaxRange.max;
}

// Writes the active slot and then synchronizes, so the number space stays the same when another
// operation becomes the active one.
void GraphBasedExerciseConfig::setNumberSpace(int numberSpace)
{
    activeLimitsToChange().minMaxRange.max = numberSpace;
    synchronizeConfigs();
}

int GraphBasedExerciseConfig::minimumNumberSpace() const
{
    return activeConfigConst().minMaxRange.min;
}

void GraphBasedExerciseConfig::setMinimumNumberSpace(int numberSpace)
{
    activeLimitsToChange().minMaxRange.min = numberSpace;
    synchronizeConfigs();
}

int GraphBasedExerciseConfig::minimumValueOfNode(int node) const
{
    return activeConfigConst().minimumValueOfNode(node);
}

void GraphBasedExerciseConfig::setMinimumValueOfNode(int node, int value)
{
    activeLimitsToChange().setMinimumValueOfNode(node, value);
    synchronizeConfigs();
}

void GraphBasedExerciseConfig::clearMinimumValuesForAllNodes()
{
    activeLimitsToChange().minimumValuesOfNodes.clear();
    synchronizeConfigs();
}

bool GraphBasedExerciseConfig::zeroValuesAllowed() const
{
    return activeConfigConst().areZeroValuesValid();
}

void GraphBasedExerciseConfig::setZeroValuesAllowed(bool allowed)
{
    activeLimitsToChange().setZeroValuesValid(allowed);
    synchronizeConfigs();
}

DecadicOverrunStatus GraphBasedExerciseConfig::overrunState(DecadicOverrunLevel level) const
{
    return activeConfigConst().overrunAtOverrunLevel(level);
}

void GraphBasedExerciseConfig::setOverrunState(DecadicOverrunLevel level, DecadicOverrunStatus status)
{
    activeLimitsToChange().setOverrunAtLevel(level, status);
    synchronizeConfigs();
}

// Looks at all three levels, including those the current number space does not reach.
bool GraphBasedExerciseConfig::isOverrunStateSetForAnyLevel(DecadicOverrunStatus status) const
{
    const LimitConfig& limits = activeConfigConst();
    return std::any_of(kLevels.begin(), kLevels.end(),
                       [&](DecadicOverrunLevel level) { return limits.overrunAtOverrunLevel(level) == status; });
}

bool GraphBasedExerciseConfig::isOverrunStateSetForAnyLevel() const
{
    return isOverrunStateSetForAnyLevel(DecadicOverrunStatus::OnlyWithOverrun) ||
           isOverrunStateSetForAnyLevel(DecadicOverrunStatus::OnlyWithoutOverrun);
}

// Counts levels restricted to either with or without overrun, but only those that countedLevels
// admits. With number space 100 and both Ten and Hundred restricted, one level applies and the
// result is 1. Multiplication and division exercises give 0.
int GraphBasedExerciseConfig::numOverrunLimitationsSet() const
{
    if (isMulDivExercise())
        return 0;
    const LimitConfig& limits = activeConfigConst();
    const int applicable = countedLevels(numberSpace());
    int count = 0;
    for (int i = 0; i < applicable; ++i)
        if (limits.overrunAtOverrunLevel(kLevels[static_cast<std::size_t>(i)]) != DecadicOverrunStatus::Random)
            ++count;
    return count;
}

int GraphBasedExerciseConfig::minMarginToOverrun(DecadicOverrunLevel level) const
{
    return activeConfigConst().minMarginToOverrunForLevel(level);
}

void GraphBasedExerciseConfig::setMinMarginToOverrun(DecadicOverrunLevel level, int margin)
{
    // Margins are kept within 0 to 8: 12 is stored as 8 and -3 as 0.
    activeLimitsToChange().minMarginToOverrun[level] = std::clamp(margin, 0, kLargestMargin);
}

void GraphBasedExerciseConfig::clearAllMinMarginsToOverrun()
{
    activeLimitsToChange().minMarginToOverrun.clear();
}

std::string GraphBasedExerciseConfig::limitingFormula(int node) const
{
    // Nodes outside 0 to 2 would index past the three formulas of a term, so they yield an empty
    // string here and are ignored by the setters.
    if (!isTermNode(node))
        return {};
    return activeConfigConst().limitingFormulas[static_cast<std::size_t>(node)];
}

void GraphBasedExerciseConfig::setLimitingFormula(int node, const std::string& formula)
{
    if (!isTermNode(node))
        return;
    activeLimitsToChange().limitingFormulas[static_cast<std::size_t>(node)] = formula;
    synchronizeConfigs();
}

// An empty result can mean that no formula is set, that the node is out of range or that the
// operation is not active.
std::string GraphBasedExerciseConfig::limitingFormulaForSpecificArOp(ArithmeticOperation operation, int node) const
{
    if (!isTermNode(node) || !isActiveOperation(operation))
        return {};
    return configForArOpConst(operation).limitingFormulas[static_cast<std::size_t>(node)];
}

void GraphBasedExerciseConfig::setLimitingFormulaForSpecificArOp(ArithmeticOperation operation, int node,
                                                                 const std::string& formula)
{
    if (!isTermNode(node) || !isActiveOperation(operation))
        return;
    // No synchronizing is needed, because formulas belong to a single operation and are left out
    // of the merge.
    limitsToChange(operation).limitingFormulas[static_cast<std::size_t>(node)] = formula;
}

// Checks only the slots of active operations, so a formula left behind in the slot of a deselected
// operation does not count.
bool GraphBasedExerciseConfig::hasAnyFormulaSet() const
{
    const auto operations = arithmeticOperations();
    return std::any_of(operations.begin(), operations.end(),
                       [this](ArithmeticOperation operation) { return hasFormula(configForArOpConst(operation)); });
}

bool GraphBasedExerciseConfig::hasSpecificArOpAnyFormulaSet(ArithmeticOperation operation) const
{
    return isActiveOperation(operation) && hasFormula(configForArOpConst(operation));
}

// Spreads the active slot's limits to the other slots and leaves each slot's own formulas alone.
// It must run after the active slot was changed and before the operations change, otherwise the
// wrong slot would serve as the source.
void GraphBasedExerciseConfig::synchronizeConfigs()
{
    const std::size_t source = slotOf(activeArithmeticOperation());
    auto& slots = setupToChange().limitConfigForArOps;
    const LimitConfig active = slots[source];
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        if (slot != source)
            slots[slot].mergeAllExceptFormulasFrom(active);
}

// Returns each slot to its defaults, formulas and lower bound included, but keeps its largest
// number. The active operations stay as they are. Since this also wipes overrun settings, a
// required overrun is put back afterwards.
void GraphBasedExerciseConfig::resetConfiguration()
{
    for (LimitConfig& limits : setupToChange().limitConfigForArOps) {
        const int numberSpace = limits.minMaxRange.max;
        limits = LimitConfig();
        limits.minMaxRange.max = numberSpace;
    }
    if (!isOverrunRequirementFulfilled()) {
        activeLimitsToChange().setOverrunAtLevel(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
        synchronizeConfigs();
    }
}

// Exercises without the requirement, or with multiplication or division, pass at once. Otherwise
// at least one level allowed for the number space must be set to OnlyWithOverrun; a setting on a
// level beyond that space does not help.
bool GraphBasedExerciseConfig::isOverrunRequirementFulfilled() const
{
    if (!m_overrunRequired || !isAddSubExercise())
        return true;
    const LimitConfig& limits = activeConfigConst();
    const auto levels = generator::DataStructures::allowedOverrunLevelsForNumberSpace(numberSpace());
    return std::any_of(levels.begin(), levels.end(), [&](DecadicOverrunLevel level) {
        return limits.overrunAtOverrunLevel(level) == DecadicOverrunStatus::OnlyWithOverrun;
    });
}

// Returns true if the settings had to be changed and false if they already met the requirement, so
// a caller can tell whether to refresh what it shows.
bool GraphBasedExerciseConfig::ensureOverrunRequirement()
{
    if (isOverrunRequirementFulfilled())
        return false;
    activeLimitsToChange().setOverrunAtLevel(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
    synchronizeConfigs();
    return true;
}

bool GraphBasedExerciseConfig::isActiveOperation(ArithmeticOperation operation) const
{
    return contains(arithmeticOperations(), operation);
}

bool GraphBasedExerciseConfig::isTermNode(int node)
{
    return node >= 0 && node <= 2;
}

// Gives write access to a setup no other configuration sees, cloning it first if it is shared. Use
// the reference at once: if this configuration is copied while it is still held, the copy shares
// the same object and would see later writes. Every internal write has to come through here, or it
// would leak into other configurations.
GraphBasedExerciseConfig::GeneratorSetup& GraphBasedExerciseConfig::setupToChange()
{
    if (m_genSetup.use_count() != 1)
        m_genSetup = std::make_shared<GeneratorSetup>(*m_genSetup);
    else
        // Copies that let go of the setup in another thread are done reading it.
        std::atomic_thread_fence(std::memory_order_acquire);
    // Always made here as a changeable object, and held by this configuration alone.
    return const_cast<GeneratorSetup&>(*m_genSetup);
}

GraphBasedExerciseConfig::LimitConfig& GraphBasedExerciseConfig::limitsToChange(ArithmeticOperation operation)
{
    return setupToChange().limitConfigForArOps[slotOf(operation)];
}

GraphBasedExerciseConfig::LimitConfig& GraphBasedExerciseConfig::activeLimitsToChange()
{
    return limitsToChange(activeArithmeticOperation());
}

std::shared_ptr<const GraphBasedExerciseConfig::GeneratorSetup> GraphBasedExerciseConfig::setupForCopy() const
{
    // A lent setup may change through its reference at any time, which no copy may see.
    return m_setupLent ? std::make_shared<GeneratorSetup>(*m_genSetup) : m_genSetup;
}

// Compares setups by content. For another kind of property, or null, the cast fails and the base
// class decides.
bool GraphBasedExerciseConfig::SetupProperty::equals(const ISerializationProperty* other) const
{
    const auto* same = dynamic_cast<const SetupProperty*>(other);
    if (!same)
        return SerializationProperty::equals(other);
    const GeneratorSetup& mine = access().get();
    const GeneratorSetup& theirs = same->access().get();
    // Configurations that still share one setup are equal by address, which spares the full
    // comparison of the contents.
    return &mine == &theirs || mine == theirs;
}

GraphBasedExerciseConfigSerializationFactoryRegistrator::GraphBasedExerciseConfigSerializationFactoryRegistrator()
    : SerializationFactoryRegistrator<GraphBasedExerciseConfig>("GraphBasedExerciseConfig")
{
}

namespace {
// Exists for its constructor, which runs during static initialization and hands the class name to
// the registrator base. Nothing else here refers to it, so it must not be removed as unused.
const GraphBasedExerciseConfigSerializationFactoryRegistrator graphBasedExerciseConfigSerializationFactoryRegistrator;
}

} // namespace JXV::exercise
