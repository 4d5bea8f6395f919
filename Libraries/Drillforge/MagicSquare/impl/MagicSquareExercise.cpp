/*
 * Holds the cells of a magic square row by row and registers the exercise and its configuration
 * for serialization. Cells are created at 0 from the edge length and get their numbers later
 * through actualElement. Cloning gives the copy its own cells and configuration, so the two can be
 * changed independently.
 */
#include <Drillforge/MagicSquare/MagicSquareExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>

namespace JXV::exercise {

namespace {

constexpr const char* kSource = "Libraries/Drillforge/MagicSquare/impl/MagicSquareExercise";

// Does not return, so the code after a failed check may rely on the pointer it tested.
[[noreturn]] void fail(int line, const char* function, const char* message)
{
    throwAt(kSource, std::to_string(line), function, message);
}

} // namespace

// The configuration's factory first, then the exercise's.
const serialization::SerializationFactoryRegistrator<MagicSquareExerciseConfig>
    MagicSquareExerciseConfigSerializationFactoryRegistrator("MagicSquareExerciseConfig");
// Objects in one source file are initialised in the order they are written, so moving this one up
// would reverse the registration order.
const serialization::SerializationFactoryRegistrator<MagicSquareExercise>
    MagicSquareExerciseSerializationFactoryRegistrator("MagicSquareExercise");

MagicSquareExercise::MagicSquareExercise() = default;

MagicSquareExercise::MagicSquareExercise(std::shared_ptr<MagicSquareExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

MagicSquareExercise::~MagicSquareExercise() = default;

const Element<int>* MagicSquareExercise::actualElement(std::size_t index) const
{
    // Gives null for a cell of another class as well as for an empty pointer. The exercise keeps
    // ownership of the cell.
    return dynamic_cast<const Element<int>*>(element(index).get());
}

Element<int>* MagicSquareExercise::actualElement(std::size_t index)
{
    return dynamic_cast<Element<int>*>(element(index).get());
}

void MagicSquareExercise::setAllElementsZero()
{
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        Element<int>* cell = actualElement(i);
        if (!cell)
            fail(__LINE__, "setAllElementsZero", "Number index invalid");
        cell->setValue(0);
    }
}

void MagicSquareExercise::initializeZeros()
{
    const auto config = actualConfig();
    // The limit is tested before anything is multiplied or reserved. A length of 0 or less passes
    // and leaves the exercise without cells.
    if (!config || config->edgeLength() > kMaxCellsPerSide)
        fail(__LINE__, "initializeZeros", "Wrong number of values");
    const int n = config->edgeLength();
    Elements cells;
    if (n > 0) {
        const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
        cells.reserve(count);
        // Every position needs an object of its own; a shared one would change the whole square
        // with a single setValue.
        for (std::size_t i = 0; i < count; ++i)
            cells.push_back(std::make_shared<Element<int>>(0));
    }
    setElements(cells);
}

std::shared_ptr<IMagicSquareExercise> MagicSquareExercise::clone() const
{
    const auto config = actualConfig();
    auto copy =
        std::make_shared<MagicSquareExercise>(config ? std::make_shared<MagicSquareExerciseConfig>(*config) : nullptr);
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        // An empty entry is copied as an empty entry, so the cells after it keep their index.
        const auto cell = element(i);
        cells.push_back(cell ? cell->cloneElement() : nullptr);
    }
    copy->setElements(cells);
    return copy;
}

} // namespace JXV::exercise
