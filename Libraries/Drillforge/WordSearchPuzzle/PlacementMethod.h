// PlacementMethod, the eight directions a hidden word may run in.
#pragma once

#include <Serialization/EnumNameTable.h>

#include <array>
#include <cstdint>

namespace JXV::exercise::WordSearchPuzzle {

// The eight directions a hidden word may run in; a cell outside every word has none.
enum class PlacementMethod : std::int32_t
{
    Horizontal = 1,
    HorizontalReversed = 2,
    Vertical = 3,
    VerticalReversed = 4,
    DiagonalUlLr = 5,
    DiagonalUlLrReversed = 6,
    DiagonalLlUr = 7,
    DiagonalLlUrReversed = 8
};

// Stored by name; an unknown value writes "Horizontal", an unknown name reads as Horizontal.
JXV_SERIALIZATION_ENUM(PlacementMethod, {{PlacementMethod::Horizontal, "Horizontal"},
                                         {PlacementMethod::HorizontalReversed, "HorizontalReversed"},
                                         {PlacementMethod::Vertical, "Vertical"},
                                         {PlacementMethod::VerticalReversed, "VerticalReversed"},
                                         {PlacementMethod::DiagonalUlLr, "DiagonalUlLr"},
                                         {PlacementMethod::DiagonalUlLrReversed, "DiagonalUlLrReversed"},
                                         {PlacementMethod::DiagonalLlUr, "DiagonalLlUr"},
                                         {PlacementMethod::DiagonalLlUrReversed, "DiagonalLlUrReversed"}})

// In ascending order, as the generator walks them.
inline constexpr std::array<PlacementMethod, 8> allPlacementMethods{
    PlacementMethod::Horizontal,   PlacementMethod::HorizontalReversed,   PlacementMethod::Vertical,
    PlacementMethod::VerticalReversed, PlacementMethod::DiagonalUlLr, PlacementMethod::DiagonalUlLrReversed,
    PlacementMethod::DiagonalLlUr, PlacementMethod::DiagonalLlUrReversed};

// The older in-memory form of a cell, the input of WordSearchPuzzleCell::fromOldVersion.
struct OldWordSearchPuzzleCell
{
    char16_t letter = 0;
    bool isInitialLetter = false;
    bool isPartOfSolution = false;
    bool isFirstOrLastLetterInWord = false;
    PlacementMethod placementMethod = PlacementMethod::Horizontal;
};

} // namespace JXV::exercise::WordSearchPuzzle
