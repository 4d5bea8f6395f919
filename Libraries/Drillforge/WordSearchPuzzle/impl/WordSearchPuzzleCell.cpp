/*
 * Copies, compares and converts word search cells. The assignment operators and clone go through
 * takeCellContentOf, while the copy constructors take the values over in an initialiser list. The
 * solution mark is written with setPartOfSolution and read back through m_correctValueView, a
 * pointer to the cell's own property that is looked up during construction. Old records enter
 * through fromOldVersion, and a registrator at the end announces the class to the serialization
 * factory.
 */
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleCell.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

template <>
const std::string Element<bool>::s_objectTypeID = "Element_bool";

const std::string IWordSearchPuzzleCell::s_objectTypeID_WordSearchPuzzleCell = "Element_WordSearchPuzzleCell";
const std::string WordSearchPuzzleCell::s_objectTypeID = "WordSearchPuzzleCell";

namespace {

// The code point of an old UTF-16 unit; a surrogate cannot stand alone.
char16_t decodedUnit(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF ? char16_t(0xFFFD) : unit;
}

} // namespace

WordSearchPuzzleCell::WordSearchPuzzleCell() = default;

WordSearchPuzzleCell::WordSearchPuzzleCell(const UniSymbol& letter, bool isPartOfSolution)
{
    m_letter = letter;
    // With false the setter is not called and the correct value keeps its initial state;
    // isPartOfSolution reads an unset value and a stored false alike.
    if (isPartOfSolution)
        setPartOfSolution(true);
}

// The reference cast throws std::bad_cast for a cell that is not also an Element<bool>.
// m_correctValueView is left out of the list on purpose of its default initialiser, which finds
// the new cell's own property.
WordSearchPuzzleCell::WordSearchPuzzleCell(const IWordSearchPuzzleCell& other)
    : IElement(),
      IWordSearchPuzzleCell(),
      Element<bool>(dynamic_cast<const Element<bool>&>(other)),
      m_letter(other.letter()),
      m_isInitialLetter(other.isInitialLetter()),
      m_isFirstOrLastLetterInWord(other.isFirstOrLastLetterInWord()),
      m_placementMethod(other.placementMethod())
{
}

// The cast to the interface selects the constructor above; without it the delegation would pick
// this constructor again.
WordSearchPuzzleCell::WordSearchPuzzleCell(const WordSearchPuzzleCell& other)
    : WordSearchPuzzleCell(static_cast<const IWordSearchPuzzleCell&>(other))
{
}

WordSearchPuzzleCell::~WordSearchPuzzleCell() = default;

// Copies values only. m_correctValueView must not be copied: it would then point into the other
// cell and report that cell's solution mark.
void WordSearchPuzzleCell::takeCellContentOf(const WordSearchPuzzleCell& other)
{
    if (&other == this)
        return;
    Element<bool>::operator=(static_cast<const Element<bool>&>(other));
    m_letter = other.m_letter;
    m_isInitialLetter = other.m_isInitialLetter;
    m_isFirstOrLastLetterInWord = other.m_isFirstOrLastLetterInWord;
    m_placementMethod = other.m_placementMethod;
}

WordSearchPuzzleCell& WordSearchPuzzleCell::operator=(const WordSearchPuzzleCell& other)
{
    takeCellContentOf(other);
    return *this;
}

WordSearchPuzzleCell& WordSearchPuzzleCell::operator=(const IElement& other)
{
    // An element of another type is ignored and leaves this cell unchanged.
    if (const auto* cell = dynamic_cast<const WordSearchPuzzleCell*>(&other))
        takeCellContentOf(*cell);
    return *this;
}

WordSearchPuzzleCell& WordSearchPuzzleCell::operator=(const IWordSearchPuzzleCell& other)
{
    if (const auto* cell = dynamic_cast<const WordSearchPuzzleCell*>(&other))
        takeCellContentOf(*cell);
    return *this;
}

const std::string& WordSearchPuzzleCell::objectTypeID() const
{
    return s_objectTypeID;
}

std::shared_ptr<IElement> WordSearchPuzzleCell::cloneElement() const
{
    return clone();
}

std::shared_ptr<IWordSearchPuzzleCell> WordSearchPuzzleCell::clone() const
{
    auto copy = std::make_shared<WordSearchPuzzleCell>();
    *copy = *this;
    return copy;
}

bool WordSearchPuzzleCell::operator==(const IElement& other) const
{
    const auto* cell = dynamic_cast<const WordSearchPuzzleCell*>(&other);
    if (!cell || !Element<bool>::operator==(other))
        return false;
    return m_letter == cell->m_letter && m_isInitialLetter == cell->m_isInitialLetter &&
           isPartOfSolution() == cell->isPartOfSolution() &&
           m_isFirstOrLastLetterInWord == cell->m_isFirstOrLastLetterInWord &&
           m_placementMethod == cell->m_placementMethod;
}

bool WordSearchPuzzleCell::equalsValue(const IElement& other) const
{
    const auto* cell = dynamic_cast<const WordSearchPuzzleCell*>(&other);
    // Flags and direction do not count here, unlike in operator==.
    return cell && m_letter == cell->m_letter && isPartOfSolution() == cell->isPartOfSolution();
}

const serialization::BasicSerializationProperty<std::optional<bool>>* WordSearchPuzzleCell::findCorrectValue() const
{
    // Runs as a member initialiser, when the Element<bool> base is already built. The result is
    // null if no property of that name and type exists, and isPartOfSolution then answers false.
    return dynamic_cast<const serialization::BasicSerializationProperty<std::optional<bool>>*>(
        findProperty("correctValue"));
}

bool WordSearchPuzzleCell::isPartOfSolution() const
{
    return m_correctValueView && m_correctValueView->value().value_or(false);
}

void WordSearchPuzzleCell::setPartOfSolution(bool part)
{
    setCorrectValue(part);
}

void WordSearchPuzzleCell::fromOldVersion(const WordSearchPuzzle::OldWordSearchPuzzleCell& old)
{
    // The unit 0xD83D, half of a pair, becomes U+FFFD, while 0x0041 stays as it is.
    const char16_t unit[2] = {decodedUnit(old.letter), 0};
    m_letter = UniSymbol(unit, 1);
    m_isInitialLetter = old.isInitialLetter;
    setPartOfSolution(old.isPartOfSolution);
    m_isFirstOrLastLetterInWord = old.isFirstOrLastLetterInWord;
    m_placementMethod = old.placementMethod;
}

namespace {
// Reads word search cells ("WordSearchPuzzleCell", or the class's run-time type name).
const serialization::SerializationFactoryRegistrator<WordSearchPuzzleCell>
    wordSearchPuzzleCellSerializationFactoryRegistrator("WordSearchPuzzleCell");
} // namespace

} // namespace JXV::exercise
