// IWordSearchPuzzleDrillforge, the word search generator as exercises and the manager hand it out.
#pragma once

#include <Drillforge/ITypedDrillforgeX.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleExercise.h>

namespace JXV::generator {

// The word search generator as exercises and the generator manager hand it out.
class IWordSearchPuzzleDrillforge : public virtual ITypedDrillforgeX<exercise::IWordSearchPuzzleExercise>
{
public:
    ~IWordSearchPuzzleDrillforge() override = default;
};

} // namespace JXV::generator
