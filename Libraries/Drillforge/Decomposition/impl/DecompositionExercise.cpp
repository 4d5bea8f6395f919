/*
 * Implements an exercise built from a fixed number of integer cells, together with its
 * configuration. The configuration owns two nested graph-based configurations, one for addition
 * and one for subtraction; choosing an operation activates one, deactivates the other and writes
 * overrun states to the active one. On the exercise, calls that take an enum index are converted
 * and passed to the form with a plain index, which reaches its cell through one checked lookup
 * that throws on failure. That lookup needs the cells to exist, so ensureElements() or another
 * source of elements has to come before any read or write.
 */
#include <Drillforge/Decomposition/impl/DecompositionExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>
#include <typeinfo>
#include <utility>

namespace JXV::exercise {

namespace {

// Warnings and exceptions of the cell operations name this source.
constexpr const char* kSource = "Libraries/Drillforge/Decomposition/impl/DecompositionExercise";

// Because this never returns, callers can use a pointer or index right after the failed-check
// branch. The line is a parameter so that the exception carries the place of the check, not of
// this helper.
[[noreturn]] void fail(int line, const char* function, const std::string& message)
{
    throwAt<BaseException>(kSource, std::to_string(line), function, message);
}

// Only Invalid gets its own message here. With a 32-bit unsigned, -2 turns into 4294967294, which
// cell() then rejects as out of range.
unsigned checkedIndex(IDecompositionExercise::DecExValueIndex index, const char* function)
{
    if (index == IDecompositionExercise::DecExValueIndex::Invalid)
        fail(__LINE__, function, "Invalid number index");
    // A number below -1 becomes a large index, which the index form refuses.
    return static_cast<unsigned>(static_cast<int>(index));
}

} // namespace

static const serialization::SerializationFactoryRegistrator<DecompositionExerciseConfig>
    DecompositionExerciseConfigSerializationFactoryRegistrator("DecompositionExerciseConfig");
static const serialization::SerializationFactoryRegistrator<DecompositionExercise>
    DecompositionExerciseSerializationFactoryRegistrator("DecompositionExercise");

// Configuration

DecompositionExerciseConfig::DecompositionExerciseConfig()
{
    // Each pair copies the shared pointer and not the configuration behind it, so the setters
    // below change the objects that the members hold.
    for (const auto& [nested, operation] : {std::pair{m_genCompAdditionConfig, ArithmeticOperation::Addition},
                                            std::pair{m_genCompSubtractionConfig, ArithmeticOperation::Subtraction}}) {
        nested->setArithmeticOperation(operation);
        nested->setSmallestAllowedNumberSpace(12);
        nested->setAvailableNumberSpaceRange(12, 1000000);
        nested->setNumberSpace(20);
        nested->setZeroValuesAllowed(false);
        nested->setRequireMinimumOfOneOverrun(true);
    }
    // Subtraction first, so that both configurations get their overrun states.
    applyArithmeticOperation(ArithmeticOperation::Subtraction);
    // The last call decides the starting state: addition ends up active, while subtraction is
    // switched off but keeps the overrun states just written to it.
    applyArithmeticOperation(ArithmeticOperation::Addition);
}

namespace {

// An own object with the source's values; a missing one (a document's null) stays missing.
std::shared_ptr<GraphBasedExerciseConfig> copiedNested(const std::shared_ptr<GraphBasedExerciseConfig>& source)
{
    return source ? std::make_shared<GraphBasedExerciseConfig>(*source) : nullptr;
}

} // namespace

// The nested configurations are copied directly, never built with their defaults first.
DecompositionExerciseConfig::DecompositionExerciseConfig(const DecompositionExerciseConfig& other)
    : IExerciseConfig(),
      AbstractExerciseConfig(other),
      m_extendedMode(other.m_extendedMode),
      m_arithmeticOperation(other.m_arithmeticOperation),
      m_overrunLevel(other.m_overrunLevel),
      m_visibilityScheme(other.m_visibilityScheme),
      m_genCompAdditionConfig(copiedNested(other.m_genCompAdditionConfig)),
      m_genCompSubtractionConfig(copiedNested(other.m_genCompSubtractionConfig))
{
}

DecompositionExerciseConfig& DecompositionExerciseConfig::operator=(const DecompositionExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_extendedMode = other.m_extendedMode;
    m_arithmeticOperation = other.m_arithmeticOperation;
    m_overrunLevel = other.m_overrunLevel;
    m_visibilityScheme = other.m_visibilityScheme;
    // New objects are made instead of sharing the pointers; otherwise a later change through one
    // configuration would also show in the other.
    m_genCompAdditionConfig = copiedNested(other.m_genCompAdditionConfig);
    m_genCompSubtractionConfig = copiedNested(other.m_genCompSubtractionConfig);
    return *this;
}

DecompositionExerciseConfig::~DecompositionExerciseConfig() = default;

bool DecompositionExerciseConfig::operator==(const DecompositionExerciseConfig& other) const
{
    // The nested configurations compare by their own equality through their properties.
    return AbstractSerializationPropContainer::operator==(other);
}

// Any operation other than Addition selects the subtraction configuration. The caller shares the
// object with this configuration, so edits through the pointer take effect here, and the pointer
// can be null.
std::shared_ptr<GraphBasedExerciseConfig> DecompositionExerciseConfig::activeGenCompConfig() const
{
    return m_arithmeticOperation == ArithmeticOperation::Addition ? m_genCompAdditionConfig
                                                                   : m_genCompSubtractionConfig;
}

// Writes one level of the active configuration only. With m_overrunLevel at Ten, Ten becomes
// OnlyWithOverrun while Hundred and Thousand become Random. After a change of m_overrunLevel, both
// the old and the new level need a call, or the old one stays at OnlyWithOverrun.
void DecompositionExerciseConfig::updateOverrunState(DecadicOverrunLevel level)
{
    if (const Nested active = activeGenCompConfig())
        active->setOverrunState(level, level == m_overrunLevel ? DecadicOverrunStatus::OnlyWithOverrun
                                                               : DecadicOverrunStatus::Random);
}

void DecompositionExerciseConfig::applyArithmeticOperation(ArithmeticOperation operation)
{
    // Stored first, because updateOverrunState() finds its target through activeGenCompConfig(),
    // which reads this member.
    m_arithmeticOperation = operation;
    const bool addition = operation == ArithmeticOperation::Addition;
    m_genCompAdditionConfig->setActive(addition);
    m_genCompSubtractionConfig->setActive(!addition);
    // All three levels are rewritten on every switch, since the newly active configuration
    // received no updates while the other one was active.
    for (const DecadicOverrunLevel level :
         {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
        updateOverrunState(level);
}

// Exercise

DecompositionExercise::DecompositionExercise() = default;

DecompositionExercise::DecompositionExercise(std::shared_ptr<DecompositionExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

DecompositionExercise::~DecompositionExercise() = default;

const Element<int>& DecompositionExercise::cell(unsigned index, const char* function) const
{
    if (index >= kCellCount)
        fail(__LINE__, function, "Number index out of range");
    // Separate from the check above: before the cells are made, index 0 is within kCellCount but
    // still has no cell, and ends here.
    if (index >= getElementCount())
        fail(__LINE__, function, "DecompositionExercise: no cell at index " + std::to_string(index));
    // The null test comes first because typeid on a dereferenced null pointer throws
    // std::bad_typeid. The type match must be exact: in a derived class the complete object's
    // address need not be that of its Element<int> part, so such cells take the ordinary
    // dynamic_cast.
    const IElement* any = element(index).get();
    // The cells this kind makes are plain integer cells: for those the complete object is the cell,
    // found without the search through the class tree that a cast from the virtual base makes.
    const auto* number = any && typeid(*any) == typeid(Element<int>)
                             ? static_cast<const Element<int>*>(dynamic_cast<const void*>(any))
                             : dynamic_cast<const Element<int>*>(any);
    // Catches an empty element pointer as well as a cell of another type, as both leave number
    // null.
    if (!number)
        fail(__LINE__, function, "DecompositionExercise: the cell at index " + std::to_string(index) +
                                     " is no number cell");
    return *number;
}

// Reuses the const lookup so that reads and writes pass the same checks, then drops the const that
// std::as_const added.
Element<int>& DecompositionExercise::cell(unsigned index, const char* function)
{
    return const_cast<Element<int>&>(std::as_const(*this).cell(index, function));
}

int DecompositionExercise::numberValue(DecExValueIndex index) const
{
    return numberValue(checkedIndex(index, "numberValue"));
}

int DecompositionExercise::numberValue(unsigned index) const
{
    return cell(index, "numberValue").value();
}

bool DecompositionExercise::isNumberSolution(DecExValueIndex index) const
{
    return isNumberSolution(checkedIndex(index, "isNumberSolution"));
}

bool DecompositionExercise::isNumberSolution(unsigned index) const
{
    return cell(index, "isNumberSolution").isSolution();
}

void DecompositionExercise::setNumberValue(DecExValueIndex index, int value)
{
    setNumberValue(checkedIndex(index, "setNumberValue"), value);
}

void DecompositionExercise::setNumberValue(unsigned index, int value)
{
    // The checks finish before the write, so a refused index changes no cell.
    cell(index, "setNumberValue").setValue(value);
}

void DecompositionExercise::markNumberAsSolution(DecExValueIndex index, bool mark)
{
    markNumberAsSolution(checkedIndex(index, "markNumberAsSolution"), mark);
}

void DecompositionExercise::markNumberAsSolution(unsigned index, bool mark)
{
    // Fetched before the branch, so a bad index throws whichever way mark is set. Passing false
    // actively makes the cell a fixed value.
    Element<int>& number = cell(index, "markNumberAsSolution");
    if (mark)
        number.markAsSolution();
    else
        number.markAsFixedValue();
}

bool DecompositionExercise::operator==(const IDecompositionExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

void DecompositionExercise::ensureElements()
{
    // Repeated calls keep existing values as long as the count matches. With any other count, the
    // whole set is replaced by new cells holding 0.
    if (getElementCount() == kCellCount)
        return;
    Elements cells;
    cells.reserve(kCellCount);
    for (unsigned i = 0; i < kCellCount; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    takeElements(std::move(cells));
}

std::shared_ptr<IDecompositionExercise> DecompositionExercise::clone() const
{
    // The configuration is dereferenced for copying below, so an exercise without one is refused
    // here.
    const auto config = actualConfig();
    if (!config)
        fail(__LINE__, "clone", "DecompositionExercise has no configuration");
    auto copy = std::make_shared<DecompositionExercise>(std::make_shared<DecompositionExerciseConfig>(*config));
    Elements cells;
    // Runs over the cells present, not kCellCount, so an exercise whose cells were not yet made
    // yields a clone without cells.
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const auto* number = dynamic_cast<const Element<int>*>(element(i).get());
        if (!number)
            fail(__LINE__, "clone", "DecompositionExercise: the cell at index " + std::to_string(i) +
                                        " is no number cell");
        // Copies the cell object and not just its number, and gives the clone its own, so later
        // changes to either exercise leave the other alone.
        cells.push_back(std::make_shared<Element<int>>(*number));
    }
    copy->setElements(cells);
    return copy;
}

} // namespace JXV::exercise
