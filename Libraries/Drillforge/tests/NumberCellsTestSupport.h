#pragma once

// Shared helpers of the number ray, triangle and wheel tests: a thrown BaseException with its site
// and the log it left, a golden document read back through the factories, and a test's own seeds.

#include "TestSupport.h"

#include <Exercise/Element.h>
#include <Exercise/TextElement.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::generator::test {

// What a call threw: the message and the site of a BaseException, and the warnings logged meanwhile.
struct Thrown
{
    std::string message;
    std::string sourceFile;
    std::string line;
    std::string function;
    std::vector<std::string> warnings;
};

inline Thrown thrownBy(const std::function<void()>& call)
{
    const LogCapture log;
    Thrown thrown;
    try {
        call();
    } catch (const BaseException& e) {
        thrown.message = e.what();
        thrown.sourceFile = e.sourceFile();
        thrown.line = e.sourceLine();
        thrown.function = e.functionName();
    } catch (const std::exception& e) {
        thrown.message = std::string("other: ") + e.what();
    }
    thrown.warnings = log.warnings();
    return thrown;
}

// The golden file equals what object saves, and reads back through the factory manager of the
// process as an equal object that saves the same text.
template <class T>
std::shared_ptr<T> expectGoldenRoundTrip(const std::string& file, const T& object)
{
    SCOPED_TRACE(file);
    const serialization::Json golden = readGolden(file);
    EXPECT_EQ(savedJson(object).dump(2), golden.dump(2));
    const std::shared_ptr<T> read = readThroughFactory<T>(golden);
    EXPECT_NE(read, nullptr);
    if (!read)
        return nullptr;
    EXPECT_EQ(read->differingProperties(object, false), std::vector<std::string>());
    EXPECT_EQ(savedJson(*read).dump(), golden.dump());
    return read;
}

// Both classes' factories answer to their type texts and to the run-time type names.
template <class Config, class Exercise>
void expectFactoriesAnswer(const std::string& configText, const std::string& exerciseText)
{
    const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    for (const auto& [type, key] : std::vector<std::pair<const std::type_info*, std::string>>{
             {&typeid(Config), configText},
             {&typeid(Config), typeid(Config).name()},
             {&typeid(Exercise), exerciseText},
             {&typeid(Exercise), typeid(Exercise).name()}})
        EXPECT_NE(manager->getFactory(*type, serialization::Json{{"$(type)", key}}), nullptr) << key;
}

// Every change makes a copy of a default configuration differ from it; a copy and an assignment
// compare equal.
template <class Config>
void expectEachChangeDiffers(const std::vector<std::pair<const char*, std::function<void(Config&)>>>& changes)
{
    const Config source;
    for (const auto& [name, change] : changes) {
        Config copy(source);
        EXPECT_TRUE(copy == source) << name;
        change(copy);
        EXPECT_FALSE(copy == source) << name;
        Config assigned;
        assigned = copy;
        EXPECT_TRUE(assigned == copy) << name;
    }
}

// The four indexed operations of an exercise of counted number cells, each with the line of its
// site: the last index inside works, the first outside (and the largest) throws at that site, logs
// the throw-site warning and changes nothing.
template <class Exercise>
void expectNumberIndexSites(const std::function<std::shared_ptr<Exercise>()>& make, std::size_t firstOutside,
                            const std::string& source, const std::array<std::string, 4>& lines)
{
    struct Operation
    {
        const char* function;
        std::function<void(Exercise&, std::size_t)> call;
    };
    const std::vector<Operation> operations = {
        {"numberValue", [](Exercise& e, std::size_t i) { e.numberValue(i); }},
        {"isNumberSolution", [](Exercise& e, std::size_t i) { e.isNumberSolution(i); }},
        {"setNumberValue", [](Exercise& e, std::size_t i) { e.setNumberValue(i, 1); }},
        {"markNumberAsSolution", [](Exercise& e, std::size_t i) { e.markNumberAsSolution(i, true); }},
    };
    for (std::size_t op = 0; op < operations.size(); ++op) {
        const Operation& operation = operations[op];
        SCOPED_TRACE(operation.function);
        EXPECT_EQ(thrownBy([&] { operation.call(*make(), firstOutside - 1); }).message, "");
        for (const std::size_t index : {firstOutside, firstOutside + 1, SIZE_MAX}) {
            const auto exercise = make();
            const auto before = savedJson(*exercise);
            const auto thrown = thrownBy([&] { operation.call(*exercise, index); });
            EXPECT_EQ(thrown.message, "Number index out of range");
            EXPECT_EQ(thrown.sourceFile.rfind(source, 0), 0u) << thrown.sourceFile;
            EXPECT_EQ(thrown.line, lines[op]);
            EXPECT_EQ(thrown.function, operation.function);
            ASSERT_EQ(thrown.warnings.size(), 1u);
            EXPECT_EQ(thrown.warnings[0], source + ".cpp(" + lines[op] + "): [" + operation.function +
                                              "] Exception thrown! Number index out of range");
            EXPECT_EQ(savedJson(*exercise), before);
        }
    }
}

inline std::shared_ptr<exercise::Element<int>> givenCell(int value)
{
    return std::make_shared<exercise::Element<int>>(value);
}

inline std::shared_ptr<exercise::Element<int>> solutionCell(int value)
{
    auto cell = std::make_shared<exercise::Element<int>>(value);
    cell->markAsSolution();
    return cell;
}

} // namespace JXV::generator::test
