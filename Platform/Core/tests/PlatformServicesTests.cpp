/*
 * Exercises several services that do not depend on each other: a typed key-value memory with a
 * file-backed form, paths built from named locations, version ordering, configuration values with
 * rights, and a switch that reports its changes. Each test builds its own objects, so no values
 * pass between tests. Tests that touch the disk work below a QTemporaryDir, which deletes its
 * folder when it goes out of scope. The save test depends on the order of writes, event loop turns
 * and destruction, so its steps cannot be rearranged freely.
 */
#include <Core/BaseException.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/LogCapture.h>
#include <Core/Version.h>
#include <Core/Switchable.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/ApplicationMemory.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace JXV;
using namespace JXV::FileSystem;

TEST(ApplicationMemory, ReadsDefaultsAndTypedValues)
{
    ApplicationMemory memory;
    EXPECT_FALSE(memory.hasValue("App.X"));
    EXPECT_EQ(memory.readInt("App.X", 7), 7);
    EXPECT_TRUE(memory.readBool("App.X", true));
    EXPECT_EQ(memory.readString("App.X", "f"), "f");
    // A missing key reads as an invalid variant, whatever the caller's hint.
    EXPECT_FALSE(memory.readValue("App.X", 3).isValid());

    memory.writeInt("App.I", 0);
    memory.writeBool("App.B", false);
    memory.writeString("App.S", "Arial");
    EXPECT_TRUE(memory.hasValue("App.I"));
    // The stored 0 and false differ from the defaults 5 and true, so a read that took a zero value
    // for a missing one would fail here.
    EXPECT_EQ(memory.readInt("App.I", 5), 0);
    EXPECT_FALSE(memory.readBool("App.B", true));
    EXPECT_EQ(memory.readString("App.S", ""), "Arial");
    // Text that is no number reads as the default: "Arial" gives 9, not 0.
    EXPECT_EQ(memory.readInt("App.S", 9), 9);
}

TEST(ApplicationMemory, NumbersOutsideIntReadAsTheDefault)
{
    ApplicationMemory memory;
    // 4294967296 is 2^32 and the shifted value is 2^40; cut to 32 bits both would become 0, so the
    // expected 5 shows that the range is tested before converting. The lowest int, -2147483648,
    // still counts as in range.
    const struct
    {
        QVariant stored;
        int expected;
    } cases[] = {
        {1e300, 5},
        {-1e300, 5},
        {std::numeric_limits<double>::infinity(), 5},
        {std::numeric_limits<double>::quiet_NaN(), 5},
        {4294967296.0, 5},
        {QVariant(qint64(1) << 40), 5},
        {12.0, 12},
        {-2147483648.0, -2147483648},
        {QVariant(qint64(-7)), -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        memory.writeValue("App.N", c.stored);
        EXPECT_EQ(memory.readInt("App.N", 5), c.expected);
    }
}

TEST(ApplicationMemory, ListAppendsFromTwoThreadsLoseNoEntry)
{
    ApplicationMemory memory;
    constexpr int perThread = 500;
    // Two threads fill one list, with 0 to 499 from one and 500 to 999 from the other. An append
    // that read the list and wrote it back without one lock around both steps could overwrite the
    // other thread's entry, leaving fewer than 1000.
    const auto append = [&memory](int first) {
        for (int i = 0; i < perThread; ++i)
            memory.appendToIntList("App.L", first + i, -1, false);
    };
    std::thread other(append, 0);
    append(perThread);
    // Both writers must be done before the list is counted.
    other.join();
    // All 1000 entries remain, so the limit of -1 passed above does not shorten the list.
    EXPECT_EQ(memory.readValue("App.L").toList().size(), 2 * perThread);
}

TEST(ApplicationMemory, IntListsKeepLimitAndUniqueness)
{
    ApplicationMemory memory;
    // With uniqueness on, the second 2 moves to the end instead of being added again: 1, 2, 3
    // becomes 1, 3, 2.
    for (int v : {1, 2, 3, 2})
        memory.appendToIntList("App.L", v, 3, true);
    EXPECT_EQ(memory.readValue("App.L").toList(), (QVariantList{1, 3, 2}));
    // The limit of 3 drops entries from the front: 1, 3, 2 with 4 added would be four long, so the
    // 1 goes.
    memory.appendToIntList("App.L", 4, 3, false);
    EXPECT_EQ(memory.readValue("App.L").toList(), (QVariantList{3, 2, 4}));
    memory.removeFromIntList("App.L", 2);
    EXPECT_EQ(memory.readValue("App.L").toList(), (QVariantList{3, 4}));
}

TEST(ApplicationMemory, FileMemoryPersistsBetweenRuns)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so saving has to create it.
    const QString file = dir.filePath("sub/memory.json");
    {
        // No event loop turn happens in this block, so the values must be on disk by the time the
        // memory is destroyed.
        FileApplicationMemory memory(file);
        memory.writeInt("App.Document.Size", 14);
        memory.writeBool("App.Flag", true);
        memory.writeString("App.TextFormat.FontName", "Comic");
    }
    FileApplicationMemory again(file);
    EXPECT_EQ(again.readInt("App.Document.Size", 0), 14);
    EXPECT_EQ(again.readValue("App.Document.Size").toInt(), 14);
    EXPECT_TRUE(again.readBool("App.Flag", false));
    EXPECT_EQ(again.readString("App.TextFormat.FontName", ""), "Comic");

    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{not json");
    // Closing flushes the buffered text, so the next memory reads the damaged content and not an
    // empty file.
    damaged.close();
    // The capture starts only now, so it counts what loading the damaged file logs: one warning,
    // and the memory starts without the old values.
    LogCapture capture;
    FileApplicationMemory fresh(file);
    EXPECT_FALSE(fresh.hasValue("App.Flag"));
    EXPECT_EQ(capture.warnings().size(), 1u);
}

TEST(ApplicationMemory, FileMemorySavesOncePerLoopTurnAndAtDestruction)
{
    // QCoreApplication refers to argc and argv for as long as it lives, so they are static and
    // outlive it.
    static int argc = 1;
    static char name[] = "CoreTests";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    // A process may hold only one QCoreApplication, so one is made here only if there is none yet.
    // It is declared before the memory and therefore outlives it.
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    QTemporaryDir dir;
    const QString file = dir.filePath("memory.json");
    {
        FileApplicationMemory memory(file);
        memory.writeString("App.Fields.A", "1");
        memory.writeString("App.Fields.B", "2");
        memory.writeString("App.Fields.A", "3");
        // Three writes so far and no save: writing only marks the memory as changed and leaves the
        // file for the next loop turn.
        EXPECT_EQ(memory.saveCount(), 0u);
        EXPECT_FALSE(QFile::exists(file));
        QCoreApplication::processEvents();
        EXPECT_EQ(memory.saveCount(), 1u);
        // A second memory opened on the same file sees what was really saved: the last value
        // written for A, 3 and not 1.
        EXPECT_EQ(FileApplicationMemory(file).readString("App.Fields.A", ""), "3");

        // The value it holds already: nothing to save.
        memory.writeString("App.Fields.B", "2");
        QCoreApplication::processEvents();
        EXPECT_EQ(memory.saveCount(), 1u);

        // Left pending when the memory goes: saved by the destructor, and the queued save is dropped.
        memory.writeString("App.Fields.B", "4");
    }
    // The memory is destroyed by now, so a queued save that still ran would reach a dead object.
    QCoreApplication::processEvents();
    EXPECT_EQ(FileApplicationMemory(file).readString("App.Fields.B", ""), "4");
}

TEST(Paths, NamedLocationsResolveAndCarryTags)
{
    QTemporaryDir dir;
    const QString home = dir.path();
    auto provider = std::make_shared<PathProvider>();
    provider->registerPath("UserData", home, {});
    provider->registerPath("UserContent", home + "/UserContent/2023_2", {"USER"});
    provider->registerPath("Caching", home + "/Caching", {"CACHED"});
    // The factory shares the provider, so names registered further down also work for paths it
    // creates afterwards.
    PathFactory factory(provider);

    auto data = factory.createPath("$(UserContent)/Data");
    EXPECT_EQ(data->toString(), home + "/UserContent/2023_2/Data");
    EXPECT_EQ(data->unresolvedPath(), "$(UserContent)/Data");
    EXPECT_TRUE(data->hasTag("USER"));
    EXPECT_FALSE(data->hasTag("CACHED"));
    // The text names UserContent only, but that folder lies below UserData, so the path counts as
    // inside both. Caching is a sibling folder and does not contain it.
    EXPECT_TRUE(data->liesInNamedLocation("$(UserContent)"));
    EXPECT_TRUE(data->liesInNamedLocation("$(UserData)"));
    EXPECT_FALSE(data->liesInNamedLocation("$(Caching)"));
    EXPECT_EQ(data->name(), "Data");
    // Every place of the local file system is reachable from this computer alone.
    EXPECT_FALSE(data->isOnline());
    EXPECT_FALSE(factory.createPath("https://pictures.example/cat.png")->isOnline());

    EXPECT_FALSE(data->exists());
    // Only the temporary folder itself exists before this, so the call also has to make the
    // parents UserContent and 2023_2.
    EXPECT_TRUE(data->createFolder());
    EXPECT_TRUE(data->exists());
    EXPECT_TRUE(data->isFolder());

    auto file = data->child("a.txt");
    EXPECT_TRUE(file->write("abc"));
    // An ASSERT, because the next line dereferences the result and a null pointer would crash the
    // whole run.
    ASSERT_NE(file->readAll(), nullptr);
    EXPECT_EQ(*file->readAll(), "abc");
    EXPECT_EQ(file->suffix(), "txt");
    EXPECT_EQ(data->entries(false).size(), 1u);
    EXPECT_TRUE(file->liesInside(*data));
    // What cannot be read gives no array at all; an empty file gives an empty one.
    EXPECT_EQ(data->readAll(), nullptr);
    EXPECT_EQ(data->child("missing.txt")->readAll(), nullptr);
    const auto emptyFile = data->child("empty.txt");
    EXPECT_TRUE(emptyFile->write(QByteArray()));
    ASSERT_NE(emptyFile->readAll(), nullptr);
    EXPECT_TRUE(emptyFile->readAll()->isEmpty());
    // Removing a folder takes its contents along, hence the file is gone too.
    EXPECT_TRUE(data->remove());
    EXPECT_FALSE(file->exists());

    // Names that share one location keep their own tags.
    provider->registerPath("BasicCliparts", ":/Revuduz", {"INTERNAL"});
    provider->registerPath("CachedUserContent", ":/Revuduz", {"CACHED"});
    const struct
    {
        const char* path;
        const char* tag;
        bool has;
    } tagCases[] = {
        {"$(CachedUserContent)/x", "CACHED", true},
        {"$(CachedUserContent)/x", "INTERNAL", false},
        {"$(BasicCliparts)/x", "INTERNAL", true},
        {"$(BasicCliparts)/x", "CACHED", false},
        {"$(CachedUserContent)", "CACHED", true},
    };
    for (const auto& c : tagCases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.tag);
        EXPECT_EQ(factory.createPath(c.path)->hasTag(c.tag), c.has);
        // A child keeps the tags of the name its parent was made from, although its resolved text
        // would fit both names.
        EXPECT_EQ(factory.createPath(c.path)->child("y")->hasTag(c.tag), c.has);
    }

    // $(UserData) comes from the provider and $(Name) from the map given with the call, and both
    // are replaced in one text.
    auto substituted = factory.createPath("$(UserData)/$(Name).json", 0, {{"Name", "doc"}});
    EXPECT_EQ(substituted->toString(), home + "/doc.json");

    LogCapture capture;
    // An unknown name and a bracket left open both throw; neither is kept as literal text.
    EXPECT_THROW(factory.createPath("$(Nowhere)/x"), BaseException);
    EXPECT_THROW(factory.createPath("$(UserData"), BaseException);
}

// Paths are kept as QDir::cleanPath gives them, whether or not they needed cleaning, also after a
// named location is put in front.
TEST(Paths, ResolvedTextsAreCleanedAsQDirCleans)
{
    auto provider = std::make_shared<PathProvider>();
    provider->registerPath("Plain", "/data/plain", {});
    provider->registerPath("Slashed", "/data/slashed/", {});
    provider->registerPath("Dotted", "/data/./x/../dotted", {});
    PathFactory factory(provider);
    for (const char* text :
         {"", "/", "//", "a", "/a/b", "a/b/c.png", "/a//b", "//a", "a/", "/a/b/", ".", "..", "./a", "a/.", "a/./b",
          "a/..", "/..", "../a", "a/../../b", "/a/b/..", ".a/..b/...", "a/.b./c", "a\\b", ":/Revuduz/x", ":/x/../y",
          "$(Plain)", "$(Plain)/a", "$(Plain)/a/", "$(Plain)//a", "$(Plain)/../a", "$(Slashed)/a", "$(Slashed)",
          "$(Dotted)/a", "$(Dotted)"}) {
        SCOPED_TRACE(text);
        // Puts the locations in by hand, so the expected text does not depend on the factory. For
        // example "$(Slashed)/a" becomes "/data/slashed//a", which cleans to "/data/slashed/a",
        // and "$(Plain)/../a" climbs out of its location to "/data/a".
        const QString raw = QString::fromUtf8(text)
                                .replace("$(Plain)", "/data/plain")
                                .replace("$(Slashed)", "/data/slashed/")
                                .replace("$(Dotted)", "/data/./x/../dotted");
        EXPECT_EQ(factory.createPath(QString::fromUtf8(text))->toString(), QDir::cleanPath(raw));
        EXPECT_EQ(cleanedPath(raw), QDir::cleanPath(raw));
    }
}

TEST(Version, OrdersByIntegerParts)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool less;
    };
    // Parts compare as numbers, so 1.2 comes before 1.10 because 2 is less than 10. When one
    // version runs out of parts first, the shorter is less: 1.2 before 1.2.0, and the empty
    // version before 0.
    const Case cases[] = {
        {"", "0", true},      {"0", "", false},      {"", "", false},      {"1.2", "1.10", true},
        {"1.2", "1.2.0", true}, {"2", "1.9.9", false}, {"1.x", "1.0", false}, {"1..2", "1.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(Version(c.a) < Version(c.b), c.less);
    }
    // 1.0 and 1.00 have equal parts, so neither is less; on such a tie the first argument is
    // returned with its own spelling.
    EXPECT_EQ(maxVersion(Version("1.0"), Version("1.00")).text(), "1.0");
    EXPECT_EQ(maxVersion(Version("1.0"), Version("1.1")).text(), "1.1");
    EXPECT_TRUE(Version("").parts().empty());
}

TEST(ApplicationConfiguration, VersionsValuesAndRights)
{
    ApplicationConfiguration configuration;
    // The leading & is optional: both spellings give the same version, and an unknown name gives
    // an empty one.
    EXPECT_EQ(configuration.versionValue("&APPLICATION_VERSION").text(), "1.0.0");
    EXPECT_EQ(configuration.versionValue("APPLICATION_VERSION").text(), "1.0.0");
    EXPECT_TRUE(configuration.versionValue("&OTHER").text().isEmpty());

    EXPECT_FALSE(configuration.hasValue("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR"));
    EXPECT_FALSE(configuration.value("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR").isValid());
    configuration.setValue("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR", 2.0);
    EXPECT_TRUE(configuration.hasValue("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR"));
    EXPECT_EQ(configuration.value("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR").toDouble(), 2.0);
    // Storing an invalid QVariant takes the value away again, so hasValue turns false.
    configuration.setValue("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR", QVariant());
    EXPECT_FALSE(configuration.hasValue("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR"));

    EXPECT_EQ(configuration.value("PRINTERY_SERVER_ENVIRONMENT").toString(), "production");
    EXPECT_EQ(configuration.value("PRINTERY_SERVER_URL_PRODUCTION").toString(), "https://printery.velmora.example");
    EXPECT_EQ(configuration.value("PRINTERY_SERVER_URL_SANDBOX").toString(),
              "https://dev.velmora.example/devPrinteryServer");

    EXPECT_TRUE(configuration.hasRight("CONTENT_MANAGEMENT"));
    // A right that nobody has set is refused, not granted.
    EXPECT_FALSE(configuration.hasRight("OTHER_RIGHT"));
    configuration.setRight("CONTENT_MANAGEMENT", false);
    EXPECT_FALSE(configuration.hasRight("CONTENT_MANAGEMENT"));
}

namespace {

// Writes each hook call into steps. The test's slots write into the same list, so its order shows
// whether the hook or the slots ran first.
class CountingSwitchable : public Switchable
{
public:
    using Switchable::Switchable;
    std::vector<std::string> steps;

protected:
    // isEnabled() already gives the new state when the hook runs; the recorded texts depend on
    // that.
    void enablingChanged() override { steps.push_back(isEnabled() ? "hook on" : "hook off"); }
};

} // namespace

TEST(Switchable, SignalsOnlyRealChangesAfterItsHook)
{
    CountingSwitchable switchable(true, false);
    EXPECT_TRUE(switchable.isEnabled());
    EXPECT_FALSE(switchable.isBlocked());
    auto connection = switchable.connectEnablingChanged(
        [&](bool on) { switchable.steps.push_back(on ? "slot on" : "slot off"); });
    // The returned connection is not kept, yet the slot still fires below: dropping the handle
    // does not disconnect it.
    switchable.connectBlockingChanged([&](bool blocked) { switchable.steps.push_back(blocked ? "blocked" : "free"); });

    switchable.setEnabled(true);
    switchable.setEnabled(false);
    switchable.setEnabled(false);
    switchable.setBlocked(true);
    switchable.setBlocked(true);
    // From here only the hook hears of enabling, which is why the expected list ends with "hook
    // on" and has no "slot on".
    connection.disconnect();
    switchable.setEnabled(true);
    // Six calls make three real changes, as setting the state already held adds nothing. The last
    // one also shows that a blocked switch can still be enabled.
    EXPECT_EQ(switchable.steps,
              (std::vector<std::string>{"hook off", "slot off", "blocked", "hook on"}));
    EXPECT_TRUE(switchable.isBlocked());
}
