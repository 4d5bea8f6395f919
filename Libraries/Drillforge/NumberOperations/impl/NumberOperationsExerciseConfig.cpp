/*
 * Keeps the settings of an exercise sheet consistent while they are changed one at a time. Layout,
 * operations, computational advantage, visibility and remainder depend on each other, so several
 * setters also correct neighbouring fields. Number ranges, overrun rules and formulas live in two
 * embedded configurations, one for addition and subtraction and one for multiplication and
 * division. The operation flags decide which of the two is active, and many accessors reach only
 * active ones, so operations have to be chosen before those values are set.
 */
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <array>
#include <vector>

namespace JXV::exercise {

namespace {

using Flags = NumberOperationsExerciseConfig::ArithmeticOperationFlags;
using Advantage = NumberOperationsExerciseConfig::ComputationalAdvantage;
using Scheme = NumberOperationsExerciseConfig::VisibilityScheme;

// Indexed by the integer value of ComputationalAdvantage, so a change to the order of that enum
// needs the same change here. The entries also have to agree with blockHolds, which demands two
// rows for Reversion and Swapped and five for Neighbor.
constexpr std::array<std::uint64_t, 5> kRowsPerBlock{1, 2, 2, 5, 1};

bool hasBit(Flags flags, Flags bit)
{
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(bit)) != 0;
}

// A copy of other's embedded configuration into mine (created when I have none), or none.
void copyTermConfig(std::shared_ptr<GraphBasedExerciseConfig>& mine,
                    const std::shared_ptr<GraphBasedExerciseConfig>& other)
{
    if (!other)
        mine.reset();
    else if (mine)
        *mine = *other;
    else
        mine = std::make_shared<GraphBasedExerciseConfig>(*other);
}

} // namespace

// Yields no value for an advantage outside the table, which ensureLayoutConfigurationValid takes
// as leave to keep the current row count.
std::optional<std::uint64_t> NumberOperationsExerciseConfig::rowsPerBlockFor(ComputationalAdvantage advantage)
{
    const auto index = static_cast<std::int32_t>(advantage);
    if (index < 0 || index >= static_cast<std::int32_t>(kRowsPerBlock.size()))
        return std::nullopt;
    return kRowsPerBlock[static_cast<std::size_t>(index)];
}

// Both embedded configurations must exist before the body runs, as they are dereferenced
// unchecked. The final call then narrows the first to Addition and deactivates the second.
NumberOperationsExerciseConfig::NumberOperationsExerciseConfig()
{
    m_addSubConfig->setArithmeticOperations({ArithmeticOperation::Addition, ArithmeticOperation::Subtraction});
    m_mulDivConfig->setArithmeticOperations({ArithmeticOperation::Multiplication, ArithmeticOperation::Division});
    setArithmeticOperations(AdditionFlag);
}

NumberOperationsExerciseConfig::NumberOperationsExerciseConfig(const NumberOperationsExerciseConfig& other)
    : IExerciseConfig(), AbstractExerciseConfig(other)
{
    copyValuesOf(other);
}

NumberOperationsExerciseConfig& NumberOperationsExerciseConfig::operator=(const NumberOperationsExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    copyValuesOf(other);
    return *this;
}

NumberOperationsExerciseConfig::~NumberOperationsExerciseConfig() = default;

// Shared by copy construction and assignment, so a new field has to be added here or copies will
// miss it. Fields are assigned directly because the setters have side effects:
// setVisibilityScheme, for instance, may flip m_remainderAlwaysVisible.
void NumberOperationsExerciseConfig::copyValuesOf(const NumberOperationsExerciseConfig& other)
{
    m_numColumns = other.m_numColumns;
    m_numBlocksPerColumn = other.m_numBlocksPerColumn;
    m_numRowsPerBlock = other.m_numRowsPerBlock;
    m_arithmeticOperationFlags = other.m_arithmeticOperationFlags;
    m_compAdvantage = other.m_compAdvantage;
    m_visibilityScheme = other.m_visibilityScheme;
    m_showCompleteExercise = other.m_showCompleteExercise;
    m_divWithRemainder = other.m_divWithRemainder;
    m_avoidRemainderZero = other.m_avoidRemainderZero;
    m_remainderAlwaysVisible = other.m_remainderAlwaysVisible;
    copyTermConfig(m_addSubConfig, other.m_addSubConfig);
    copyTermConfig(m_mulDivConfig, other.m_mulDivConfig);
}

bool NumberOperationsExerciseConfig::operator==(const NumberOperationsExerciseConfig& other) const
{
    return AbstractSerializationPropContainer::operator==(static_cast<const serialization::ISerializationObject&>(other));
}

// Gives no value when the product does not fit 64 bits, for example 2^32 columns of 2^32 blocks.
// The second multiplication runs only if the first one fitted.
std::optional<std::uint64_t> NumberOperationsExerciseConfig::checkedExerciseCount() const
{
    std::uint64_t count = 0;
    if (__builtin_mul_overflow(m_numColumns, m_numBlocksPerColumn, &count) ||
        __builtin_mul_overflow(count, m_numRowsPerBlock, &count))
        return std::nullopt;
    return count;
}

// Zero is stored as 1, so the member never becomes 0 here; the return value tells the caller
// whether the input was accepted unchanged.
bool NumberOperationsExerciseConfig::setNaturalNumberProperty(std::uint64_t value, std::uint64_t& member)
{
    member = value == 0 ? 1 : value;
    return value != 0;
}

void NumberOperationsExerciseConfig::setLayoutConfiguration(std::uint64_t columns, std::uint64_t blocks,
                                                            std::uint64_t rows)
{
    setNumColumns(columns);
    setNumBlocksPerColumn(blocks);
    setNumRowsPerBlock(rows);
    // Must come last, since it replaces the requested rows where the advantage prescribes a
    // number: asking for 3 rows under an advantage with table entry 5 ends with 5.
    ensureLayoutConfigurationValid();
}

void NumberOperationsExerciseConfig::ensureLayoutConfigurationValid()
{
    if (const auto rows = rowsPerBlockFor(m_compAdvantage))
        m_numRowsPerBlock = *rows;
}

// A scheme that hides the remainder makes no sense without one, so both fields change together.
void NumberOperationsExerciseConfig::switchRemainderOff()
{
    m_divWithRemainder = false;
    if (m_visibilityScheme == Scheme::RemainderMissing)
        m_visibilityScheme = Scheme::ResultMissing;
}

// Splits the flags over the two embedded configurations and activates each according to whether it
// received an operation. SubtractionFlag alone, for example, leaves the first active with
// Subtraction and the second inactive with Multiplication as a filler.
void NumberOperationsExerciseConfig::setArithmeticOperations(ArithmeticOperationFlags flags)
{
    m_arithmeticOperationFlags = flags;

    std::vector<ArithmeticOperation> addSub;
    if (hasBit(flags, AdditionFlag))
        addSub.push_back(ArithmeticOperation::Addition);
    if (hasBit(flags, SubtractionFlag))
        addSub.push_back(ArithmeticOperation::Subtraction);
    if (m_addSubConfig) {
        // Activity is decided before the filler is pushed; in the reverse order the list would
        // never be empty and the configuration would always be active.
        m_addSubConfig->setActive(!addSub.empty());
        if (addSub.empty())
            addSub.push_back(ArithmeticOperation::Addition);
        m_addSubConfig->setArithmeticOperations(addSub);
    }

    std::vector<ArithmeticOperation> mulDiv;
    if (hasBit(flags, MultiplicationFlag))
        mulDiv.push_back(ArithmeticOperation::Multiplication);
    if (hasBit(flags, DivisionFlag))
        mulDiv.push_back(ArithmeticOperation::Division);
    // Remainders exist only in division, so dropping that flag drops them too.
    if (!hasBit(flags, DivisionFlag) && m_divWithRemainder)
        switchRemainderOff();
    if (m_mulDivConfig) {
        m_mulDivConfig->setActive(!mulDiv.empty());
        if (mulDiv.empty())
            mulDiv.push_back(ArithmeticOperation::Multiplication);
        m_mulDivConfig->setArithmeticOperations(mulDiv);
    }

    // Hiding the remainder requires every task to be a division. With Division and Addition
    // combined, remainders stay on but the scheme falls back to ResultMissing.
    if (flags != DivisionFlag && m_divWithRemainder && m_visibilityScheme == Scheme::RemainderMissing)
        m_visibilityScheme = Scheme::ResultMissing;
}

// Removes operations the advantage does not support, then the remainder, then fixes the row count.
// Analogies turns Addition with Multiplication into Addition, and Multiplication alone also into
// Addition; Neighbor turns Division alone into Multiplication.
void NumberOperationsExerciseConfig::setComputationalAdvantage(ComputationalAdvantage advantage)
{
    m_compAdvantage = advantage;
    // Read once before any change. This stays valid because the two branches below test for
    // different advantages, so at most one of them runs.
    const auto bits = static_cast<std::int32_t>(m_arithmeticOperationFlags);
    if (advantage == Advantage::Analogies && (hasBit(m_arithmeticOperationFlags, MultiplicationFlag) ||
                                              hasBit(m_arithmeticOperationFlags, DivisionFlag))) {
        const std::int32_t addSub = bits & (AdditionFlag | SubtractionFlag);
        setArithmeticOperations(static_cast<Flags>(addSub != 0 ? addSub : AdditionFlag));
    }
    if (advantage == Advantage::Neighbor && hasBit(m_arithmeticOperationFlags, DivisionFlag)) {
        const std::int32_t rest = bits & ~static_cast<std::int32_t>(DivisionFlag);
        setArithmeticOperations(static_cast<Flags>(rest != 0 ? rest : MultiplicationFlag));
    }
    // Needed besides the calls above because Reversion keeps division yet still excludes
    // remainders.
    if ((advantage == Advantage::Analogies || advantage == Advantage::Reversion || advantage == Advantage::Neighbor) &&
        m_divWithRemainder)
        switchRemainderOff();
    ensureLayoutConfigurationValid();
}

// RandomMissing and RemainderMissing may hide the remainder, so they cancel its permanent display,
// while LeftOperandMissing forces it on. Other schemes leave the flag as it was.
void NumberOperationsExerciseConfig::setVisibilityScheme(VisibilityScheme scheme)
{
    m_visibilityScheme = scheme;
    if ((scheme == Scheme::RandomMissing || scheme == Scheme::RemainderMissing) && m_remainderAlwaysVisible)
        m_remainderAlwaysVisible = false;
    else if (scheme == Scheme::LeftOperandMissing && !m_remainderAlwaysVisible)
        m_remainderAlwaysVisible = true;
}

void NumberOperationsExerciseConfig::setDivWithRemainder(bool on)
{
    m_divWithRemainder = on;
    if (!on && m_visibilityScheme == Scheme::RemainderMissing)
        m_visibilityScheme = Scheme::ResultMissing;
    // Turning remainders on also overwrites existing Division formulas for nodes 0 to 2. Turning
    // them off again does not bring the old formulas back.
    if (on && m_mulDivConfig) {
        for (int node = 0; node < 3; ++node)
            if (!m_mulDivConfig->limitingFormulaForSpecificArOp(ArithmeticOperation::Division, node).empty())
                m_mulDivConfig->setLimitingFormulaForSpecificArOp(ArithmeticOperation::Division, node, "");
    }
}

// Null covers both an absent and an inactive configuration, so callers need one test. The result
// is const, which is why setters use it as a check and write through the member.
const GraphBasedExerciseConfig* NumberOperationsExerciseConfig::activeAddSub() const
{
    return m_addSubConfig && m_addSubConfig->isActive() ? m_addSubConfig.get() : nullptr;
}

const GraphBasedExerciseConfig* NumberOperationsExerciseConfig::activeMulDiv() const
{
    return m_mulDivConfig && m_mulDivConfig->isActive() ? m_mulDivConfig.get() : nullptr;
}

DecadicOverrunStatus NumberOperationsExerciseConfig::overrunStatus(DecadicOverrunLevel level) const
{
    const auto* addSub = activeAddSub();
    // Random stands for no restriction, which taskHolds skips when it checks levels.
    return addSub ? addSub->overrunState(level) : DecadicOverrunStatus::Random;
}

void NumberOperationsExerciseConfig::setOverrunStatus(DecadicOverrunLevel level, DecadicOverrunStatus status)
{
    // Without active addition or subtraction the request is silently dropped, not remembered for
    // later.
    if (activeAddSub())
        m_addSubConfig->setOverrunState(level, status);
}

int NumberOperationsExerciseConfig::numberSpace() const
{
    // Addition and subtraction take precedence when both groups are active; -1 means that neither
    // is.
    if (const auto* addSub = activeAddSub())
        return addSub->numberSpace();
    if (const auto* mulDiv = activeMulDiv())
        return mulDiv->numberSpace();
    return -1;
}

// Writes to both active groups, so the value numberSpace() reads from the first also applies to
// the second.
void NumberOperationsExerciseConfig::setNumberSpace(int numberSpace)
{
    if (activeAddSub())
        m_addSubConfig->setNumberSpace(numberSpace);
    if (activeMulDiv())
        m_mulDivConfig->setNumberSpace(numberSpace);
}

std::string NumberOperationsExerciseConfig::limitingFormula(int node) const
{
    if (const auto* addSub = activeAddSub())
        return addSub->limitingFormula(node);
    if (const auto* mulDiv = activeMulDiv())
        return mulDiv->limitingFormula(node);
    return {};
}

void NumberOperationsExerciseConfig::setLimitingFormulasForAll(const std::string& first, const std::string& operand,
                                                               const std::string& result)
{
    const std::array<std::pair<Flags, ArithmeticOperation>, 4> operations{
        {{AdditionFlag, ArithmeticOperation::Addition},
         {SubtractionFlag, ArithmeticOperation::Subtraction},
         {MultiplicationFlag, ArithmeticOperation::Multiplication},
         {DivisionFlag, ArithmeticOperation::Division}}};
    // Goes by the operation flags and not by activity. Nodes 0, 1 and 2 take the formulas for
    // first value, operand and result.
    for (const auto& [bit, operation] : operations) {
        if (!hasBit(m_arithmeticOperationFlags, bit))
            continue;
        const bool addSub = bit == AdditionFlag || bit == SubtractionFlag;
        const auto& config = addSub ? m_addSubConfig : m_mulDivConfig;
        if (!config)
            continue;
        config->setLimitingFormulaForSpecificArOp(operation, 0, first);
        config->setLimitingFormulaForSpecificArOp(operation, 1, operand);
        config->setLimitingFormulaForSpecificArOp(operation, 2, result);
    }
}

void NumberOperationsExerciseConfig::setZeroValuesAllowed(bool allowed)
{
    if (activeAddSub())
        m_addSubConfig->setZeroValuesAllowed(allowed);
    if (activeMulDiv())
        m_mulDivConfig->setZeroValuesAllowed(allowed);
}

int NumberOperationsExerciseConfig::mulDivTimesTableRowFlags() const
{
    const auto* mulDiv = activeMulDiv();
    return mulDiv ? mulDiv->timesTableRowFlags() : 0;
}

MulDivNumberSpaceType NumberOperationsExerciseConfig::mulDivNumberSpaceType() const
{
    // Unlike mulDivTimesTableRowFlags(), this answers for an inactive configuration too, and the
    // setter below likewise writes to one.
    return m_mulDivConfig ? m_mulDivConfig->mulDivNumSpaceType() : MulDivNumberSpaceType::NumberSpace;
}

void NumberOperationsExerciseConfig::setMulDivNumberSpaceType(MulDivNumberSpaceType type)
{
    if (m_mulDivConfig)
        m_mulDivConfig->setMulDivNumberSpaceType(type);
}

static const serialization::SerializationFactoryRegistrator<NumberOperationsExerciseConfig>
    NumberOperationsExerciseConfigSerializationFactoryRegistrator("NumberOperationsExerciseConfig");

} // namespace JXV::exercise
