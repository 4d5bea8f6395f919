#include "DecompositionTestSupport.h"
#include <fstream>
#include <gtest/gtest.h>
namespace JXV::exercise::test {
TEST(Dump, Dump)
{
    Config config;
    std::ofstream(std::string(VELMORA_TEST_DATA_DIR) + "/config-default.json") << savedJson(config).dump(2) << "\n";
    std::ofstream(std::string(VELMORA_TEST_DATA_DIR) + "/exercise-8-plus-5.json") << savedJson(*withCells(config, {8, 13, 10, 5, 2, 3})).dump(2) << "\n";
}
}
