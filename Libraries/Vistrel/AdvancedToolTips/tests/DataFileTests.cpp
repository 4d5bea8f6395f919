// The tooltip data file, plain and enciphered, and the configuration file.

#include "AdvancedToolTipTestSupport.h"

#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipConfig.h>

#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace JXV {
namespace {

using tooltiptest::readFile;
using tooltiptest::record;
using tooltiptest::writeFile;

// One record with only a link, one with video and preview, and one without fields that toJsonText
// leaves out, so a file written from this table holds two.
AdvancedToolTipTable twoControls()
{
    return {{"helpButton", record({}, "https://example.invalid/help?topic=tables", {})},
            {"copyButton", record("C:/Videos/copy.mp4", {}, "$(PreInstalledAdvancedToolTips)/AdvancedToolTips.jxvres/copy.jpg")},
            {"removedButton", record({}, {}, {})}};
}

struct DataFile : ::testing::Test
{
    tooltiptest::Environment env;
    QString file(const QString& name) const { return env.userData() + "/" + name; }
    // Constructing the source reads the file at once, so a test must write the file before calling
    // this.
    std::unique_ptr<FileBasedAdvancedToolTipDataSource> source(const QString& name) const
    {
        return std::make_unique<FileBasedAdvancedToolTipDataSource>(env.path(file(name)));
    }
};

// Compares the written text byte for byte with a stored sample, then reads it back through a
// second source.
TEST_F(DataFile, WritesTheGoldenTextAndReadsItBack)
{
    writeFile(file("data.json"), "{}");
    auto written = source("data.json");
    written->adaptData(twoControls());
    const QByteArray golden = readFile(TOOLTIP_TEST_DATA_DIR "/TwoControls.json");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(file("data.json")).toStdString(), golden.toStdString());

    AdvancedToolTipTable expected = twoControls();
    // The record without fields is gone from the memory of the writing source too, as adaptData
    // erases instead of storing it.
    expected.erase("removedButton");
    EXPECT_EQ(source("data.json")->data(), expected);
    EXPECT_EQ(written->data(), expected);
}

// Checks the sample itself with an independent tool: Python's json.tool also indents by four
// spaces and ends with a newline, so a sorted file in that form comes out unchanged.
TEST_F(DataFile, GoldenTextIsWhatJsonToolSortsItTo)
{
    const QString python = QStandardPaths::findExecutable("python3");
    ASSERT_FALSE(python.isEmpty()) << "python3 (Debian python3) is needed";
    QProcess tool;
    tool.start(python, {"-m", "json.tool", "--sort-keys", TOOLTIP_TEST_DATA_DIR "/TwoControls.json"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.readAllStandardOutput().toStdString(), readFile(TOOLTIP_TEST_DATA_DIR "/TwoControls.json").toStdString());
}

// Reads an enciphered file both with the separate program and with the data source, then makes
// sure that a change is refused without touching the file.
TEST_F(DataFile, EncipheredFileIsReadThroughTheProgramAndNeverWritten)
{
    const QByteArray plain = FileBasedAdvancedToolTipDataSource::toJsonText(twoControls());
    const QByteArray enciphered = FileBasedAdvancedToolTipDataSource::encipher(plain);
    EXPECT_NE(enciphered, plain);
    EXPECT_EQ(enciphered.size(), plain.size()) << "no header";
    writeFile(file("AdvancedToolTipData.ejson"), enciphered);

    QProcess program;
    program.start(TOOLTIP_DECIPHER_PROGRAM, {file("AdvancedToolTipData.ejson")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), plain.toStdString());

    auto data = source("AdvancedToolTipData.ejson");
    // Two, because the record without fields was never written.
    EXPECT_EQ(data->data().size(), 2u);
    LogCapture log;
    try {
        data->adaptData({{"helpButton", record({}, {}, {})}});
        ADD_FAILURE() << "writing an enciphered file";
    } catch (const BaseException& e) {
        EXPECT_STREQ(e.what(), "Trying to save a unencrypted AdvancedToolTipData.ejson!");
        EXPECT_EQ(e.functionName(), "storeData");
    }
    // The throw comes before any write, so the file still has its old bytes even though the entry
    // has left the table.
    EXPECT_EQ(readFile(file("AdvancedToolTipData.ejson")), enciphered);
    EXPECT_EQ(data->data().count("helpButton"), 0u) << "the merge stays in memory";

    // Only the exact lower-case suffix is enciphered.
    writeFile(file("Data.EJSON"), plain);
    // This file holds plain text, so reading two records proves that it was not deciphered, and
    // the write after it succeeds.
    auto capitals = source("Data.EJSON");
    EXPECT_EQ(capitals->data().size(), 2u);
    capitals->adaptData({{"helpButton", record({}, {}, {})}});
    EXPECT_TRUE(readFile(file("Data.EJSON")).startsWith("{\n    \"copyButton\""));

    QProcess missing;
    missing.start(TOOLTIP_DECIPHER_PROGRAM, {file("nothing.ejson")});
    ASSERT_TRUE(missing.waitForFinished(60000));
    EXPECT_EQ(missing.exitCode(), 1);
}

TEST_F(DataFile, EdgeCasesOfReading)
{
    // expected is the table right after reading, writtenBack the file after storing it unchanged.
    // They differ where a record has no fields: it stays in memory but is dropped from the text.
    struct Case
    {
        const char* name;
        QByteArray text;
        AdvancedToolTipTable expected;
        QByteArray writtenBack;
    };
    // The version member is not filtered out. It is read like a control's id, gives a record
    // without fields because its value is a string, and so disappears on writing.
    const std::vector<Case> cases = {
        {"empty object", "{}", {}, "{\n}\n"},
        {"values that are no objects", R"({"a": "text", "b": 5, "c": [1]})",
         {{"a", record({}, {}, {})}, {"b", record({}, {}, {})}, {"c", record({}, {}, {})}}, "{\n}\n"},
        {"number as a field", R"({"a": {"localVideoFile": 12, "other": "x"}})", {{"a", record("", {}, {})}},
         "{\n    \"a\": {\n        \"localVideoFile\": \"\"\n    }\n}\n"},
        {"syntax version 1.0", R"({"SyntaxVersion": "1.0", "a": {"webLink": "http://x"}})",
         {{"SyntaxVersion", record({}, {}, {})}, {"a", record({}, "http://x", {})}},
         "{\n    \"a\": {\n        \"webLink\": \"http://x\"\n    }\n}\n"},
        {"array root", "[1, 2]", {}, "{\n}\n"},
    };
    for (const auto& [name, text, expected, writtenBack] : cases) {
        writeFile(file("case.json"), text);
        auto data = source("case.json");
        EXPECT_EQ(data->state(), IAdvancedToolTipDataSource::Online) << name;
        EXPECT_EQ(data->data(), expected) << name;
        data->storeData();
        EXPECT_EQ(readFile(file("case.json")).toStdString(), writtenBack.toStdString()) << name;
    }
}

// Every text is tried through both readers. Version 1.0 is the newest accepted, so a higher minor
// version is refused just like a higher major one.
TEST_F(DataFile, RefusedFilesThrowFileLoadException)
{
    // So many open brackets must end in a parse error and not in recursion that exhausts the
    // stack.
    QByteArray deep(100000, '[');
    // FF and FE never occur in UTF-8, and C3 opens a two-byte sequence that the quote after it
    // does not continue.
    QByteArray notUtf8 = R"({"a": {"webLink": ")";
    notUtf8 += QByteArray("\xff\xfe\xc3", 3) + "\"}}";
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"syntax 1.1", R"({"SyntaxVersion": "1.1"})"},
        {"syntax 2.0", R"({"SyntaxVersion": "2.0"})"},
        {"empty", ""},
        {"not JSON", "{\"a\": "},
        {"deep nesting", "{\"a\": " + deep},
        {"not UTF-8", notUtf8},
    };
    for (const auto& [name, text] : cases) {
        for (const QString suffix : {"json", "ejson"}) {
            // Enciphered first, so that after deciphering the parser meets the same faulty text as
            // in the plain file.
            writeFile(file("bad." + suffix), suffix == "ejson" ? FileBasedAdvancedToolTipDataSource::encipher(text) : text);
            EXPECT_THROW(source("bad." + suffix), FileLoadException) << name << " " << suffix.toStdString();
        }
    }
}

// Both readers must refuse by size alone; the bound on CPU time would expose parsing or
// deciphering of the content.
TEST_F(DataFile, HugeFilesAreRefusedWithoutBeingRead)
{
    QFile big(file("big.ejson"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets a length of 52428800 bytes without passing any content through the test.
    ASSERT_TRUE(big.resize(50 * 1024 * 1024));
    big.close();
    QFile::copy(file("big.ejson"), file("big.json"));
    const ThreadCpuTimer cpu;
    for (const char* name : {"big.ejson", "big.json"}) {
        try {
            source(name);
            ADD_FAILURE() << name;
        } catch (const FileLoadException& e) {
            ASSERT_FALSE(e.errors.empty());
            EXPECT_EQ(e.errors.front().second.reason, FileLoadReason::TooBig) << name;
        }
    }
    EXPECT_LT(cpu.milliseconds(), 5000.0) << "read instead of refused";
}

// A null path and a missing file give Offline with no exception; a folder stays Online with an
// empty table, and only writing to it fails.
TEST_F(DataFile, MissingFilesAndFoldersAreNoError)
{
    int changes = 0;
    FileBasedAdvancedToolTipDataSource none(nullptr);
    EXPECT_EQ(none.state(), IAdvancedToolTipDataSource::Offline);
    auto missing = source("missing.json");
    EXPECT_EQ(missing->state(), IAdvancedToolTipDataSource::Offline);
    EXPECT_TRUE(missing->data().empty());
    nod::scoped_connection c = missing->connectStateChanged([&](auto) { ++changes; });
    // The source is Offline already, so this must not emit; the switch to Online then counts as
    // the first change.
    missing->setState(IAdvancedToolTipDataSource::Offline);
    EXPECT_EQ(changes, 0);
    missing->setState(IAdvancedToolTipDataSource::Online);
    EXPECT_EQ(changes, 1);

    QDir().mkpath(file("folder.json"));
    auto folder = source("folder.json");
    EXPECT_EQ(folder->state(), IAdvancedToolTipDataSource::Online);
    EXPECT_TRUE(folder->data().empty());
    // A write that fails is reported, never taken for success.
    EXPECT_THROW(folder->adaptData({{"a", record({}, "http://a", {})}}), BaseException);
}

// Record "a" loses its video and preview, as the new record replaces it whole and is not merged
// field by field. "b" is removed, and the unknown "zz" without fields adds nothing.
TEST_F(DataFile, AdaptDataReplacesWholeRecordsAndRemovesEmptyOnes)
{
    writeFile(file("data.json"), R"({"a": {"localVideoFile": "v.mp4", "previewFile": "p.jpg"}, "b": {"webLink": "http://b"}})");
    auto data = source("data.json");
    data->adaptData({{"a", record({}, "http://a", {})}, {"b", record({}, {}, {})}, {"zz", record({}, {}, {})}});
    EXPECT_EQ(readFile(file("data.json")).toStdString(), "{\n    \"a\": {\n        \"webLink\": \"http://a\"\n    }\n}\n");
}

TEST(AdvancedToolTipConfig, ReadsMembersOverTheDefaults)
{
    tooltiptest::Environment env;
    const QString name = env.userData() + "/AdvancedToolTipConfig.json";
    const AdvancedToolTipConfig defaults;
    // The file does not exist yet, which yields the defaults; an empty file, by contrast, is
    // refused at the end of this test.
    EXPECT_EQ(AdvancedToolTipConfig::read(env.path(name)), defaults);
    EXPECT_EQ(defaults.maxPreviewWidth, 64);
    EXPECT_EQ(defaults.maxPreviewHeight, 36);
    EXPECT_EQ(defaults.webLinkWithPreviewColor, "purple");

    // Builds an expected value from the defaults and one change, so each case names only what
    // differs.
    const auto with = [](auto change) {
        AdvancedToolTipConfig config;
        change(config);
        return config;
    };
    // A member of the wrong type does not fall back to its default: the string "3" gives a delay
    // of 0 and the number 5 an empty colour. 2.0 counts as the integer 2, and unknown members are
    // ignored.
    const std::vector<std::pair<QByteArray, AdvancedToolTipConfig>> cases = {
        {"{}", defaults},
        {R"({"maxPreviewWidth": 120})", with([](auto& c) { c.maxPreviewWidth = 120; })},
        {R"({"delayInSec": "3"})", with([](auto& c) { c.delayInSec = 0; })},
        {R"({"delayInSec": 2.5, "maxPreviewHeight": 2.0})", with([](auto& c) { c.maxPreviewHeight = 2; })},
        {R"({"videoColor": 5, "webLinkColor": "green", "other": 1})", with([](auto& c) {
             c.videoColor = "";
             c.webLinkColor = "green";
         })},
        {R"({"SyntaxVersion": "1.0", "previewOnlyColor": "pink"})", with([](auto& c) { c.previewOnlyColor = "pink"; })},
    };
    for (const auto& [text, expected] : cases) {
        writeFile(name, text);
        EXPECT_EQ(AdvancedToolTipConfig::read(env.path(name)), expected) << text.toStdString();
    }
    for (const QByteArray text : {R"({"SyntaxVersion": "1.1"})", R"({"SyntaxVersion": "2.0"})", "", "nonsense"}) {
        writeFile(name, text);
        EXPECT_THROW(AdvancedToolTipConfig::read(env.path(name)), FileLoadException) << text.toStdString();
    }
}

} // namespace
} // namespace JXV
