/*
 * Resolves board positions to cells, and creates, marks and copies those cells. The
 * configuration's index mapper gives for each position the element that holds its number, or -1
 * where the board has no cell. The four accessors by position share one lookup, cellAt, which
 * throws for a position it cannot resolve. initializeZeros builds the element list from that
 * mapper, so the mapper has to be set before it runs.
 */
#include <Drillforge/HundredNumber/HundredNumberExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <cstdint>
#include <string>

namespace JXV::exercise {

namespace {

constexpr const char* kSource = "Libraries/Drillforge/HundredNumber/impl/HundredNumberExercise";
constexpr const char* kIndexInvalid = "Number index invalid";

// The lines the board's index errors have always named.
constexpr int kNumberValueLine = 61;
constexpr int kIsSolutionLine = 73;
constexpr int kSetNumberValueLine = 85;
constexpr int kMarkNumberLine = 98;

// Being noreturn, it lets callers use the checked pointer right after the test, with no dummy
// return value.
[[noreturn]] void fail(int line, const char* function)
{
    throwAt(kSource, std::to_string(line), function, kIndexInvalid);
}

} // namespace

const serialization::SerializationFactoryRegistrator<HundredNumberExercise>
    HundredNumberExerciseSerializationFactoryRegistrator("HundredNumberExercise");
const serialization::SerializationFactoryRegistrator<HundredNumberExerciseConfig>
    HundredNumberExerciseConfigSerializationFactoryRegistrator("HundredNumberExerciseConfig");

HundredNumberExercise::HundredNumberExercise() = default;

HundredNumberExercise::HundredNumberExercise(std::shared_ptr<HundredNumberExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

HundredNumberExercise::~HundredNumberExercise() = default;

std::shared_ptr<Element<int>> HundredNumberExercise::cellAt(std::size_t position, int line, const char* function) const
{
    const auto config = actualConfig();
    if (!config)
        fail(line, function);
    const std::vector<int>& mapper = config->indexMapper();
    // A position past the end of the mapper is treated like one marked -1, so both end in the same
    // error. The upper check matters too: an index of 20 on a board of 15 elements must not reach
    // element().
    const std::int64_t index = position < mapper.size() ? mapper[position] : -1;
    if (index < 0 || static_cast<std::uint64_t>(index) >= getElementCount())
        fail(line, function);
    // element() gives a const cell here, but the setters need a writable one, so constness is cast
    // away. The dynamic cast yields null for an empty slot or a cell that does not hold an int.
    auto cell = std::dynamic_pointer_cast<Element<int>>(
        std::const_pointer_cast<IElement>(element(static_cast<std::size_t>(index))));
    if (!cell)
        fail(line, function);
    return cell;
}

int HundredNumberExercise::numberValue(std::size_t position) const
{
    return cellAt(position, kNumberValueLine, "numberValue")->value();
}

bool HundredNumberExercise::isSolution(std::size_t position) const
{
    return cellAt(position, kIsSolutionLine, "isSolution")->isSolution();
}

void HundredNumberExercise::setNumberValue(std::size_t position, int value)
{
    cellAt(position, kSetNumberValueLine, "setNumberValue")->setValue(value);
}

void HundredNumberExercise::markNumberAsSolution(std::size_t position, bool solution)
{
    const auto cell = cellAt(position, kMarkNumberLine, "markNumberAsSolution");
    if (solution)
        cell->markAsSolution();
    else
        cell->markAsFixedValue();
}

void HundredNumberExercise::markAllNumbersAsSolution(bool solution)
{
    // Walks the elements and not the positions, so it needs no configuration. If a cell fails the
    // check, the ones before it are already marked.
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const auto cell = std::dynamic_pointer_cast<Element<int>>(element(i));
        if (!cell)
            fail(__LINE__, "markAllNumbersAsSolution");
        if (solution)
            cell->markAsSolution();
        else
            cell->markAsFixedValue();
    }
}

void HundredNumberExercise::initializeZeros()
{
    const auto config = actualConfig();
    if (!config)
        fail(__LINE__, "initializeZeros");
    // Positions beyond the mapper carry no cell, so the mapper bounds the count whatever the sizes.
    const std::int64_t positions = std::int64_t{config->gridWidth()} * config->gridHeight();
    const std::vector<int>& mapper = config->indexMapper();
    Elements cells;
    // The mapper's values are not read beyond the test for -1: {0, -1, 1, -1, -1, -1, 2, -1, 3} on
    // a 3 x 3 board gives four cells. A negative size gives none.
    for (std::size_t p = 0; p < mapper.size() && static_cast<std::int64_t>(p) < positions; ++p)
        if (mapper[p] != -1)
            cells.push_back(std::make_shared<Element<int>>(0));
    setElements(cells);
}

std::shared_ptr<IHundredNumberExercise> HundredNumberExercise::clone() const
{
    const auto config = actualConfig();
    // The configuration is copied, not shared, so changing the clone's settings leaves this board
    // alone. A board without one gives a clone without one.
    auto copy = std::make_shared<HundredNumberExercise>(
        config ? std::make_shared<HundredNumberExerciseConfig>(*config) : nullptr);
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const auto cell = element(i);
        cells.push_back(cell ? cell->cloneElement() : nullptr);
    }
    copy->setElements(cells);
    return copy;
}

} // namespace JXV::exercise
