/*
 * Tests the loaders and savers of the 1.x and 2.0 container generations directly, without the
 * engine between them. A loader turns a container into a data model and reports the version it
 * found through the caller's optional; a saver writes a model, under the version set in it, as a
 * new container. The loading tests cover complete, sparse, broken and oversized input and which
 * kind of failure each gives. The saving tests compare the entries of source and result and check
 * that a failed save leaves no container.
 */
#include "TransfoldTestSupport.h"

#include <Transfold/LoaderFrom_01_06.h>
#include <Transfold/LoaderFrom_02_00.h>
#include <Transfold/SaverFrom_01_06.h>
#include <Transfold/SaverFrom_02_00.h>
#include <Transfold/ZadozudevDataModel_01_06.h>
#include <Transfold/ZadozudevDataModel_02_00.h>

#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/JsonUtils.h>
#include <Core/Migration/MigrationException.h>
#include <Core/testing/CpuTime.h>

namespace JXV::TransfoldTest {
namespace {

using Migration::MigrationException;
using namespace Zadozudev::Migration;

TEST(SupportedVersions, MatchOnIntegerPartsOnly)
{
    const LoaderFrom_01_06 loader;
    // From 1.6 to 1.19 with both ends included makes 14 versions.
    ASSERT_EQ(loader.supportedVersions().size(), 14u);
    EXPECT_EQ(loader.supportedVersions().front().text(), "1.6");
    EXPECT_EQ(loader.supportedVersions().back().text(), "1.19");
    EXPECT_EQ(loader.supportedSuffixes(), (std::vector<QString>{"jxvdoc", "api-jxvdoc"}));
    // The loader reads the api-jxvdoc suffix as well, but the saver offers jxvdoc alone.
    EXPECT_EQ(SaverFrom_01_06().supportedSuffixes(), (std::vector<QString>{"jxvdoc"}));
    // Versions are compared part by part as integers. "01.6" and "1.06" both give 1 and 6 and
    // match; "1.190" has 190 where 19 is needed, and "1.6.0" has one part too many.
    for (const auto& [text, supported] : std::vector<std::pair<QString, bool>>{
             {"1.19", true}, {"1.190", false}, {"1.1", false}, {"1.6.0", false}, {"01.6", true}, {"1.06", true},
             {"2.0", false}, {"", false}}) {
        EXPECT_EQ(loader.supportsVersion(Version(text)), supported) << text.toStdString();
    }
    // Empty lists mean that nothing is supported; even an empty version finds no match in them.
    const LoaderFrom_01_06 empty({}, {});
    EXPECT_FALSE(empty.supportsVersion(Version("1.6")));
    EXPECT_FALSE(empty.supportsVersion(Version()));
    EXPECT_TRUE(LoaderFrom_02_00().supportsVersion(Version("2.0")));
    EXPECT_FALSE(SaverFrom_02_00().supportsVersion(Version("1.19")));
}

class Loading : public WorkFolder
{
protected:
    // Works on a fresh copy of the fixture. The result is null when the loader finds no document,
    // and version keeps what the loader stored even if it throws.
    std::shared_ptr<ZadozudevDataModel_01_06> load(const QString& file, std::optional<Version>& version)
    {
        return std::dynamic_pointer_cast<ZadozudevDataModel_01_06>(LoaderFrom_01_06().load(fixture(file), version));
    }
};

TEST_F(Loading, ReadsEveryEntryOfAContainer)
{
    std::optional<Version> version;
    const auto model = load("v1_06.jxvdoc", version);
    ASSERT_TRUE(model);
    EXPECT_EQ(version->text(), "1.6");
    EXPECT_EQ(model->version().text(), "1.6");
    EXPECT_EQ(model->infoHeader->value("title").toString(), QString::fromUtf8("Wochenplan äöü"));
    ASSERT_TRUE(model->fallbackContent);
    EXPECT_EQ(model->fallbackContent->value("formatVersion").toInt(), 1);
    ASSERT_TRUE(model->fallbackContentFolder);
    EXPECT_TRUE(model->fallbackContentFolder->isFolder());
    EXPECT_EQ(model->preview->name(), "preview.jpg");
    ASSERT_TRUE(model->structure);
    // The 1.x model keeps the structure as raw bytes. They are compared with what KZip reads from
    // the untouched fixture, independently of the loader.
    EXPECT_EQ(*model->structure, zipEntries(fixtureFile("v1_06.jxvdoc")).at("qv2.mvd"));
}

TEST_F(Loading, OptionalEntriesMayBeMissing)
{
    std::optional<Version> version;
    const auto model = load("v1_19_bare.jxvdoc", version);
    ASSERT_TRUE(model);
    // The parts are the integers 1 and 19; read as a decimal number, 1.19 would wrongly sort
    // before 1.6.
    EXPECT_EQ(model->version().parts(), (std::vector<int>{1, 19}));
    EXPECT_TRUE(model->infoHeader);
    EXPECT_TRUE(model->preview);
    EXPECT_FALSE(model->fallbackContent);
    EXPECT_FALSE(model->fallbackContentFolder);
    EXPECT_FALSE(model->structure);
}

TEST_F(Loading, AContainerWithoutVersionEntryIsNoDocument)
{
    for (const char* file : {"no_version.jxvdoc", "capital_version.jxvdoc"}) {
        // Starts with a value so that the test sees the loader clear it, not merely leave it
        // alone.
        std::optional<Version> version = Version("9.9");
        // A container without a version entry gives null rather than an exception, unlike one that
        // has a version but lacks a required entry.
        EXPECT_FALSE(load(file, version)) << file;
        EXPECT_FALSE(version) << file;
    }
}

TEST_F(Loading, MissingRequiredEntriesFailWithCodeOne)
{
    for (const auto& [file, message] : std::vector<std::pair<QString, std::string>>{
             {"no_info.jxvdoc", "No info.json sourceFile found!"}, {"no_preview.jxvdoc", "No preview.jpg sourceFile found!"}}) {
        std::optional<Version> version;
        // A try block is used because message, code and function name are all checked; ADD_FAILURE
        // is reached only when nothing was thrown.
        try {
            load(file, version);
            ADD_FAILURE() << file.toStdString();
        } catch (const MigrationException& error) {
            EXPECT_EQ(error.what(), message);
            EXPECT_EQ(error.errorCode(), 1);
            EXPECT_FALSE(error.functionName().empty());
        }
        // The version was found before the entry was missed.
        EXPECT_EQ(version->text(), "1.6");
    }
}

// Damaged or hostile containers fail with a clear exception, never a crash, a hang or a huge
// allocation: the entries are measured from the archive's directory before they are read.
TEST_F(Loading, HostileContainersFailClearly)
{
    // CPU time of this thread is measured instead of elapsed time, so a busy machine cannot make
    // the limit below fail.
    const double started = threadCpuMilliseconds();
    // The reason separates the kinds of failure: a syntax version that is not accepted, content
    // that gives no usable object, and an entry over the size limit.
    for (const auto& [file, reason] : std::vector<std::pair<QString, int>>{
             {"syntax_1_1.jxvdoc", FileLoadReason::InvalidVersionNumber},
             {"info_array.jxvdoc", FileLoadReason::Empty},
             {"info_huge_number.jxvdoc", FileLoadReason::Empty},
             {"info_deep.jxvdoc", FileLoadReason::Empty},
             {"info_50mb.jxvdoc", FileLoadReason::TooBig},
             {"zero_gib.jxvdoc", FileLoadReason::TooBig}}) {
        std::optional<Version> version;
        try {
            load(file, version);
            ADD_FAILURE() << file.toStdString();
        } catch (const FileLoadException& error) {
            ASSERT_EQ(error.errors.size(), 1u);
            EXPECT_EQ(error.errors.front().second.reason, reason) << file.toStdString();
        }
    }
    // Nothing here inflates the big entries: reading them would take seconds.
    EXPECT_LT(threadCpuMilliseconds() - started, 3000.0);
}

TEST_F(Loading, OddButReadableEntriesAreCarriedUnchanged)
{
    // A syntax version of the wrong type counts as none: the content is not interpreted.
    {
        // Declared in its own block so that the checks below start with a fresh version.
        std::optional<Version> version;
        EXPECT_TRUE(load("info_syntax_number.jxvdoc", version));
    }
    // A truncated archive has no directory: no version entry is found.
    std::optional<Version> version;
    EXPECT_FALSE(load("truncated.jxvdoc", version));
    // Names that would leave the archive are never entries.
    const auto model = load("dotdot.jxvdoc", version);
    ASSERT_TRUE(model);
    EXPECT_FALSE(fixture("dotdot.jxvdoc")->child("../escape.txt")->exists());
}

TEST_F(Loading, APlainFolderNamedLikeAContainerIsReadAsAFolder)
{
    // zipEntries returns files only, so this folder is made explicitly; the loop creates the
    // parent of each file it writes.
    QDir(work("")).mkpath("plain.jxvdoc/FallbackContentSource");
    for (const auto& [name, bytes] : zipEntries(fixtureFile("v1_19.jxvdoc"))) {
        QFile file(work("plain.jxvdoc/" + name));
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::optional<Version> version;
    // load() is not used here, since it would copy a fixture of that name instead of opening the
    // folder just built.
    const auto model = std::dynamic_pointer_cast<ZadozudevDataModel_01_06>(LoaderFrom_01_06().load(path("plain.jxvdoc"), version));
    ASSERT_TRUE(model);
    EXPECT_EQ(version->text(), "1.19");
    EXPECT_TRUE(model->fallbackContentFolder->isFolder());
    // The same entry differs by where it lies: read directly inside an archive, but not in a plain
    // folder.
    EXPECT_FALSE(model->preview->isReadDirectly());
    EXPECT_TRUE(fixture("v1_19.jxvdoc")->child("preview.jpg")->isReadDirectly());
}

class Saving : public WorkFolder
{
protected:
    // Creates the target folder up front, so that a test can tell an empty folder from a missing
    // one.
    void SetUp() override
    {
        WorkFolder::SetUp();
        QDir(work("")).mkpath("out");
    }
};

// Each generation's container goes through the saver with its version stepped to 1.19: the entries
// come back byte for byte, the JSON ones member for member.
TEST_F(Saving, RoundTripsKeepEveryEntry)
{
    for (const char* file : {"v1_06.jxvdoc", "v1_12.jxvdoc", "v1_19.jxvdoc"}) {
        std::optional<Version> version;
        const auto model = LoaderFrom_01_06().load(fixture(file), version);
        ASSERT_TRUE(model) << file;
        // The saver names the version entry after the model's version, so this line alone turns
        // 1.6.version into 1.19.version.
        model->setVersion(Version("1.19"));
        const auto written = SaverFrom_01_06().save(model, path("out"), "Report");
        EXPECT_EQ(written->toString(), work("out/Report.jxvdoc"));
        auto source = zipEntries(fixtureFile(file));
        auto result = zipEntries(work("out/Report.jxvdoc"));
        ASSERT_TRUE(result.count("1.19.version")) << file;
        EXPECT_TRUE(result.at("1.19.version").isEmpty());
        // A source that is already 1.19 has the same entry name before and after, so there is no
        // old one to miss.
        if (version->text() != "1.19") {
            EXPECT_FALSE(result.count(version->text() + ".version")) << file;
        }
        // The version entries are taken out on both sides. Equal sizes and every source name found
        // in the result then prove that the two sets of names are the same.
        source.erase(version->text() + ".version");
        result.erase("1.19.version");
        ASSERT_EQ(source.size(), result.size()) << file;
        for (const auto& [name, bytes] : source) {
            ASSERT_TRUE(result.count(name)) << name.toStdString();
            // JSON entries are compared after parsing, because the saver formats them anew,
            // indented by four spaces; the others must match byte for byte.
            if (name.endsWith(".json")) {
                EXPECT_EQ(jsonObject(result.at(name)), jsonObject(bytes)) << name.toStdString();
                EXPECT_TRUE(result.at(name).contains("\n    \"")) << "indented " << name.toStdString();
            } else {
                EXPECT_EQ(result.at(name), bytes) << name.toStdString();
            }
        }
        // The next round writes the same name and must not find entries of this one.
        QFile::remove(work("out/Report.jxvdoc"));
    }
}

TEST_F(Saving, AModelOfAnotherGenerationWritesNothing)
{
    const auto model20 = std::make_shared<ZadozudevDataModel_02_00>(Version("2.0"));
    const auto model16 = std::make_shared<ZadozudevDataModel_01_06>(Version("1.6"));
    // Each saver gets the other generation's model, and the last row none at all. SaverFrom_02_00
    // fits into this list because it derives from SaverFrom_01_06.
    for (const auto& [saver, model] : std::vector<std::pair<std::shared_ptr<SaverFrom_01_06>, std::shared_ptr<Migration::IDataModel>>>{
             {std::make_shared<SaverFrom_01_06>(), model20},
             {std::make_shared<SaverFrom_02_00>(), model16},
             {std::make_shared<SaverFrom_01_06>(), nullptr}}) {
        try {
            saver->save(model, path("out"), "Report");
            ADD_FAILURE();
        } catch (const MigrationException& error) {
            EXPECT_STREQ(error.what(), "Unknown Data Model!");
            EXPECT_EQ(error.errorCode(), 2);
        }
        // The folder stays empty, so the model is refused before the first entry is written.
        EXPECT_TRUE(QDir(work("out")).isEmpty());
    }
}

TEST_F(Saving, AFailedEntryFailsTheSaveAndLeavesNoContainer)
{
    std::optional<Version> version;
    const auto model = std::dynamic_pointer_cast<ZadozudevDataModel_01_06>(LoaderFrom_01_06().load(fixture("v1_06.jxvdoc"), version));
    ASSERT_TRUE(model);
    // The preview is gone from its source by the time the saver copies it.
    model->preview = fixture("v1_06.jxvdoc")->child("missing.jpg");
    try {
        SaverFrom_01_06().save(model, path("out"), "Report");
        ADD_FAILURE();
    } catch (const MigrationException& error) {
        EXPECT_EQ(error.errorCode(), 3);
        // Only the start is compared, as the rest of the message names the file.
        EXPECT_TRUE(std::string(error.what()).starts_with("Failed to write '")) << error.what();
    }
    EXPECT_FALSE(QFile::exists(work("out/Report.jxvdoc")));
    // Entries are collected before the archive is written. Had info.json stayed collected after
    // the failure, it would show up here and could end up in a later container.
    EXPECT_FALSE(path("out/Report.jxvdoc")->child("info.json")->exists()) << "nothing stays collected";
}

TEST_F(Saving, EntriesOfOneContainerAreWrittenInOneGo)
{
    std::optional<Version> version;
    const auto model = LoaderFrom_01_06().load(fixture("v1_06.jxvdoc"), version);
    // The counter is shared by the whole process, so only the difference counts. It is read after
    // loading, which leaves just the save between the two readings.
    const auto before = FileSystem::ArchiveCacheProvider::commitCount();
    SaverFrom_01_06().save(model, path("out"), "Report");
    EXPECT_EQ(FileSystem::ArchiveCacheProvider::commitCount() - before, 1);
}

TEST_F(Saving, Generation20RoundTripsWithACompactStructure)
{
    std::optional<Version> version;
    const auto model = std::dynamic_pointer_cast<ZadozudevDataModel_02_00>(LoaderFrom_02_00().load(fixture("v2_00.jxvdoc"), version));
    ASSERT_TRUE(model);
    EXPECT_EQ(version->text(), "2.0");
    // In this generation the structure is a JSON object, not raw bytes. It is replaced by a tiny
    // one so that the compact form can be compared exactly.
    model->structure = std::make_shared<QJsonObject>(QJsonObject{{"a", 1}});
    SaverFrom_02_00().save(model, path("out"), "Twenty");
    const auto result = zipEntries(work("out/Twenty.jxvdoc"));
    EXPECT_EQ(result.at("structure.json"), "{\"a\":1}");
    EXPECT_TRUE(result.count("2.0.version"));
    // The 1.x entry for the structure must not appear beside structure.json.
    EXPECT_FALSE(result.count("qv2.mvd"));
    EXPECT_EQ(result.at("preview.jpg"), zipEntries(fixtureFile("v2_00.jxvdoc")).at("preview.jpg"));

    // The structure is required in this generation alone.
    try {
        LoaderFrom_02_00().load(fixture("v2_00_nostructure.jxvdoc"), version);
        ADD_FAILURE();
    } catch (const MigrationException& error) {
        EXPECT_STREQ(error.what(), "No structure.json file found!");
        EXPECT_EQ(error.errorCode(), 1);
    }
    // The 1.x loader accepts the same container: a missing structure is no error for it, and it
    // does not refuse version 2.0 but only reports it.
    EXPECT_TRUE(LoaderFrom_01_06().load(fixture("v2_00_nostructure.jxvdoc"), version));
    // The loader leaves the version to the engine.
    EXPECT_EQ(version->text(), "2.0");
}

} // namespace
} // namespace JXV::TransfoldTest
