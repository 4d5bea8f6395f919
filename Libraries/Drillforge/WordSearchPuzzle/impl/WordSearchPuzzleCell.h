#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleCell.h>

#include <Exercise/Element.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::exercise {

// The bare boolean cell's tag; only the word search cell builds on it.
template <>
JXV_DRILLFORGE_EXPORT const std::string Element<bool>::s_objectTypeID;

// A word search cell on the boolean element: its correct value is the solution mark, the letter, the
// two flags and the direction are its own. Setters store without checks and notify nobody.
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleCell : public virtual IWordSearchPuzzleCell, public Element<bool>
{
public:
    static const std::string s_objectTypeID;

    WordSearchPuzzleCell();
    // The letter, and a true solution mark when isPartOfSolution.
    WordSearchPuzzleCell(const UniSymbol& letter, bool isPartOfSolution);
    WordSearchPuzzleCell(const IWordSearchPuzzleCell& other);
    WordSearchPuzzleCell(const WordSearchPuzzleCell& other);
    ~WordSearchPuzzleCell() override;

    WordSearchPuzzleCell& operator=(const WordSearchPuzzleCell& other);

    const std::string& objectTypeID() const override;
    WordSearchPuzzleCell& operator=(const IElement& other) override;
    std::shared_ptr<IElement> cloneElement() const override;
    bool operator==(const IElement& other) const override;
    bool operator!=(const IElement& other) const override { return !(*this == other); }
    // Letter and solution mark, so that generated grids compare without a value on every cell.
    bool equalsValue(const IElement& other) const override;

    WordSearchPuzzleCell& operator=(const IWordSearchPuzzleCell& other) override;
    std::shared_ptr<IWordSearchPuzzleCell> clone() const override;
    const std::optional<UniSymbol>& letter() const override { return m_letter; }
    void setLetter(const std::optional<UniSymbol>& letter) override { m_letter = letter; }
    bool isInitialLetter() const override { return m_isInitialLetter; }
    void setIsInitialLetter(bool initial) override { m_isInitialLetter = initial; }
    bool isPartOfSolution() const override;
    void setPartOfSolution(bool part) override;
    bool isFirstOrLastLetterInWord() const override { return m_isFirstOrLastLetterInWord; }
    void setIsFirstOrLastLetterInWord(bool firstOrLast) override { m_isFirstOrLastLetterInWord = firstOrLast; }
    std::optional<WordSearchPuzzle::PlacementMethod> placementMethod() const override { return m_placementMethod; }
    void setPlacementMethod(std::optional<WordSearchPuzzle::PlacementMethod> method) override
    {
        m_placementMethod = method;
    }

    // Takes an old record: the UTF-16 unit decoded (a lone surrogate gives U+FFFD), its flags, its
    // solution mark through setPartOfSolution and its direction as it stands.
    void fromOldVersion(const WordSearchPuzzle::OldWordSearchPuzzleCell& old);

private:
    template <class V>
    using Field = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;

    void takeCellContentOf(const WordSearchPuzzleCell& other);
    // The element keeps its correct value to itself; its property shows it.
    const serialization::BasicSerializationProperty<std::optional<bool>>* findCorrectValue() const;

    const serialization::BasicSerializationProperty<std::optional<bool>>* m_correctValueView = findCorrectValue();

    std::optional<UniSymbol> m_letter;
    Field<std::optional<UniSymbol>> m_propYletter{this, "letter",
                                                  serialization::FieldAccess<std::optional<UniSymbol>>(m_letter)};
    bool m_isInitialLetter = false;
    Field<bool> m_propYisInitialLetter{this, "isInitialLetter", serialization::FieldAccess<bool>(m_isInitialLetter)};
    bool m_isFirstOrLastLetterInWord = false;
    Field<bool> m_propYisFirstOrLastLetterInWord{this, "isFirstOrLastLetterInWord",
                                                 serialization::FieldAccess<bool>(m_isFirstOrLastLetterInWord)};
    std::optional<WordSearchPuzzle::PlacementMethod> m_placementMethod;
    Field<std::optional<WordSearchPuzzle::PlacementMethod>> m_propYplacementMethod{
        this, "placementMethod",
        serialization::FieldAccess<std::optional<WordSearchPuzzle::PlacementMethod>>(m_placementMethod)};
};

} // namespace JXV::exercise
