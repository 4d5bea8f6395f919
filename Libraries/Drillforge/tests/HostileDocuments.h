#pragma once

// The table-driven walk over hostile stored exercises that every exercise kind's tests share.

#include "TestSupport.h"

#include <Serialization/Json.h>

#include <Core/BaseException.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::generator::test {

// A row of a hostile-document table: what it is, the change that makes the document from a good
// one, and the key the read error names in quotes ("" when the document reads). A kind whose
// check needs more per row declares its own row with these three members.
struct HostileDocument
{
    const char* what;
    std::function<void(serialization::Json&)> change;
    const char* key = "";
};

// A row whose document is a golden file of tests/data, read as it stands.
inline HostileDocument goldenDocument(const char* file)
{
    return {file, [file](serialization::Json& json) { json = readGolden(file); }};
}

// A row whose document is the text given.
inline HostileDocument documentText(const char* what, std::string text)
{
    return {what, [text = std::move(text)](serialization::Json& json) { json = serialization::parseJson(text); }};
}

// Reads each row's document (good changed by the row) through the process's factories. A row with
// a key must fail with a BaseException naming that key in quotes; any other must read, and
// check(row, exercise) then judges what was read. Reading and check together stay under
// cpuMilliseconds of the thread's CPU time per row: a hang or work without bound fails, a busy
// machine does not.
template <class Exercise, class Row, class Check>
void checkHostileDocuments(const serialization::Json& good, const std::vector<Row>& rows, double cpuMilliseconds,
                           Check&& check)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        serialization::Json json = good;
        row.change(json);
        const ThreadCpuTimer cpu;
        std::shared_ptr<Exercise> read;
        const std::string error = thrownMessage<BaseException>([&] { read = readThroughFactory<Exercise>(json); });
        if (*row.key) {
            EXPECT_NE(error.find(std::string("'") + row.key + "'"), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(error, "");
        ASSERT_NE(read, nullptr);
        check(row, *read);
        EXPECT_LT(cpu.milliseconds(), cpuMilliseconds);
    }
}

} // namespace JXV::generator::test
