#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleCell.h>

#include <gtest/gtest.h>
