// IWordSearchPuzzleCell, one grid position of a word search: its letter and the word placed through it.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WordSearchPuzzle/PlacementMethod.h>

#include <Exercise/IElement.h>

#include <Lexica/UniSymbol.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::exercise {

// One grid position of a word search: the letter shown there and what the generator recorded when
// it placed a word through it. The element's correct value is the solution mark.
class JXV_DRILLFORGE_EXPORT IWordSearchPuzzleCell : public virtual IElement
{
public:
    // Exported for the model library; no JSON type.
    static const std::string s_objectTypeID_WordSearchPuzzleCell;

    ~IWordSearchPuzzleCell() override = default;

    virtual std::shared_ptr<IWordSearchPuzzleCell> clone() const = 0;
    // The other must be a WordSearchPuzzleCell; anything else leaves this cell as it is.
    virtual IWordSearchPuzzleCell& operator=(const IWordSearchPuzzleCell& other) = 0;
    virtual const std::optional<UniSymbol>& letter() const = 0;
    virtual void setLetter(const std::optional<UniSymbol>& letter) = 0;
    virtual bool isInitialLetter() const = 0;
    virtual void setIsInitialLetter(bool initial) = 0;
    // The correct value is set and true.
    virtual bool isPartOfSolution() const = 0;
    // Sets the correct value; throws BaseException when the incorrect values hold it.
    virtual void setPartOfSolution(bool part) = 0;
    virtual bool isFirstOrLastLetterInWord() const = 0;
    virtual void setIsFirstOrLastLetterInWord(bool firstOrLast) = 0;
    virtual std::optional<WordSearchPuzzle::PlacementMethod> placementMethod() const = 0;
    virtual void setPlacementMethod(std::optional<WordSearchPuzzle::PlacementMethod> method) = 0;
};

} // namespace JXV::exercise
