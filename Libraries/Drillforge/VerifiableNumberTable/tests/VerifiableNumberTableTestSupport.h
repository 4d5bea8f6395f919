#pragma once

// Hand-made verifiable number tables for the tests of the exercise and its generator.

#include "../../tests/TestSupport.h"

#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableExercise.h>


#include <array>
#include <initializer_list>
#include <memory>

namespace JXV::exercise::test {

using TableConfig = VerifiableNumberTableExerciseConfig;
using TableScheme = TableConfig::VisibilityScheme;

inline std::shared_ptr<TableConfig> makeTableConfig(int numberSpace = 100, TableScheme scheme = TableScheme::FactorsGiven)
{
    auto config = std::make_shared<TableConfig>();
    config->setNumberSpace(numberSpace);
    config->setVisibilityScheme(scheme);
    return config;
}

// The table of row factors f, g and column factors h, l; the listed cells shown, the others to be found.
inline std::shared_ptr<VerifiableNumberTableExercise> makeTable(int f, int g, int h, int l,
                                                                std::initializer_list<std::size_t> shown,
                                                                std::shared_ptr<TableConfig> config = makeTableConfig())
{
    auto table = std::make_shared<VerifiableNumberTableExercise>(std::move(config));
    table->initializeZeros();
    const std::array<int, 14> numbers{0,         h,         l,         f,         g,
                                      f * h,     f * l,     g * h,     g * l,     f * h + f * l,
                                      g * h + g * l, f * h + g * h, f * l + g * l, (f + g) * (h + l)};
    for (std::size_t i = 0; i < 14; ++i) {
        Element<int>* cell = table->actualElement(i);
        cell->setValue(numbers[i]);
        cell->markAsSolution();
    }
    for (const std::size_t i : shown)
        table->actualElement(i)->markAsFixedValue();
    return table;
}

using generator::test::savedJson;

} // namespace JXV::exercise::test
