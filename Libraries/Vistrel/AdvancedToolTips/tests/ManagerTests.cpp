// The manager over temporary folders: edit mode, drops, commits into archives, reverts.

#include "AdvancedToolTipTestSupport.h"

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidgetController.h>

#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QMimeData>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/time.h>

namespace JXV {
namespace {

using tooltiptest::jpegBytes;
using tooltiptest::MessageBoxCloser;
using tooltiptest::readFile;
using tooltiptest::record;
using tooltiptest::ToolTipButton;
using tooltiptest::writeFile;

// Sends the drag's entry and then the drop straight to the widget. Both events point at the same
// data object on the stack, which works because sendEvent returns only after handling is done.
// Nothing reports whether the widget accepted, so callers have to check the effect on the manager.
void drop(QWidget& widget, const QUrl& url)
{
    QMimeData data;
    data.setUrls({url});
    // The drop reaches the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The archives in the folder, half-written ones included.
std::vector<QString> archivesIn(const QString& folder)
{
    // The test is for the name containing the extension, not ending in it, so a folder with
    // something added after .jxvres is counted too. A commit that left a temporary folder behind
    // would therefore change the counts the tests expect. Names come back sorted.
    std::vector<QString> names;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (name.contains(".jxvres"))
            names.push_back(name);
    return names;
}

// An archive folder's modification time (QFile::setFileTime needs a file it can open).
void setModified(const QString& path, const QDateTime& time)
{
    // utimes takes access time and modification time, here the same whole second. The ASSERT below
    // only leaves this helper on failure; the calling test goes on.
    const timeval times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

// Each test gets a new environment whose installed archive has version 3 and a single record, for
// copyButton. The buttons are members, so they outlive the managers that the test bodies hold as
// locals.
struct Manager : ::testing::Test
{
    Manager()
    {
        // The preview is kept in its unresolved form, with the folder variable in front. Tests
        // compare against this text where the manager hands out stored records, and against a real
        // path where the variable has been resolved.
        preview = "$(PreInstalledAdvancedToolTips)/AdvancedToolTips.jxvres/copy.jpg";
        env.writeArchive(env.preInstalled(), "3", {{"copyButton", record("C:/v.mp4", {}, preview)}}, {"copy.jpg"});
    }
    AdvancedToolTipWidgetController& controllerOf(AdvancedToolTipManager& manager, const QString& id)
    {
        // The id must belong to a registered widget, since the controller pointer is dereferenced
        // before the cast. A controller of another type throws std::bad_cast and fails the test.
        return dynamic_cast<AdvancedToolTipWidgetController&>(*manager.controller(id));
    }
    std::unique_ptr<AdvancedToolTipManager> configured()
    {
        // The usual starting point: a configuration path with no file behind it, and three
        // registered widgets of which only copyButton has a record. Edit mode is still off.
        auto manager = env.manager();
        manager->setToolTipConfig(env.path("$(UserData)/AdvancedToolTipConfig.json"));
        manager->addWidgets({&copy, &paste, &help});
        return manager;
    }

    tooltiptest::Environment env;
    QString preview;
    ToolTipButton copy{"copyButton", "Copy"};
    ToolTipButton paste{"pasteButton", "Paste"};
    ToolTipButton help{"helpButton", "Help"};
};

TEST_F(Manager, EditDropCommitAndTheNextStartUsesTheNewArchive)
{
    // The user folder starts one version behind the installed archive, 2 against 3, so entering
    // edit mode has to refresh it. The stale picture shows whether the folder was replaced or
    // merely copied over.
    QDir().mkpath(env.userFolder());
    writeFile(env.userFolder() + "/version", "2");
    writeFile(env.userFolder() + "/stale.jpg", jpegBytes(4, 4));
    auto manager = configured();
    std::vector<bool> states;
    int widgetUpdates = 0;
    int titleUpdates = 0;
    // The connections are made before edit mode is switched on so that its signals are counted.
    // They are declared after the variables they capture and so disconnect before those go out of
    // scope.
    nod::scoped_connection c1 = manager->connectToolTipDataStateChanged([&](bool m) { states.push_back(m); });
    nod::scoped_connection c2 = manager->connectUpdateToolTipWidgetsRequested([&] { ++widgetUpdates; });
    nod::scoped_connection c3 = manager->connectUpdateWindowTitleRequested([&] { ++titleUpdates; });

    // Outside edit mode the records come from the installed archive, previews looked up beside it.
    EXPECT_EQ(controllerOf(*manager, "copyButton").config(), AdvancedToolTipConfig()) << "a missing file gives defaults";
    EXPECT_EQ(controllerOf(*manager, "copyButton").record(),
              record("C:/v.mp4", {}, env.preInstalled() + "/copy.jpg"));
    EXPECT_EQ(manager->currentNonEditDataSourcePathString(), env.preInstalled() + "/AdvancedToolTipData.ejson");

    manager->setEditMode(true);
    EXPECT_EQ(widgetUpdates, 1);
    EXPECT_EQ(titleUpdates, 1);
    // The path of the non-edit source is empty while editing, because the records now come from
    // the user folder.
    EXPECT_EQ(manager->currentNonEditDataSourcePathString(), "");
    EXPECT_FALSE(QFile::exists(env.userFolder() + "/stale.jpg")) << "the older folder was replaced";
    EXPECT_EQ(readFile(env.userFolder() + "/version"), "3");
    const QString folderCopy = env.userFolder() + "/copy.jpg";
    // The same record now resolves to the picture in the user folder instead of the one in the
    // installed archive.
    EXPECT_EQ(manager->committedTable().at("copyButton"), record("C:/v.mp4", {}, folderCopy));
    EXPECT_TRUE(copy.acceptDrops());

    const QString drops = env.dir.path() + "/drops";
    // The first name contains a space, which is allowed; the question mark in the second is not.
    // Both pictures have valid contents, so only the name can cause the refusal.
    writeFile(drops + "/new shot.jpg", jpegBytes(30, 20));
    writeFile(drops + "/bad?name.JPG", jpegBytes(30, 20));
    LogCapture log;
    {
        // The closer has to exist before the drops, since a message box opens while the drop is
        // still being handled. Exactly one text means that the first file passed without a box.
        MessageBoxCloser closer;
        drop(paste, QUrl::fromLocalFile(drops + "/new shot.jpg"));
        drop(help, QUrl::fromLocalFile(drops + "/bad?name.JPG"));
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], "Invalid characters in file name ' bad?name.JPG' detected. Allowed characters are "
                                   "0-9, a-z, A-Z, ., _, -, and white spaces. No Umlauts");
    }
    EXPECT_FALSE(QFile::exists(env.userFolder() + "/bad?name.JPG"));
    // Two of these four drops are taken: the web link for helpButton and the lower-case mp4 for
    // copyButton. INTRO.MP4 and the random text are refused, so pasteButton keeps the preview it
    // got before.
    drop(help, QUrl("https://example.invalid/help"));
    drop(copy, QUrl::fromLocalFile("/videos/intro.mp4"));
    drop(paste, QUrl::fromLocalFile("/videos/INTRO.MP4"));
    drop(paste, QUrl("random text"));
    EXPECT_EQ(log.warnings().size() >= 2, true);
    // The same refused text throws when the request is made directly, whereas through a drop it
    // ends as a warning in the log and no exception reaches the sender of the event.
    EXPECT_THROW(manager->onDataChangeRequest("pasteButton", "random text"), BaseException);

    // Several edits were taken but there is one signal: it reports the change from unmodified to
    // modified, not each edit.
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_EQ(manager->toolTipDataForWidget("pasteButton"), record({}, {}, env.userFolder() + "/new shot.jpg"));
    EXPECT_EQ(manager->toolTipDataForWidget("helpButton"), record({}, "https://example.invalid/help", {}));
    // A new video replaces the old video and leaves the preview alone.
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton"), record("file:///videos/intro.mp4", {}, folderCopy));
    EXPECT_EQ(paste.styleSheet(), "background-color: red");

    manager->commitToolTipDataChanges();
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(widgetUpdates, 2);
    const auto archives = archivesIn(env.userData());
    // One folder means that the commit finished and left no partial folder beside the archive. The
    // check must stop the test, because the next line indexes the list.
    ASSERT_EQ(archives.size(), 1u);
    const QString archiveName = archives[0];
    EXPECT_TRUE(QRegularExpression("^AdvancedToolTips.v[0-9]{1,}.*\\.jxvres$").match(archiveName).hasMatch());
    // The number is the user folder's version plus one: the refresh brought 3, so the commit
    // writes 4. The folder's own version file moves along, which gives the next commit its
    // starting number.
    EXPECT_TRUE(archiveName.startsWith("AdvancedToolTips.v4."));
    const QString archive = env.userData() + "/" + archiveName;
    EXPECT_EQ(readFile(archive + "/version"), "4");
    EXPECT_EQ(readFile(env.userFolder() + "/version"), "4");
    EXPECT_TRUE(QFile::exists(archive + "/copy.jpg"));
    EXPECT_TRUE(QFile::exists(archive + "/new shot.jpg"));
    const QJsonObject root = FileBasedAdvancedToolTipDataSource::rootOfEncipheredFile(
        env.path(archive + "/AdvancedToolTipData.ejson"), "archive");
    // Read back, the previews resolve against the installed folder, although new shot.jpg exists
    // only in the user folder and the new archive. The records do not name the archive they lie
    // in; a manager that loads it looks the pictures up beside the data file, as the next start
    // below shows.
    EXPECT_EQ(FileBasedAdvancedToolTipDataSource::tableFromRoot(root),
              (AdvancedToolTipTable{{"copyButton", record("file:///videos/intro.mp4", {}, env.preInstalled() + "/copy.jpg")},
                                    {"helpButton", record({}, "https://example.invalid/help", {})},
                                    {"pasteButton", record({}, {}, env.preInstalled() + "/new shot.jpg")}}));
    EXPECT_EQ(readFile(env.userFolder() + "/AdvancedToolTipData.ejson"), readFile(archive + "/AdvancedToolTipData.ejson"));

    // A new start with internal use takes the newest archive by time, whatever its number says.
    env.writeArchive(env.userData() + "/advancedtooltips.v99.old.jxvres", "99", {{"copyButton", record({}, "http://old", {})}});
    // Two days old but numbered 99: choosing by number would take this archive instead of the one
    // just committed. Its lower-case name is matched all the same, as the last check of this test
    // shows.
    setModified(env.userData() + "/advancedtooltips.v99.old.jxvres", QDateTime::currentDateTime().addDays(-2));
    // This folder has both the highest number and the latest time but no data file, so it has to
    // be passed over.
    QDir().mkpath(env.userData() + "/AdvancedToolTips.v100.nodata.jxvres");
    setModified(env.userData() + "/AdvancedToolTips.v100.nodata.jxvres", QDateTime::currentDateTime().addDays(2));
    // The registry is exchanged before the next manager is made, so that the new manager starts
    // with the feature active.
    env.features = std::make_shared<FeatureRegistry>();
    env.features->addFeatures(QJsonArray{QJsonObject{{"id", "INTERNAL_USAGE_FEATURE"}, {"active", true}}});
    // A separate button with the same id stands in for the control after a restart; the first
    // manager still holds the original one.
    ToolTipButton pasteAgain{"pasteButton"};
    auto next = env.manager();
    next->setToolTipConfig(AdvancedToolTipConfig());
    next->addWidgets({&pasteAgain});
    EXPECT_EQ(next->currentNonEditDataSourcePathString(), archive + "/AdvancedToolTipData.ejson");
    EXPECT_EQ(controllerOf(*next, "pasteButton").record(), record({}, {}, archive + "/new shot.jpg"));

    // Now v99 is a day ahead of the committed archive and wins. The folder without data is still a
    // day newer than that and is still skipped. The same manager finds the new answer, so
    // detection looks at the folders again on each call.
    setModified(env.userData() + "/advancedtooltips.v99.old.jxvres", QDateTime::currentDateTime().addDays(1));
    EXPECT_EQ(next->detectNonEditFileBasedDataSource()->toString(),
              env.userData() + "/advancedtooltips.v99.old.jxvres/AdvancedToolTipData.ejson");
}

TEST_F(Manager, RevertGivesControllersTheCommittedRecords)
{
    auto manager = configured();
    std::vector<bool> states;
    nod::scoped_connection c = manager->connectToolTipDataStateChanged([&](bool m) { states.push_back(m); });
    const auto committed = controllerOf(*manager, "copyButton").record();

    // A removal is stored as a pending entry without a record, and the controller loses its record
    // at once, before any commit.
    manager->resetToolTipDataForWidget("copyButton");
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton"), std::nullopt) << "removal marker";
    EXPECT_EQ(controllerOf(*manager, "copyButton").record(), std::nullopt);
    manager->setToolTipDataForWidget("helpButton", record({}, "http://h", {}));
    // No widget has this id. Records may be edited without one, and reverting must clear them as
    // well.
    manager->setToolTipDataForWidget("goneButton", record({}, "http://g", {}));
    EXPECT_TRUE(manager->toolTipDataIsModified());
    manager->revertToolTipDataChanges();
    EXPECT_FALSE(manager->toolTipDataIsModified());
    // Three edits and one revert give one signal for each change of state.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    // Reverting hands the committed text, not the resolved one.
    EXPECT_EQ(controllerOf(*manager, "copyButton").record(), record("C:/v.mp4", {}, preview));
    EXPECT_NE(committed, std::nullopt);
    // The committed table has nothing for helpButton, so reverting has to take the record away
    // from its controller, not just leave the controller alone.
    EXPECT_EQ(controllerOf(*manager, "helpButton").record(), std::nullopt);
}

TEST_F(Manager, RecordRulesOfTheEditTable)
{
    auto manager = configured();
    const auto base = manager->toolTipDataForWidget("copyButton");
    ASSERT_TRUE(base);

    // The committed value again drops the pending change.
    manager->setToolTipDataForWidget("copyButton", record({}, "http://x", {}));
    EXPECT_TRUE(manager->toolTipDataIsModified());
    manager->setToolTipDataForWidget("copyButton", *base);
    EXPECT_FALSE(manager->toolTipDataIsModified());

    // Link twice, link over video keeps the preview, a link ending in mp4 is a video.
    manager->onDataChangeRequest("copyButton", "https://example.invalid/a");
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton"), record({}, "https://example.invalid/a", preview));
    const auto pending = manager->pendingTable();
    manager->onDataChangeRequest("copyButton", "https://example.invalid/a");
    EXPECT_EQ(manager->pendingTable(), pending);
    manager->onDataChangeRequest("copyButton", "https://example.invalid/b.mp4");
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton"), record("https://example.invalid/b.mp4", {}, preview));

    // Only local files are previews; "MP4" is no video.
    for (const char* text : {"/tmp/p.jpg", "C:/p.JPG", "ftp://host/p.jpg", "file:///videos/a.MP4", "random"}) {
        EXPECT_THROW(manager->onDataChangeRequest("helpButton", text), BaseException) << text;
    }
    // None of the five refused texts left a record behind. An empty result alone would not rule
    // out a removal marker, which reads the same.
    EXPECT_EQ(manager->toolTipDataForWidget("helpButton"), std::nullopt);

    // A second control under a registered id keeps the first controller but is the one listened to.
    ToolTipButton twin{"copyButton"};
    const auto first = manager->controller("copyButton");
    manager->addWidgets({&twin});
    EXPECT_EQ(manager->controller("copyButton"), first);
    // Edit mode is off in this test, so drops are switched on by hand for both buttons. Otherwise
    // the first drop would be ignored by the widget itself and would say nothing about the
    // manager.
    twin.setUrlDropsAccepted(true);
    copy.setUrlDropsAccepted(true);
    drop(copy, QUrl("https://example.invalid/first"));
    // The record holds the video b.mp4 at this point, so the missing link shows that the first
    // button's drop was not taken.
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton")->webLink, std::nullopt);
    drop(twin, QUrl("https://example.invalid/twin"));
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton")->webLink, "https://example.invalid/twin");

    // Removing twin removes the controller for copyButton too, since both share the id. The record
    // stays in the table, as the last check reads it.
    manager->removeWidgets({&help, &twin});
    EXPECT_EQ(manager->controller("helpButton"), nullptr);
    EXPECT_FALSE(help.hasAdvancedToolTip());
    // A removed control's drops reach the manager no more.
    twin.setUrlDropsAccepted(true);
    drop(twin, QUrl("https://example.invalid/gone"));
    EXPECT_EQ(manager->toolTipDataForWidget("copyButton")->webLink, "https://example.invalid/twin");
}

// Each controller gets its own control's record, whatever ids lie between them and whichever
// records have no control.
TEST_F(Manager, EveryControllerGetsTheRecordOfItsOwnId)
{
    auto manager = env.manager();
    manager->setToolTipConfig(env.path("$(UserData)/AdvancedToolTipConfig.json"));
    // The buttons are held by pointer because widgets can be neither copied nor moved, and because
    // the raw addresses collected beside them must stay valid while the vector grows.
    std::vector<std::unique_ptr<ToolTipButton>> controls;
    std::vector<IAdvancedToolTipWidget*> widgets;
    // Widget ids arrive unsorted, and the table's ids lie before, between and after them. Sorted,
    // a b c d f meets 0 a bb c e f z, so only a, c and f match. A side-by-side walk that took a
    // wrong step would give b or d a neighbour's record.
    for (const char* id : {"b", "d", "a", "f", "c"}) {
        controls.push_back(std::make_unique<ToolTipButton>(id));
        widgets.push_back(controls.back().get());
    }
    manager->addWidgets(widgets);
    AdvancedToolTipTable table;
    for (const char* id : {"0", "a", "bb", "c", "e", "f", "z"})
        table[id] = record({}, QStringLiteral("https://example.invalid/") + id, {});
    manager->setToolTipData(table);
    for (const char* id : {"a", "c", "f"}) {
        EXPECT_EQ(controllerOf(*manager, id).record(), table.at(id)) << id;
    }
    for (const char* id : {"b", "d"}) {
        EXPECT_EQ(controllerOf(*manager, id).record(), std::nullopt) << id;
    }
}

TEST_F(Manager, CommitWithoutChangesOrOfflineWritesNothing)
{
    auto manager = configured();
    // With nothing pending the commit returns quietly even though the source is read-only, so the
    // check for changes comes before the check of the source.
    manager->commitToolTipDataChanges();
    EXPECT_EQ(archivesIn(env.userData()), std::vector<QString>{});

    manager->setToolTipDataForWidget("helpButton", record({}, "http://h", {}));
    try {
        manager->commitToolTipDataChanges();
        ADD_FAILURE() << "the installed archive's source is read-only";
    } catch (const BaseException&) {
    }
    EXPECT_EQ(archivesIn(env.userData()), std::vector<QString>{});

    // A source without a path is offline. The commit throws and the pending change stays, so the
    // edit is not lost.
    manager->setDataSource(std::make_shared<FileBasedAdvancedToolTipDataSource>(nullptr));
    EXPECT_THROW(manager->commitToolTipDataChanges(), BaseException);
    EXPECT_TRUE(manager->toolTipDataIsModified());
    EXPECT_EQ(manager->committedTable().size(), 1u) << "an offline source leaves the table";
}

TEST_F(Manager, VersionsOfTheUserFolder)
{
    struct Case
    {
        const char* name;
        // An empty value means that the folder exists but gets no version file.
        std::optional<QByteArray> folderVersion;
        QByteArray archived;
    };
    // A missing or negative version makes the commit write 0, while 7 gives 7 + 1 = 8.
    const std::vector<Case> cases = {
        {"no version file", std::nullopt, "0"},
        {"negative", QByteArray("-5"), "0"},
        {"ordinary", QByteArray("7"), "8"},
    };
    for (const auto& [name, folderVersion, archived] : cases) {
        // A new environment for each case keeps the archive count at one. It has no installed
        // archive, so entering edit mode does not overwrite the version under test.
        tooltiptest::Environment local;
        QDir().mkpath(local.userFolder());
        if (folderVersion)
            writeFile(local.userFolder() + "/version", *folderVersion);
        auto manager = local.manager();
        manager->setToolTipConfig(AdvancedToolTipConfig());
        manager->setEditMode(true);
        // Some change is needed, because a commit with nothing pending writes no archive. The id
        // needs no widget.
        manager->setToolTipDataForWidget("a", record({}, "http://a", {}));
        manager->commitToolTipDataChanges();
        const auto archives = archivesIn(local.userData());
        ASSERT_EQ(archives.size(), 1u) << name;
        EXPECT_EQ(readFile(local.userData() + "/" + archives[0] + "/version"), archived) << name;
        EXPECT_EQ(readFile(local.userFolder() + "/version"), archived) << name;
    }
}

TEST_F(Manager, UnreadableVersionsAreClearErrors)
{
    // The installed archive's version decides whether the folder is refreshed.
    for (const QByteArray& bad : {QByteArray("three"), QByteArray("-1"), QByteArray(40, '9')}) {
        tooltiptest::Environment local;
        local.writeArchive(local.preInstalled(), bad, {});
        auto manager = local.manager();
        try {
            manager->setEditMode(true);
            ADD_FAILURE() << bad.toStdString();
        } catch (const BaseException& e) {
            EXPECT_STREQ(e.what(), "Version extraction from pre-installed AdvancedToolTips.jxvres failed!");
        }
    }
    // A folder version of forty digits reads as 0 on entering and refuses the commit.
    QDir().mkpath(env.userFolder());
    writeFile(env.userFolder() + "/version", QByteArray(40, '9'));
    auto manager = configured();
    manager->setEditMode(true);
    EXPECT_EQ(readFile(env.userFolder() + "/version"), "3") << "refreshed from the installed archive";
    // Written again after entering, because the refresh has just put 3 there. Only now does the
    // commit meet the unreadable number.
    writeFile(env.userFolder() + "/version", QByteArray(40, '9'));
    manager->setToolTipDataForWidget("helpButton", record({}, "http://h", {}));
    try {
        manager->commitToolTipDataChanges();
        ADD_FAILURE();
    } catch (const BaseException& e) {
        EXPECT_STREQ(e.what(),
                     "Extracting the current version from AppData\\Roaming\\Velmora\\AdvancedToolTips\\version failed");
    }
    EXPECT_TRUE(archivesIn(env.userData()).empty());
}

TEST_F(Manager, CommitChecksPreviewNamesFirstAndKeepsOnlyReferencedPictures)
{
    auto manager = configured();
    manager->setEditMode(true);
    // One picture is referenced by a record and one is not. Both have upper-case extensions, so
    // the clean-up has to recognise those too.
    writeFile(env.userFolder() + "/unused.JPG", jpegBytes(4, 4));
    writeFile(env.userFolder() + "/Named.JPG", jpegBytes(4, 4));
    manager->setToolTipDataForWidget("helpButton", record({}, {}, env.userFolder() + "/Named.JPG"));
    // No record refers to this file, yet it stops the commit: the name check covers the pictures
    // lying in the folder, not only those in use.
    writeFile(env.userFolder() + "/bäd.jpg", jpegBytes(4, 4));
    {
        MessageBoxCloser closer;
        EXPECT_THROW(manager->commitToolTipDataChanges(), BaseException);
        EXPECT_EQ(closer.texts.size(), 1u);
    }
    EXPECT_TRUE(archivesIn(env.userData()).empty()) << "nothing written after the box";
    // The version is still 3, so the failed attempt used up no number and the next commit starts
    // from the same state.
    EXPECT_EQ(readFile(env.userFolder() + "/version"), "3");
    QFile::remove(env.userFolder() + "/bäd.jpg");

    // The change to helpButton is still pending from the failed commit, and this one joins it.
    // Named.JPG in the archive proves that the earlier change was kept.
    manager->setToolTipDataForWidget("pasteButton", record({}, "http://p", {}));
    manager->commitToolTipDataChanges();
    const auto archives = archivesIn(env.userData());
    ASSERT_EQ(archives.size(), 1u);
    const QString archive = env.userData() + "/" + archives[0];
    EXPECT_TRUE(QFile::exists(archive + "/Named.JPG"));
    EXPECT_FALSE(QFile::exists(archive + "/unused.JPG"));
    // Unreferenced pictures are also removed from the user folder, not just left out of the
    // archive.
    EXPECT_FALSE(QFile::exists(env.userFolder() + "/unused.JPG"));
}

TEST_F(Manager, DeletionStaysStrictlyInsideUserDataAndNeverFollowsLinks)
{
    auto manager = configured();
    const QString outside = env.dir.path() + "/outside";
    writeFile(outside + "/keep.txt", "keep");
    // A folder outside user data is left alone without an exception, so callers get no sign that
    // nothing was deleted.
    manager->recursiveDeleteDirectory(env.path(outside));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));

    const QString inside = env.userData() + "/work";
    writeFile(inside + "/sub/file.txt", "x");
    // The link lies inside the tree to be deleted and points out of it. A recursion that entered
    // it would delete keep.txt.
    ASSERT_TRUE(QFile::link(outside, inside + "/link"));
    manager->recursiveDeleteDirectory(env.path(inside));
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt")) << "the link was removed, not followed";

    manager->recursiveDeleteDirectory(env.path(env.userData()));
    EXPECT_TRUE(QFileInfo::exists(env.userData())) << "never the folder itself";
    // This path begins with the user data folder as text but leads out of it, so a plain
    // comparison of prefixes would let it through.
    manager->recursiveDeleteDirectory(env.path(env.userData() + "/../outside"));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
}

TEST_F(Manager, MissingDataLeavesTheSourceOffline)
{
    tooltiptest::Environment bare;
    auto manager = bare.manager();
    EXPECT_EQ(manager->dataSource()->state(), IAdvancedToolTipDataSource::Offline);
    EXPECT_EQ(manager->currentNonEditDataSourcePathString(), "");
    // One record is put in by hand, so that the offline source set next has something it could
    // wrongly clear.
    manager->setToolTipData({{"a", record({}, "http://a", {})}});
    manager->setDataSource(std::make_shared<FileBasedAdvancedToolTipDataSource>(nullptr));
    EXPECT_EQ(manager->committedTable().size(), 1u);

    // A damaged installed data file gives an offline source and a warning naming it.
    writeFile(bare.preInstalled() + "/AdvancedToolTipData.ejson", "garbage");
    // The capture starts before the second manager is made, since the data file is read during
    // construction.
    LogCapture log;
    auto damaged = bare.manager();
    EXPECT_EQ(damaged->dataSource()->state(), IAdvancedToolTipDataSource::Offline);
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().back().find("AdvancedToolTipData.ejson"), std::string::npos);
}

} // namespace
} // namespace JXV
