/*
 * Runs the 2021 migration step over real folders in a temporary directory, while the content
 * manager, the disk space and the instance checker are test doubles whose answers a test sets. A
 * test lays out the old picture folder, builds a step through the fixture and then calls start().
 * The outcome is read from the step's state and event history, the recorded manager calls, the
 * captured log and the marker file. The layout has to come first, because the constructor already
 * looks at the folders and the marker to choose the state. For a second full migration over the
 * same folder the marker must be removed.
 */
#include "MigrationTestSupport.h"
#include "TroviaTestSupport.h"

#include <Trovia/UserContentMigrationEvents.h>
#include <Trovia/UserContentMigratorException.h>
#include <Trovia/UserContentMigrator.h>
#include <Trovia/impl/UserContentMigrator2021.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/ILocalization.h>
#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace JXV::content::al::test {
namespace {

using State = IUserContentMigrator::State;
using trovia::test::writeFile;

// Pictures and sounds by suffix, as the content layer tells them apart.
class PictureAndSoundFactory : public IContentFactory, public AbstractRegisteredObject
{
public:
    // Sounds get the image type too, so this double separates supported from unsupported files,
    // not pictures from sounds. A null path comes out as undefined by way of canCreateContent().
    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override
    {
        return canCreateContent(path, strict) ? "IMAGE_CONTENT_TYPE" : UNDEFINED_CONTENT_TYPE;
    }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        // The comparison is case-sensitive: "a.png" passes, "a.PNG" does not. The null check
        // stands first so that suffix() is not called through an empty pointer.
        return path && (path->suffix() == "png" || path->suffix() == "wav");
    }
};

// Translates one text in one context. Since && binds tighter than ?:, both must match, and other
// texts come back unchanged; a lower-case "my pictures" therefore stays as it is.
class GermanLocalization : public ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString& context, const QString& source) const override
    {
        return context == "DirectoryBasedCategoryCollector" && source == "My Pictures" ? QStringLiteral("Meine Bilder")
                                                                                       : source;
    }
    QString languageCode() const override { return QStringLiteral("de"); }
};

// Empty pieces are dropped, so a final newline adds no line: "a\nb\n" gives a and b. EXPECT is
// used because ASSERT returns without a value and would not compile in a function that returns a
// vector. A file that does not open fails the test and gives no lines.
std::vector<std::string> goldenLines(const QString& name)
{
    QFile in(QStringLiteral(TROVIA_MIGRATION_DATA_DIR "/") + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
    std::vector<std::string> lines;
    for (const QByteArray& line : in.readAll().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return lines;
}

// The text "<missing>" keeps an absent file distinct from an empty one, so a comparison with the
// expected bytes shows which of the two it was.
QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

// Each test has its own directory and its own doubles. makeStep() hands the current members to the
// constructor, so a test that swaps or resets a member first changes what the next step sees.
class Migration2021 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OwnPictures is the old folder, UserContent the target. Both are registered but not
        // created, so an untouched fixture is an installation without old pictures.
        ASSERT_TRUE(dir.isValid());
        provider->registerPath("OwnPictures", own(), {});
        provider->registerPath("UserContent", dir.filePath("store"), {});
    }

    QString own() const { return dir.filePath("own"); }
    QString marker() const { return own() + "/" + UserContentMigrator2021::s_doneFileName; }
    // Files of one category folder, each as many bytes as its name is long.
    void category(const QString& folder, const QStringList& files)
    {
        // The folder is made even for an empty file list. Sizes can be added up by hand, because a
        // file holds its own name: "a1.png" takes 6 bytes.
        QDir().mkpath(own() + "/" + folder);
        for (const auto& file : files)
            writeFile(own() + "/" + folder + "/" + file, file.toUtf8());
    }

    std::shared_ptr<UserContentMigrator2021> makeStep()
    {
        auto step = std::make_shared<UserContentMigrator2021>(pathFactory, diskSpace, localization, factory, manager, checker);
        // Progress belongs to the newest step: the list is emptied, and assigning the scoped
        // connection cuts the link to the step before. The link is made after construction, so
        // nothing emitted by the constructor is recorded.
        progress.clear();
        progressLink = step->progressSignal()->connect([this](QString title, std::uint64_t a, std::uint64_t b,
                                                              std::uint64_t c, std::uint64_t d, std::uint64_t e,
                                                              std::uint64_t f) {
            // One line holds the title and the six numbers in signal order, for example "Copy
            // content|2|2|3|3|3|3". The golden progress file uses the same form.
            progress.push_back(QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(title).arg(a).arg(b).arg(c).arg(d).arg(e).arg(f).toStdString());
        });
        return step;
    }
    // "group: file, file" per category handed to the manager.
    std::vector<std::string> imported() const
    {
        // Keeps the order of the calls and of the files within each call, so the tests check both.
        // On the way it expects position -1 in each call.
        std::vector<std::string> result;
        for (const auto& call : manager->calls) {
            QString line = call.group + ":";
            for (const auto& file : call.files)
                line += " " + file;
            result.push_back(line.toStdString());
            EXPECT_EQ(call.position, -1);
        }
        return result;
    }

    QTemporaryDir dir;
    // Members are initialised in the order of declaration, and pathFactory is built from provider,
    // so provider has to stand before it.
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::IPathFactory> pathFactory = std::make_shared<FileSystem::PathFactory>(provider);
    std::shared_ptr<StubDiskSpace> diskSpace = std::make_shared<StubDiskSpace>(1ULL << 40);
    std::shared_ptr<ILocalization> localization = std::make_shared<GermanLocalization>();
    std::shared_ptr<IContentFactory> factory = std::make_shared<PictureAndSoundFactory>();
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
    std::shared_ptr<StubChecker> checker = std::make_shared<StubChecker>();
    // The lambda in makeStep() writes here. The connection is declared after the list and thus
    // destroyed before it, so no signal can reach a dead list.
    std::vector<std::string> progress;
    nod::scoped_connection progressLink;
    LogCapture log;
};

TEST_F(Migration2021, DetectionFromTheOldPictureFolder)
{
    // Missing folder: nothing to do.
    EXPECT_EQ(makeStep()->state(), State::NotNecessary);

    // Files only at the top and in deeper folders, empty category folders: nothing to do.
    writeFile(own() + "/loose.png", "x");
    QDir().mkpath(own() + "/Empty");
    writeFile(own() + "/Nested/deeper/hidden.png", "x");
    EXPECT_EQ(makeStep()->state(), State::NotNecessary);

    // A category folder whose files are all unsupported still makes the step necessary.
    category("Notes", {"read.txt"});
    const auto step = makeStep();
    EXPECT_EQ(step->state(), State::Necessary);
    EXPECT_EQ(step->migratorID(), 2021);
    EXPECT_EQ(step->targetDir()->toString(), dir.filePath("store"));
    // Construction records nothing while there is work to do; the Started event comes with
    // start(). A step that finds the marker differs, as the next part shows.
    EXPECT_TRUE(step->eventHistory()->events().empty());

    // The marker makes it done at once, with one successful Finished event of its own.
    writeFile(marker(), "done");
    const auto done = makeStep();
    EXPECT_EQ(done->state(), State::Finished);
    EXPECT_EQ(eventLines(*done->eventHistory()), std::vector<std::string>{"FinishedUserContentMigrationEventDesc 2021"});
    // Starting a finished step is allowed and returns without an import or a progress signal. The
    // empty progress list speaks for this very step, since makeStep() cleared and reconnected it.
    done->start();
    EXPECT_TRUE(manager->calls.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(done->availableSpaceInBytes());

    // An installation that knows no former picture folder has nothing to migrate.
    pathFactory = std::make_shared<FileSystem::PathFactory>(std::make_shared<FileSystem::PathProvider>());
    EXPECT_EQ(makeStep()->state(), State::NotNecessary);
}

TEST_F(Migration2021, ThreeFoldersGiveTheGoldenProgressImportsAndMarker)
{
    // Animals has five supported files, Books none, and Cars two besides the one in a deeper
    // folder. So two calls reach the manager, Books leaves none, and the required space is (5 + 2)
    // * 6 = 42 bytes.
    category("Animals", {"a1.png", "a2.png", "a3.wav", "a4.png", "a5.png", "skip.txt"});
    category("Books", {"b1.txt", "b2.doc"});
    category("Cars", {"c1.wav", "c2.png"});
    writeFile(own() + "/Cars/deeper/c3.png", "not taken");
    const auto step = makeStep();
    ASSERT_EQ(step->state(), State::Necessary);

    step->start();
    EXPECT_EQ(step->state(), State::Finished);
    EXPECT_EQ(progress, goldenLines("progress-three-folders.txt"));
    EXPECT_EQ(imported(), (std::vector<std::string>{"Animals: a1.png a2.png a3.wav a4.png a5.png", "Cars: c1.wav c2.png"}));
    EXPECT_EQ(bytesOf(marker()), bytesOf(QStringLiteral(TROVIA_MIGRATION_DATA_DIR "/done-marker")));
    EXPECT_EQ(eventLines(*step->eventHistory()), (std::vector<std::string>{"StartedUserContentMigrationEventDesc 2021",
                                                                           "FinishedUserContentMigrationEventDesc 2021"}));
    // The space asked for is that of the supported files, measured at the store.
    EXPECT_EQ(step->requiredSpaceInBytes(), 42u);
    // The list has a single entry: free space is looked up once in the run, and for the target
    // folder, not for the old one.
    EXPECT_EQ(diskSpace->asked, std::vector<QString>{dir.filePath("store")});
    EXPECT_EQ(log.warnings(), std::vector<std::string>{});

    // The next construction finds the marker; a later start does nothing.
    EXPECT_EQ(makeStep()->state(), State::Finished);
}

TEST_F(Migration2021, ACompleteDriverRunRecordsTheGoldenEvents)
{
    category("Animals", {"a1.png"});
    const auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(UserContentMigrator::STEP_2021_ID, makeStep());
    // The driver finds its steps in the registry under these IDs. This one has nothing to do, so
    // the state, the required 6 bytes (the length of "a1.png") and the available 1 << 40 come from
    // the 2021 step alone.
    registry->addRegisteredObject(UserContentMigrator::STEP_2023_ID, std::make_shared<FakeStep>(2023, State::NotNecessary));
    const auto driver = std::make_shared<UserContentMigrator>(checker, registry);
    ASSERT_EQ(driver->state(), State::Necessary);
    EXPECT_EQ(driver->requiredSpaceInBytes(), 6u);
    EXPECT_EQ(driver->availableSpaceInBytes(), 1ULL << 40);

    driver->start();
    EXPECT_EQ(driver->state(), State::Finished);
    EXPECT_EQ(eventLines(*driver->eventHistory()), goldenLines("driver-events.txt"));
}

TEST_F(Migration2021, MyPicturesTakesTheTranslatedNameAndMergesWithItsNamesake)
{
    // Capitals sort before small letters, so the order is Meine Bilder, My Pictures, my pictures.
    // Translation gives the second folder the name of the first, and both end up in one call:
    // g1.png, then m1.png and m2.png.
    category("My Pictures", {"m1.png", "m2.png"});
    category("Meine Bilder", {"g1.png"});
    // Differs from My Pictures in case alone, so the test needs a file system that tells the two
    // apart.
    category("my pictures", {"l1.png"});
    makeStep()->start();
    // Folders come in name order; the later folder's files follow the earlier one's.
    EXPECT_EQ(imported(), (std::vector<std::string>{"Meine Bilder: g1.png m1.png m2.png", "my pictures: l1.png"}));

    // Without a localization the name stays untranslated.
    QFile::remove(marker());
    // Recorded calls pile up in the manager, so they are cleared along with the marker. With the
    // marker left in place the new step would be finished from the start and import nothing.
    manager->calls.clear();
    localization.reset();
    makeStep()->start();
    EXPECT_EQ(imported(), (std::vector<std::string>{"Meine Bilder: g1.png", "My Pictures: m1.png m2.png",
                                                    "my pictures: l1.png"}));
}

TEST_F(Migration2021, FreeSpaceMustCoverTheSupportedFiles)
{
    category("Animals", {"a1.png", "a2.wav", "skip.txt"});
    const std::uint64_t required = 12; // two names of six bytes
    // Exactly 12 free bytes are enough and 11 are not, so the limit itself still passes. The
    // finishing row leaves a marker behind, which is why each round begins by removing it.
    const struct
    {
        std::uint64_t free;
        State expected;
    } rows[] = {{required, State::Finished}, {required - 1, State::Aborted}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.free);
        QFile::remove(marker());
        manager->calls.clear();
        log.clear();
        diskSpace->free = row.free;
        const auto step = makeStep();
        step->start();
        EXPECT_EQ(step->state(), row.expected);
        EXPECT_EQ(step->requiredSpaceInBytes(), required);
        if (row.expected == State::Finished) {
            EXPECT_EQ(manager->calls.size(), 1u);
            continue;
        }
        EXPECT_TRUE(manager->calls.empty());
        EXPECT_FALSE(QFile::exists(marker()));
        const auto events = step->eventHistory()->events();
        // The size is asserted because events[1] is read next; the shortage lies between the first
        // and the last event of the run.
        ASSERT_EQ(events.size(), 3u);
        const auto* shortage = dynamic_cast<const NotEnoughDiskSpaceDetectedEventDesc*>(events[1].get());
        ASSERT_TRUE(shortage);
        EXPECT_EQ(shortage->migratorID(), 2021);
        EXPECT_EQ(shortage->available(), required - 1);
        EXPECT_EQ(shortage->required(), required);
        // Demanded is the required 12 bytes plus 2147483648 (2 GiB), together 2147483660. The
        // larger figure is reported but does not decide: the row with 12 free bytes finished.
        EXPECT_EQ(shortage->demanded(), required + 2147483648ULL);
        ASSERT_EQ(log.warnings().size(), 1u);
        const std::string warning = log.warnings()[0];
        // rfind() with position 0 can match only at the very start, so this is a prefix test. The
        // line number after the bracket is left open.
        EXPECT_EQ(warning.rfind("Libraries/Trovia/impl/UserContentMigrator2021.cpp(", 0), 0u) << warning;
        EXPECT_NE(warning.find("): [collectTasks] Exception thrown! Not enough diskspace avaliable to adapt your user "
                               "images and sounds."),
                  std::string::npos)
            << warning;
    }
}

TEST_F(Migration2021, AnotherInstanceAbortsBeforeAnythingIsImported)
{
    category("Animals", {"a1.png"});
    // The run still records its start and its end around the reason, but gives up before the first
    // progress signal.
    checker->primary = false;
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), State::Aborted);
    EXPECT_TRUE(manager->calls.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(eventLines(*step->eventHistory()),
              (std::vector<std::string>{"StartedUserContentMigrationEventDesc 2021",
                                        "AnotherJxvInstanceDetectedEventDesc 2021",
                                        "FinishedUserContentMigrationEventDesc 2021"}));
}

TEST_F(Migration2021, ARetrySkipsTheCategoriesAlreadyImported)
{
    category("Animals", {"a1.png"});
    category("Books", {"b1.png"});
    category("Cars", {"c1.png"});
    // The manager refuses Books and does not record the refused call. Cars comes later in name
    // order and is not tried after the failure, so the first run shows Animals alone.
    manager->failOn = {"Books"};
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), State::Aborted);
    EXPECT_EQ(imported(), std::vector<std::string>{"Animals: a1.png"});
    EXPECT_FALSE(QFile::exists(marker()));

    manager->failOn.clear();
    // The same step goes on, so makeStep() does not clear this list. The manager's calls are kept
    // on purpose: over both runs each category must appear exactly once, because the step
    // remembers that Animals is done.
    progress.clear();
    step->start();
    EXPECT_EQ(step->state(), State::Finished);
    EXPECT_EQ(imported(), (std::vector<std::string>{"Animals: a1.png", "Books: b1.png", "Cars: c1.png"}));
    // The progress still counts the whole plan.
    EXPECT_EQ(progress.back(), "Copy content|2|2|3|3|3|3");
}

TEST_F(Migration2021, AMarkerThatCannotBeWrittenEndsTheStepAborted)
{
    category("Animals", {"a1.png"});
    const auto step = makeStep();
    // The old folder becomes a plain file while the run imports, so no marker can go into it.
    const QString moved = dir.filePath("moved");
    // Called from within the import, when the constructor has long read the folder. A failing
    // ASSERT in here leaves the lambda, not the test.
    manager->onCall = [&] {
        ASSERT_TRUE(QDir().rename(own(), moved));
        writeFile(own(), "in the way");
    };
    step->start();
    EXPECT_EQ(step->state(), State::Aborted);
    EXPECT_EQ(manager->calls.size(), 1u);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("): [setState] Unable to set 'Done'-file"), std::string::npos) << log.warnings()[0];
    EXPECT_EQ(eventLines(*step->eventHistory()).back(), "FinishedUserContentMigrationEventDesc 2021");

    // With the folder back, a retry only writes the marker.
    manager->onCall = nullptr;
    // The plain file must go before the rename, which needs the name to be free. The call count
    // stays at 1 afterwards, so the imported category is not handed over again.
    QFile::remove(own());
    ASSERT_TRUE(QDir().rename(moved, own()));
    step->start();
    EXPECT_EQ(step->state(), State::Finished);
    EXPECT_EQ(manager->calls.size(), 1u);
    EXPECT_EQ(bytesOf(marker()), "done");
}

TEST_F(Migration2021, MissingServicesEndTheRunAbortedWithAWarning)
{
    category("Animals", {"a1.png"});
    for (const char* missing : {"manager", "factory"}) {
        SCOPED_TRACE(missing);
        // Both services are made anew, because the round before dropped one. The step is built
        // while both exist and the pointer is reset afterwards; the abort shows that the step does
        // not keep the service alive itself.
        manager = std::make_shared<RecordingManager>();
        factory = std::make_shared<PictureAndSoundFactory>();
        const auto step = makeStep();
        if (std::string(missing) == "manager")
            manager.reset();
        else
            factory.reset();
        // Drops what construction logged, so that the first warning below comes from start().
        // There the missing service ends as a warning and an aborted state, not as an exception
        // for the caller.
        log.clear();
        EXPECT_NO_THROW(step->start());
        EXPECT_EQ(step->state(), State::Aborted);
        EXPECT_FALSE(QFile::exists(marker()));
        ASSERT_FALSE(log.warnings().empty());
        EXPECT_NE(log.warnings()[0].find("Exception thrown! No "), std::string::npos) << log.warnings()[0];
    }
}

TEST_F(Migration2021, StartingInAStateThatCannotStartThrows)
{
    const auto step = makeStep();
    ASSERT_EQ(step->state(), State::NotNecessary);
    EXPECT_NO_THROW(step->start());
    // From here the first Info line belongs to the probe. That it is the trigger message shows
    // that start() logs before it refuses the state.
    log.clear();
    // Undefined is never the state of a constructed step: set the base's state directly.
    const auto probe = makeStep();
    for (const State state : {State::Undefined, State::Running}) {
        // The qualified name runs the base's version whatever a derived class overrides, so just
        // the state changes.
        probe->AbstractUserContentMigrator::setState(state);
        try {
            probe->start();
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "Unable to start migration");
        }
        // A refused start leaves the state as it was; a running step, for instance, is not turned
        // into an aborted one.
        EXPECT_EQ(probe->state(), state);
    }
    const auto infos = log.texts(LogStream::Level::Info);
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(infos[0].find("): [start] Triggered start of migration #2021"), std::string::npos) << infos[0];
}

TEST_F(Migration2021, WideAndDeepFoldersFinish)
{
    QDir().mkpath(own() + "/Wide");
    for (int i = 0; i < 20000; ++i)
        writeFile(QStringLiteral("%1/Wide/p%2.png").arg(own()).arg(i), "x");
    // Each level appends "/d", so leaf.png lies 200 folders below Deep and is not taken, while
    // top.png directly in Deep is.
    QString deep = own() + "/Deep";
    writeFile(deep + "/top.png", "x");
    for (int level = 0; level < 200; ++level)
        deep += "/d";
    writeFile(deep + "/leaf.png", "x");

    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), State::Finished);
    // Deep comes before Wide by name although Wide was created first. All 20000 files arrive in a
    // single call.
    ASSERT_EQ(manager->calls.size(), 2u);
    EXPECT_EQ(manager->calls[0].files, std::vector<QString>{"top.png"});
    EXPECT_EQ(manager->calls[1].files.size(), 20000u);
}

} // namespace
} // namespace JXV::content::al::test
