/*
 * Checks the parts of user content migration in isolation: the event descriptions, the shared
 * migrator base class, its exception and the backup encryptor. Events are built directly and
 * compared by type, category and log text. The base class runs through a small concrete migrator
 * whose disk space and instance checks are stubs, so a test sets the inputs and then reads back
 * figures, recorded events and signals. The encryptor test works on real files in a temporary
 * folder, with its key taken from an environment variable.
 */
#include <Trovia/AbstractUserContentMigrator.h>
#include <Trovia/UserContentBackUpEncryptor.h>
#include <Trovia/UserContentMigrationEvents.h>
#include <Trovia/UserContentMigratorException.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/LogCapture.h>
#include <Core/testing/ScopedEnvironment.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace JXV;
using namespace JXV::content::al;

namespace {

// The factory gets a null provider, which is enough because the tests here pass literal paths
// without placeholders.
std::shared_ptr<FileSystem::IPath> plainPath(const QString& text)
{
    return FileSystem::PathFactory(std::shared_ptr<const FileSystem::PathProvider>()).createPath(text);
}

QString tail(const QString& logMsg)
{
    // The base message ends with "Success" or "Failure"; what follows is the kind's own text.
    const int at = logMsg.indexOf(QLatin1String("] "));
    // The cut is made at the first "] ", so the word Success or Failure stays in the result and
    // the expected tails begin with it. If the marker were absent, indexOf would give -1 and the
    // text would start at its second character, which makes the comparison fail instead of
    // crashing.
    return logMsg.mid(at + 2);
}

TEST(UserContentMigrationEvents, LogMessagesCategoriesAndTypeNames)
{
    const auto file = plainPath(QStringLiteral("/tmp/pictures/a.png"));
    const auto folder = plainPath(QStringLiteral("/tmp/pictures"));
    struct Case
    {
        std::shared_ptr<AbstractUserContentMigrationEventDesc> event;
        std::string type;
        QString tail;
        IEventDesc::Category category;
    };
    // Arguments of the disk space event are migrator ID, available, demanded, required. Its log
    // text passes the figures through float: 2147484648 is 2^31 + 1000, floats at that size lie
    // 256 apart, and 1000 is nearest to 4 * 256 = 1024, hence 2147484672. The other figures are
    // powers of two, sums of two such powers, small numbers or the maximum, and print unchanged.
    // FileMigrationFailedEventDesc appears twice because it accepts its two arguments in either
    // order.
    const std::vector<Case> cases = {
        {std::make_shared<StartedUserContentMigrationEventDesc>(2023), "StartedUserContentMigrationEventDesc",
         "Success Migrator ID: 2023", IEventDesc::Success},
        {std::make_shared<FinishedUserContentMigrationEventDesc>(2021, false), "FinishedUserContentMigrationEventDesc",
         "Success Migrator ID: 2021 - Not successful", IEventDesc::Success},
        {std::make_shared<FinishedUserContentMigrationEventDesc>(0, true), "FinishedUserContentMigrationEventDesc",
         "Success Migrator ID: 0 - Successful", IEventDesc::Success},
        {std::make_shared<AnotherJxvInstanceDetectedEventDesc>(2023), "AnotherJxvInstanceDetectedEventDesc",
         "Failure Migrator ID: 2023", IEventDesc::Failure},
        {std::make_shared<NotEnoughDiskSpaceDetectedEventDesc>(2023, 1073741824ULL, 2147484648ULL, 3221225472ULL),
         "NotEnoughDiskSpaceDetectedEventDesc",
         "Failure Migrator ID: 2023 - Available: 1073741824 - Demanded: 2147484672 - Required: 3221225472",
         IEventDesc::Failure},
        {std::make_shared<NotEnoughDiskSpaceDetectedEventDesc>(0, std::numeric_limits<std::uint64_t>::max(), 0, 1),
         "NotEnoughDiskSpaceDetectedEventDesc",
         "Failure Migrator ID: 0 - Available: 18446744073709551615 - Demanded: 0 - Required: 1", IEventDesc::Failure},
        {std::make_shared<FileMigrationFailedEventDesc>(2023, file), "FileMigrationFailedEventDesc",
         "Failure Migrator ID: 2023 - File: /tmp/pictures/a.png", IEventDesc::Failure},
        {std::make_shared<FileMigrationFailedEventDesc>(file, 2021), "FileMigrationFailedEventDesc",
         "Failure Migrator ID: 2021 - File: /tmp/pictures/a.png", IEventDesc::Failure},
        {std::make_shared<FolderDeletionFailedEventDesc>(2023, folder), "FolderDeletionFailedEventDesc",
         "Failure Migrator ID: 2023 - Folder: /tmp/pictures", IEventDesc::Failure},
        {std::make_shared<MissingContentFileEventDesc>(file, 2023), "MissingContentFileEventDesc",
         "Failure Migrator ID: 2023 - File: /tmp/pictures/a.png", IEventDesc::Failure},
        {std::make_shared<MigrationBackupCreationFailedEventDesc>(2023), "MigrationBackupCreationFailedEventDesc",
         "Failure Migrator ID: 2023", IEventDesc::Failure},
        {std::make_shared<CleanedUpObsoleteContentEventDesc>(2023), "CleanedUpObsoleteContentEventDesc",
         "Success Migrator ID: 2023", IEventDesc::Success},
        {std::make_shared<InaccessibleGroupJsonEventDesc>(-1), "InaccessibleGroupJsonEventDesc",
         "Failure Migrator ID: -1", IEventDesc::Failure},
        {std::make_shared<InaccessibleSystemGroupsJsonEventDesc>(-1), "InaccessibleSystemGroupsJsonEventDesc",
         "Failure Migrator ID: -1", IEventDesc::Failure},
        {std::make_shared<InaccessibleRecentExternalContentSourceJsonEventDesc>(-1),
         "InaccessibleRecentExternalContentSourceJsonEventDesc", "Failure Migrator ID: -1", IEventDesc::Failure},
        {std::make_shared<DefectContentJsonEventDesc>(-1), "DefectContentJsonEventDesc", "Failure Migrator ID: -1",
         IEventDesc::Failure},
        {std::make_shared<DefectGroupJsonEventDesc>(-1, DefectGroupJsonEventDesc::Counts{2, 5}),
         "DefectGroupJsonEventDesc", "Failure Migrator ID: -1", IEventDesc::Failure},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since the expectations below share the same lines
        // for the whole table.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.event->type(), c.type);
        EXPECT_EQ(tail(c.event->logMsg()), c.tail);
        EXPECT_EQ(c.event->category(), c.category);
        // The qualified call bypasses the override and yields the bare base text, so this proves
        // that a kind appends to the common prefix and does not replace it.
        EXPECT_TRUE(c.event->logMsg().startsWith(c.event->AbstractEventDesc::logMsg()));
    }
    // Without a Counts argument the event reports no counts at all, which is distinct from counts
    // of zero.
    EXPECT_EQ(DefectGroupJsonEventDesc(2023).counts(), std::nullopt);
    EXPECT_EQ(&DefectGroupJsonEventDesc::s_type, &DefectGroupJsonEventDesc::s_type);
    EXPECT_EQ(DefectGroupJsonEventDesc(1).type(), DefectGroupJsonEventDesc::s_type);
}

// The getters must return the exact integers, because rounding belongs to the log text alone. A
// float holds 24 significant bits, so 2^24 + 1 = 16777217 falls halfway between two floats and
// goes to the even one, 16777216. Near the top of the 64-bit range the nearest float is 2^64,
// which does not fit into the integer, so the result has to be clamped to the maximum.
TEST(UserContentMigrationEvents, DiskFiguresAreKeptExactAndLoggedAtFloatPrecision)
{
    const NotEnoughDiskSpaceDetectedEventDesc event(2023, 2147484648ULL, 5, 16777217ULL);
    EXPECT_EQ(event.available(), 2147484648ULL);
    EXPECT_EQ(event.required(), 16777217ULL);
    EXPECT_EQ(NotEnoughDiskSpaceDetectedEventDesc::floatRounded(16777217ULL), 16777216ULL);
    EXPECT_EQ(NotEnoughDiskSpaceDetectedEventDesc::floatRounded(std::numeric_limits<std::uint64_t>::max() - 1000),
              std::numeric_limits<std::uint64_t>::max());
}

// Reports a settable amount of free space for whatever path is asked. The counter is mutable
// because freeBytes() is const, and it lets tests prove that a cached figure is not queried again.
class StubDiskSpace : public FileSystem::IDiskSpace, public AbstractRegisteredObject
{
public:
    std::uint64_t freeBytes(const std::shared_ptr<FileSystem::IPath>&) const override
    {
        ++calls;
        return free;
    }
    std::uint64_t free = 5000;
    mutable int calls = 0;
};

// Drops the state callback and returns an empty connection, so flipping primary notifies nobody
// and shows up at the next isPrimaryInstance() call.
class StubChecker : public IPrimaryInstanceChecker, public AbstractRegisteredObject
{
public:
    bool isPrimaryInstance() const override { return primary; }
    nod::connection connectStateChanged(std::function<void(State)>) override { return {}; }
    bool primary = true;
};

// Smallest concrete migrator: start() does nothing, and tests drive the base class through
// setState() and the space getters. An empty required stands for a calculation that fails with an
// exception, and requiredCalls counts failed attempts too, as it is raised before the check.
class TestMigrator : public AbstractUserContentMigrator
{
public:
    using AbstractUserContentMigrator::AbstractUserContentMigrator;
    int migratorID() const override { return 2021; }
    void start() override {}
    std::uint64_t calcRequiredSpaceInBytes() const override
    {
        ++requiredCalls;
        if (!required)
            throw BaseException("cannot tell");
        return *required;
    }
    std::shared_ptr<FileSystem::IPath> targetDir() const override { return plainPath(QStringLiteral("/tmp")); }

    std::optional<std::uint64_t> required = 1000;
    mutable int requiredCalls = 0;
};

class MigratorBase : public ::testing::Test
{
protected:
    // The stubs are declared before the migrator because members are initialized in declaration
    // order and its constructor takes both pointers.
    std::shared_ptr<StubDiskSpace> m_disk = std::make_shared<StubDiskSpace>();
    std::shared_ptr<StubChecker> m_checker = std::make_shared<StubChecker>();
    // The last argument decides whether the event history is bounded; false keeps it unbounded, as
    // the tests below confirm.
    TestMigrator m_migrator{m_disk, m_checker, false};

    std::vector<std::string> eventTypes() const
    {
        std::vector<std::string> types;
        for (const auto& event : m_migrator.eventHistory()->events())
            types.push_back(event->type());
        return types;
    }
};

// Listeners may read the history inside the signal, so the event belonging to a state has to be
// there already. The lambda stores the state together with the history size at that moment.
TEST_F(MigratorBase, StateChangesRecordTheirEventBeforeTheSignal)
{
    std::vector<std::pair<int, std::size_t>> seen;
    const auto connection = m_migrator.connectStateChanged([&](IUserContentMigrator::State state) {
        seen.emplace_back(state, m_migrator.eventHistory()->events().size());
    });
    // Undefined is already the initial state, so this call gives no signal; the second Running in
    // a row gives none either. Seven calls therefore lead to five signals.
    m_migrator.setState(IUserContentMigrator::Undefined);
    m_migrator.setState(IUserContentMigrator::Necessary);
    m_migrator.setState(IUserContentMigrator::Running);
    m_migrator.setState(IUserContentMigrator::Running);
    m_migrator.setState(IUserContentMigrator::Failed);
    m_migrator.setState(IUserContentMigrator::Running);
    m_migrator.setState(IUserContentMigrator::Finished);

    // Pairs of state value and event count. Necessary (2) records nothing, so the count is still
    // 0. The first Running (3) brings it to 1, Failed (5) to 2, the second Running to 3 and
    // Finished (4) to 4.
    const std::vector<std::pair<int, std::size_t>> expected = {{2, 0}, {3, 1}, {5, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(seen, expected);
    const auto events = m_migrator.eventHistory()->events();
    ASSERT_EQ(events.size(), 4u);
    // Failed and Finished record the same kind of event and differ in its success flag, which is
    // visible here as the end of the log text.
    EXPECT_EQ(events[1]->logMsg().right(17), QStringLiteral(" - Not successful"));
    EXPECT_EQ(events[3]->logMsg().right(13), QStringLiteral(" - Successful"));
    // Two names for one value, so a switch over the states cannot have a case for both.
    EXPECT_EQ(IUserContentMigrator::Aborted, IUserContentMigrator::Failed);
    EXPECT_FALSE(m_migrator.eventHistory()->isBounded());
    EXPECT_EQ(m_migrator._eventHistory(), m_migrator.eventHistory());
}

// Demanded space is the required 1000 bytes plus a margin of 2147483648 (2 GiB), giving
// 2147484648. The stubs are changed after the first reads, yet the old figures must come back and
// each source must have been asked just once.
TEST_F(MigratorBase, SpaceFiguresAreCachedWithTheMargin)
{
    EXPECT_EQ(m_migrator.demandedSpaceInBytes(), 2147484648ULL);
    EXPECT_EQ(m_migrator.availableSpaceInBytes(), 5000u);
    m_disk->free = 1;
    m_migrator.required = 7;
    EXPECT_EQ(m_migrator.availableSpaceInBytes(), 5000u);
    EXPECT_EQ(m_migrator.requiredSpaceInBytes(), 1000u);
    EXPECT_EQ(m_migrator.demandedSpaceInBytes(), 2147484648ULL);
    EXPECT_EQ(m_disk->calls, 1);
    EXPECT_EQ(m_migrator.requiredCalls, 1);
}

// Adding the margin to a requirement of maximum - 5 would wrap around to 2147483642 and make a
// huge migration look small. The sum has to stop at the maximum instead.
TEST_F(MigratorBase, DemandedSpaceSaturatesAndFailuresLeaveTheCacheEmpty)
{
    m_migrator.required = std::numeric_limits<std::uint64_t>::max() - 5;
    EXPECT_EQ(m_migrator.demandedSpaceInBytes(), std::numeric_limits<std::uint64_t>::max());

    TestMigrator failing(m_disk, m_checker, true);
    failing.required.reset();
    EXPECT_THROW(failing.requiredSpaceInBytes(), BaseException);
    EXPECT_THROW(failing.demandedSpaceInBytes(), BaseException);
    // The earlier exceptions must not have left a cached value behind, so a later call calculates
    // again and sees the new figure.
    failing.required = 3;
    EXPECT_EQ(failing.requiredSpaceInBytes(), 3u);
    EXPECT_TRUE(failing.eventHistory()->isBounded());
}

// In these two states the getters return nullopt, which callers must tell apart from zero bytes.
// The disk is not queried either, hence the call count of 0 at the end.
TEST_F(MigratorBase, FiguresStayEmptyWhileNothingIsToBeMigrated)
{
    for (auto state : {IUserContentMigrator::NotNecessary, IUserContentMigrator::Finished}) {
        TestMigrator migrator(m_disk, m_checker, false);
        migrator.setState(state);
        EXPECT_EQ(migrator.availableSpaceInBytes(), std::nullopt);
        EXPECT_EQ(migrator.requiredSpaceInBytes(), std::nullopt);
        EXPECT_EQ(migrator.demandedSpaceInBytes(), std::nullopt);
    }
    EXPECT_EQ(m_disk->calls, 0);
}

TEST_F(MigratorBase, AnotherInstanceIsRecordedBeforeTheException)
{
    EXPECT_NO_THROW(m_migrator.checkForAnotherJxvInstance());
    EXPECT_TRUE(eventTypes().empty());

    m_checker->primary = false;
    // Capturing starts after the successful check, so the single warning counted below belongs to
    // the failing one.
    LogCapture log;
    try {
        m_migrator.checkForAnotherJxvInstance();
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "Unable to start migration. Another Jxv instance is running.");
        // Checked inside the handler: by the time the caller sees the exception, the event must
        // already be in the history.
        EXPECT_EQ(eventTypes(), std::vector<std::string>{"AnotherJxvInstanceDetectedEventDesc"});
    }
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("[checkForAnotherJxvInstance] Exception thrown! Unable to start migration."),
              std::string::npos);
    // A refused start leaves the state untouched; it does not count as a failed migration.
    EXPECT_EQ(m_migrator.state(), IUserContentMigrator::Undefined);

    m_checker.reset();
    EXPECT_THROW(m_migrator.checkForAnotherJxvInstance(), BaseException);
}

// The constructor takes required before available, the reverse of
// NotEnoughDiskSpaceDetectedEventDesc, and swapped arguments would still compile. The figures are
// read from a copy because exceptions may be copied while they are thrown or caught by value.
TEST(UserContentMigratorExceptionTest, CarriesRequiredThenAvailable)
{
    const UserContentMigratorException error("Not enough space", 10, 3);
    const UserContentMigratorException copy = error;
    EXPECT_EQ(copy.requiredBytes(), 10u);
    EXPECT_EQ(copy.availableBytes(), 3u);
    EXPECT_STREQ(copy.what(), "Not enough space");
}

TEST(UserContentBackUpEncryptorTest, TwoInstancesReadEachOthersBackupsOnceDecryptionIsOn)
{
    QTemporaryDir dir;
    ScopedEnvironment key("VELMORA_USER_CONTENT_BACKUP_KEY", "a test key");
    const QString zip = dir.path() + QStringLiteral("/backup.zip");
    QByteArray bytes;
    // As 7 and 256 share no factor, the pattern runs through the 256 byte values, zero included,
    // about 19 times. Code that treated the data as text would damage it. The content is no real
    // archive; the encryptor has to work on plain bytes.
    for (int i = 0; i < 5000; ++i)
        bytes.append(static_cast<char>(i * 7));
    {
        QFile file(zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A separate output folder keeps the restored file from colliding with the source backup.zip.
    QDir().mkpath(dir.path() + QStringLiteral("/out"));

    // A const instance with decryption still off is enough for writing.
    const UserContentBackUpEncryptor writer;
    const auto scrambled = writer.copyEncrypted(plainPath(zip), plainPath(dir.path()), QStringLiteral("run001"), false);
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(scrambled->suffix(), QStringLiteral("ucbackup"));
    EXPECT_EQ(writer.id(), "UserContentBackUp");

    UserContentBackUpEncryptor reader;
    EXPECT_FALSE(reader.isDecryptionEnabled());
    EXPECT_FALSE(reader.supportsSuffixForDecryption(QStringLiteral("ucbackup")));
    // While decryption is off, the suffix is not reported as supported and a direct call throws as
    // well, so callers cannot skip the switch by ignoring the suffix check.
    EXPECT_THROW(reader.copyDecrypted(scrambled, plainPath(dir.path() + QStringLiteral("/out")), {}, false),
                 BaseException);
    reader.enableDecryption(true);
    EXPECT_TRUE(reader.supportsSuffixForDecryption(QStringLiteral("ucbackup")));
    const auto restored = reader.copyDecrypted(scrambled, plainPath(dir.path() + QStringLiteral("/out")), {}, false);
    ASSERT_TRUE(restored);
    // The encrypted copy carries the suffix ucbackup, and decrypting brings back the original one.
    EXPECT_EQ(restored->suffix(), QStringLiteral("zip"));
    EXPECT_EQ(*restored->readAll(), bytes);
    reader.enableDecryption(false);
    EXPECT_FALSE(reader.isDecryptionEnabled());

    // Another key cannot restore it.
    ScopedEnvironment otherKey("VELMORA_USER_CONTENT_BACKUP_KEY", "another key");
    // Created after the variable has changed, so it works with the other key. The wrong key must
    // end in an exception and not in a file with garbage content.
    UserContentBackUpEncryptor stranger;
    stranger.enableDecryption(true);
    EXPECT_THROW(stranger.copyDecrypted(scrambled, plainPath(dir.path() + QStringLiteral("/out")),
                                        QStringLiteral("other"), false),
                 BaseException);
}

} // namespace
