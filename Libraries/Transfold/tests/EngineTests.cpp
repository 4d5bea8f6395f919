/*
 * Drives the migration engine end to end: it is fetched through the library's entry function, run
 * on copies of the fixture containers, and judged by the files it leaves on disk. The
 * RegisteredEngine fixture first fills a registry with the services the entry fetches; engine()
 * then sets the feature switch and only afterwards asks the entry to register the migrator,
 * because the switch's state at that moment decides how the engine reacts later. Tests of failing
 * runs also look at what must not be on disk afterwards. The last test skips registry and disk and
 * checks only how a Migrator chains version steps.
 */
#include "TransfoldTestSupport.h"

#include <Transfold/JsonFileWriting.h>
#include <Transfold/LoaderFrom_01_06.h>
#include <Transfold/SaverFrom_01_06.h>
#include <Transfold/ZadozudevBackUpEncryptor.h>

#include <Core/LibraryEntry.h>
#include <Core/Migration/MigrationException.h>
#include <Core/Migration/Migrator.h>
#include <Core/DiskServices.h>
#include <Core/FeatureRegistry.h>
#include <Core/impl/ObjectRegistry.h>

namespace JXV::TransfoldTest {
namespace {

using Migration::IMigrator;
using Migration::MigrationException;
using Zadozudev::ZadozudevBackUpEncryptor;

constexpr const char* INTERNAL_USAGE = "INTERNAL_USAGE_FEATURE";

// Adding the feature again under the same name is how the tests flip it: an engine registered
// while it was on follows the later calls.
void setFeature(FeatureRegistry& features, bool on)
{
    features.addFeature(std::make_shared<Feature>(INTERNAL_USAGE, on, Version(), QList<QJsonObject>()));
}

// The library's own entry, with a registry that holds the services it fetches.
class RegisteredEngine : public WorkFolder
{
protected:
    void SetUp() override
    {
        WorkFolder::SetUp();
        // Only the address of writeJsonObjectToFile matters here, as a point inside the library
        // whose entry is wanted; the function is not called.
        m_entry = libraryEntryContaining(reinterpret_cast<const void*>(&writeJsonObjectToFile));
        // A fatal failure in SetUp keeps the test body from running, so no test calls a null
        // entry.
        ASSERT_TRUE(m_entry);
        m_registry->addRegisteredObject(FileSystem::IPathFactory::ID, m_factory);
        m_registry->addRegisteredObject(ILockerFactory::ID, m_lockers);
        m_registry->addRegisteredObject(IFeatureRegistry::ID, m_features);
    }

    // The feature has to be set before the entry runs. An engine registered with it off stays deaf
    // to later changes, as the last RegisteredEngine test shows.
    std::shared_ptr<IMigrator> engine(bool internalUsage)
    {
        setFeature(*m_features, internalUsage);
        m_entry("ZADOZUDEV_MIGRATOR", m_registry);
        return m_registry->getObject<IMigrator>("ZADOZUDEV_MIGRATOR");
    }

    RegisterObjectFunction m_entry = nullptr;
    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    // m_dir belongs to the base class and is therefore constructed before this initialiser asks
    // for its path. The lock files thus live and vanish with the test's own folder.
    std::shared_ptr<LockerFactory> m_lockers = std::make_shared<LockerFactory>(m_dir.path() + "/locks");
    std::shared_ptr<FeatureRegistry> m_features = std::make_shared<FeatureRegistry>();
};

TEST_F(RegisteredEngine, ServesOnlyItsExactId)
{
    for (const char* id : {"zadozudev_migrator", "ZADOZUDEV_MIGRATOR ", "Zadozudev_Migrator", ""}) {
        // The registry holds no services at all, so an id taken by mistake would throw here, as
        // the exact id does below with only one of the three services present.
        const auto empty = std::make_shared<ObjectRegistry>();
        m_entry(id, empty);
        EXPECT_TRUE(empty->registeredObjectIds().empty()) << id;
    }
    // A missing service leaves nothing registered and reaches the caller.
    const auto partial = std::make_shared<ObjectRegistry>();
    partial->addRegisteredObject(IFeatureRegistry::ID, m_features);
    EXPECT_THROW(m_entry("ZADOZUDEV_MIGRATOR", partial), BaseException);
    EXPECT_FALSE(partial->findRegisteredObject("ZADOZUDEV_MIGRATOR"));
}

TEST_F(RegisteredEngine, TakesDocumentSuffixesExactly)
{
    // With the feature off, the backup suffix is refused like an unknown one.
    const auto migrator = engine(false);
    for (const auto& [suffix, taken] : std::vector<std::pair<QString, bool>>{
             {"jxvdoc", true}, {"api-jxvdoc", true}, {"JXVDOC", false}, {"jxvbackup", false}, {"txt", false}, {"", false}}) {
        EXPECT_EQ(migrator->canMigrate(suffix), taken) << suffix.toStdString();
    }
}

TEST_F(RegisteredEngine, MigratesEachGenerationToTheNewestWithABackup)
{
    const auto migrator = engine(false);
    for (const char* file : {"v1_06.jxvdoc", "v1_12.jxvdoc", "v1_19.jxvdoc"}) {
        const auto source = fixture(file);
        const QByteArray original = fileBytes(source->toString());
        // The three empty options mean: keep the source's file name, go to the highest version and
        // pass nothing in the last argument. A 1.19 source has no step to take, yet it is written
        // and backed up too.
        const auto written = migrator->migrate(source, path("out"), std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(written->toString(), work("out/" + QString(file)));
        const auto entries = zipEntries(written->toString());
        EXPECT_TRUE(entries.count("1.19.version")) << file;
        // Exactly one version entry proves that the old one was not carried along beside the new
        // one.
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.first.endsWith(".version"); }), 1);
        EXPECT_EQ(entries.at("qv2.mvd"), zipEntries(source->toString()).at("qv2.mvd"));
        // The source stays; its backup lies beside it and is no copy in the clear.
        EXPECT_EQ(fileBytes(source->toString()), original);
        // completeBaseName drops the last suffix only: v1_06.jxvdoc gives v1_06 and so
        // v1_06.jxvbackup.
        const QString backup = work(QFileInfo(file).completeBaseName() + ".jxvbackup");
        ASSERT_TRUE(QFile::exists(backup)) << file;
        EXPECT_FALSE(fileBytes(backup).contains(original));
        EXPECT_FALSE(QFile::exists(work("out/" + QString(file) + ".tmp")));
    }
}

TEST_F(RegisteredEngine, StepsToARequestedVersionOrFailsClearly)
{
    const auto migrator = engine(false);
    // The requested name comes without a suffix; the engine adds it, so "Twelve" becomes
    // Twelve.jxvdoc. The requested version ends the chain at 1.12 though 1.19 could be reached.
    migrator->migrate(fixture("v1_06.jxvdoc"), path("out"), QString("Twelve"), Version("1.12"), std::nullopt);
    EXPECT_TRUE(zipEntries(work("out/Twelve.jxvdoc")).count("1.12.version"));

    // The first two rows ask for a version that cannot be reached: 2.0 from 1.6, and 1.6 from the
    // later 1.12. The other two fail without any version being asked for.
    for (const auto& [file, version] : std::vector<std::pair<QString, std::optional<Version>>>{
             {"v1_06.jxvdoc", Version("2.0")}, {"v1_12.jxvdoc", Version("1.6")}, {"v2_00.jxvdoc", std::nullopt},
             {"no_version.jxvdoc", std::nullopt}}) {
        EXPECT_THROW(migrator->migrate(fixture(file), path("fail"), std::nullopt, version, std::nullopt), MigrationException)
            << file.toStdString();
        // The target folder may be missing or present, but it must hold no file.
        EXPECT_FALSE(QDir(work("fail")).exists() && !QDir(work("fail")).isEmpty()) << file.toStdString();
    }
}

TEST_F(RegisteredEngine, ReplacesItsSourceOnlyAfterASuccessfulSave)
{
    const auto migrator = engine(false);
    const auto source = fixture("v1_06.jxvdoc", "Doc.jxvdoc");
    // The bytes are kept before the run because a null target makes the engine write over the
    // source itself.
    const QByteArray original = fileBytes(source->toString());
    const auto written = migrator->migrate(source, nullptr, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(written->toString(), source->toString());
    EXPECT_TRUE(zipEntries(source->toString()).count("1.19.version"));
    // The backup holds the replaced original.
    auto encrypter = std::make_shared<ZadozudevBackUpEncryptor>();
    encrypter->enableDecryption(true);
    const auto restored = encrypter->copyDecrypted(path("Doc.jxvbackup"), path("restored"), QString(), false);
    EXPECT_EQ(fileBytes(restored->toString()), original);

    // A save that fails leaves the source as it was.
    const auto broken = fixture("no_preview.jxvdoc", "Broken.jxvdoc");
    // This container lacks the preview.jpg that LoaderFrom_01_06 demands, so the run ends in an
    // exception and the file must still match these bytes.
    const QByteArray brokenBytes = fileBytes(broken->toString());
    EXPECT_THROW(migrator->migrate(broken, nullptr, std::nullopt, std::nullopt, std::nullopt), MigrationException);
    EXPECT_EQ(fileBytes(broken->toString()), brokenBytes);
    EXPECT_FALSE(QFile::exists(work("Broken.jxvdoc.tmp")));
}

TEST_F(RegisteredEngine, ASecondRunWhileTheFirstHoldsTheLockFails)
{
    const auto migrator = engine(false);
    // The lock comes from the same factory and under the same name as the engine's own, so holding
    // it stands in for a first run in progress.
    auto held = m_lockers->createLocker("migration");
    ASSERT_TRUE(held->tryLock());
    EXPECT_THROW(migrator->migrate(fixture("v1_06.jxvdoc"), path("out"), std::nullopt, std::nullopt, std::nullopt),
                 BaseException);
    // Neither output nor backup exists, so the lock is tried before anything is written.
    EXPECT_FALSE(QFile::exists(work("out/v1_06.jxvdoc")));
    EXPECT_FALSE(QFile::exists(work("v1_06.jxvbackup")));
    held->unlock();
    // The same engine works once the lock is free; the refused run left nothing behind that blocks
    // it.
    EXPECT_TRUE(migrator->migrate(fixture("v1_06.jxvdoc"), path("out"), std::nullopt, std::nullopt, std::nullopt));
}

TEST_F(RegisteredEngine, BackupsAreRestoredOnlyWhileTheFeatureIsOn)
{
    const auto migrator = engine(true);
    // This run is needed for its by-product, the backup that the rest of the test restores.
    migrator->migrate(fixture("v1_06.jxvdoc"), path("out"), std::nullopt, std::nullopt, std::nullopt);
    const auto backup = path("v1_06.jxvbackup");
    EXPECT_TRUE(migrator->canMigrate("jxvbackup"));
    // The backup is decrypted and then migrated like any document: v1_06.jxvbackup comes out as
    // v1_06.jxvdoc with version 1.19.
    const auto restored = migrator->migrate(backup, path("again"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(restored->toString(), work("again/v1_06.jxvdoc"));
    EXPECT_TRUE(zipEntries(restored->toString()).count("1.19.version"));
    EXPECT_THROW(migrator->migrate(backup, path("again"), std::nullopt, std::nullopt, QString("Unknown")),
                 MigrationException);

    // The engine is not registered again; the one in hand has to follow the switch off and on.
    setFeature(*m_features, false);
    EXPECT_FALSE(migrator->canMigrate("jxvbackup"));
    EXPECT_THROW(migrator->migrate(backup, path("off"), std::nullopt, std::nullopt, std::nullopt), BaseException);
    setFeature(*m_features, true);
    EXPECT_TRUE(migrator->canMigrate("jxvbackup"));
}

TEST_F(RegisteredEngine, TheListenerIsConnectedOnlyWhenTheFeatureIsOnAndOutlivesNothing)
{
    // Off at registration: no listener, so switching the feature on later changes nothing.
    const auto off = engine(false);
    setFeature(*m_features, true);
    EXPECT_FALSE(off->canMigrate("jxvbackup"));

    std::weak_ptr<IMigrator> gone;
    {
        // The inner scope drops the test's own pointer, so that once the registry has let go too,
        // only a listener that owned the engine could keep it alive.
        const auto on = engine(true);
        gone = on;
        EXPECT_TRUE(on->canMigrate("jxvbackup"));
    }
    m_registry->releaseRegisteredObjects();
    EXPECT_TRUE(gone.expired());
    // Notifications after the engine is gone reach a listener with nothing to switch.
    setFeature(*m_features, false);
    setFeature(*m_features, true);
}

// An engine made by hand: its version steps are searched, never run in circles.
TEST(MigrationSteps, ChainsToTheRequestedOrHighestReachableVersion)
{
    using Migration::TrivialMigrationConverter;
    // The steps contain the circle 1.6, 1.7, 1.8, 1.6, and one way out of it, from 1.6 to 1.9.
    std::vector<std::shared_ptr<const Migration::IMigrationConverter>> steps{
        std::make_shared<TrivialMigrationConverter>("1.7", "1.8"), std::make_shared<TrivialMigrationConverter>("1.6", "1.7"),
        std::make_shared<TrivialMigrationConverter>("1.8", "1.6"), std::make_shared<TrivialMigrationConverter>("1.6", "1.9")};
    // Searching for steps needs neither services nor loaders and savers, hence the nulls and empty
    // lists.
    const Migration::Migrator engine(nullptr, nullptr, {}, {}, steps, {});
    const auto texts = [](const auto& chain) {
        QStringList result;
        for (const auto& step : chain)
            result << step->to().text();
        return result;
    };
    // With no version asked for, the highest reachable one wins: 1.9 lies one step from 1.6.
    // Asking for 1.8 leads through 1.7, and a start at 1.8 goes back to 1.6 before it reaches 1.9.
    EXPECT_EQ(texts(engine.stepsFrom(Version("1.6"), std::nullopt)), QStringList{"1.9"});
    EXPECT_EQ(texts(engine.stepsFrom(Version("1.6"), Version("1.8"))), (QStringList{"1.7", "1.8"}));
    EXPECT_EQ(texts(engine.stepsFrom(Version("1.8"), std::nullopt)), (QStringList{"1.6", "1.9"}));
    // "01.6" equals 1.6, so the goal is already met and the chain is empty.
    EXPECT_TRUE(engine.stepsFrom(Version("1.6"), Version("01.6")).empty());
    // No step leaves 1.9, so a requested version fails, whereas a start without steps and without
    // a request just gives an empty chain.
    EXPECT_THROW(engine.stepsFrom(Version("1.9"), Version("1.6")), MigrationException);
    EXPECT_TRUE(engine.stepsFrom(Version("2.0"), std::nullopt).empty());
}

} // namespace
} // namespace JXV::TransfoldTest
