#pragma once

// Shared helpers of the number ray, triangle and wheel tests: a thrown BaseException with its site
// and the log it left, a golden document read back through the factories, and a test's own seeds.

#include "TestSupport.h"

#include <Exercise/Element.h>
#include <Exercise/TextElement.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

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
    EXPECT_TRUE(*read == object);
    EXPECT_EQ(savedJson(*read).dump(), golden.dump());
    return read;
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
