#include <Core/BaseException.h>
#include <Core/CaesarBinaryEncryption.h>
#include <Core/FileEncrypter.h>
#include <Core/FileSystem/impl/PathFactory.h>
#include <Core/FileSystem/impl/PathProvider.h>
#include <Core/Secrets.h>
#include <Core/testing/ScopedEnvironment.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

FileEncrypter backupEncrypter(const QString& key)
{
    return FileEncrypter(std::make_shared<CaesarBinaryEncryption>(key), "UserContentBackUp", "ucbackup",
                         {{"zip", "ucbackup"}}, 10 * 1024 * 1024);
}

class ScrambledCopies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_provider->registerPath("Work", m_dir.path(), {});
    }
    std::shared_ptr<IPath> path(const QString& text) { return m_factory.createPath("$(Work)/" + text); }

    QTemporaryDir m_dir;
    std::shared_ptr<PathProvider> m_provider = std::make_shared<PathProvider>();
    PathFactory m_factory{m_provider};
};

TEST_F(ScrambledCopies, ZipArchiveRoundTripsByteIdenticalAndAFlippedByteIsRefused)
{
    // 25 MiB of files that do not compress: the archive spans several pieces of the stream.
    QDir(m_dir.path()).mkpath("content");
    QRandomGenerator random(68);
    for (int index = 0; index < 5; ++index) {
        QByteArray bytes(5 * 1024 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile file(m_dir.path() + QStringLiteral("/content/picture%1.bin").arg(index));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ASSERT_EQ(run("zip", {"-q", "-0", "-r", "backup.zip", "content"}, m_dir.path()), 0);
    const QByteArray original = fileBytes(m_dir.path() + "/backup.zip");
    ASSERT_GE(original.size(), 25 * 1024 * 1024);

    FileEncrypter encrypter = backupEncrypter("key");
    const auto scrambled = encrypter.copyEncrypted(path("backup.zip"), path("out"), "backup", false);
    EXPECT_EQ(scrambled->toString(), m_dir.path() + "/out/backup.ucbackup");
    const QByteArray scrambledBytes = fileBytes(scrambled->toString());
    EXPECT_EQ(scrambledBytes.size(), original.size() + FileEncrypter::headerSize);
    EXPECT_EQ(scrambledBytes.indexOf(original.left(64)), -1);

    EXPECT_FALSE(encrypter.supportsSuffixForDecryption("ucbackup"));
    EXPECT_THROW(encrypter.copyDecrypted(scrambled, path("restored"), "backup", false), BaseException);
    encrypter.enableDecryption(true);
    EXPECT_TRUE(encrypter.supportsSuffixForDecryption("ucbackup"));
    EXPECT_FALSE(encrypter.supportsSuffixForDecryption("zip"));

    // Another encrypter of the same key restores what this one wrote.
    FileEncrypter other = backupEncrypter("key");
    other.enableDecryption(true);
    const auto restored = other.copyDecrypted(scrambled, path("restored"), "backup", false);
    EXPECT_EQ(restored->toString(), m_dir.path() + "/restored/backup.zip");
    EXPECT_TRUE(fileBytes(restored->toString()) == original);
    EXPECT_EQ(run("unzip", {"-tq", restored->toString()}, m_dir.path()), 0);

    // One flipped byte deep inside: refused, and nothing left at the target.
    QByteArray damaged = scrambledBytes;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x01);
    QFile damagedFile(m_dir.path() + "/out/damaged.ucbackup");
    ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
    damagedFile.write(damaged);
    damagedFile.close();
    EXPECT_THROW(other.copyDecrypted(path("out/damaged.ucbackup"), path("restored"), "damaged", false), BaseException);
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/restored/damaged.zip"));
}

TEST_F(ScrambledCopies, DamagedOrForeignFilesAndBadTargetsThrow)
{
    QFile plain(m_dir.path() + "/small.zip");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("small archive bytes");
    plain.close();
    FileEncrypter encrypter = backupEncrypter("");
    encrypter.enableDecryption(true);
    const auto scrambled = encrypter.copyEncrypted(path("small.zip"), path("out"), "", false);
    EXPECT_EQ(scrambled->name(), "small.ucbackup");
    const QByteArray good = fileBytes(scrambled->toString());

    const auto writeCase = [&](const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.path() + "/out/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path("out/" + name);
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"truncated.ucbackup", good.left(good.size() - 1)},
        {"longer.ucbackup", good + "x"},
        {"header-only.ucbackup", good.left(20)},
        {"foreign.ucbackup", QByteArray("PK\x03\x04 not scrambled at all, long enough to hold a header ........")},
        {"empty.ucbackup", QByteArray()},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(encrypter.copyDecrypted(writeCase(c.name, c.bytes), path("restored"), "", true), BaseException) << c.name;
        EXPECT_FALSE(QFile::exists(m_dir.path() + "/restored/" + QString(c.name).replace("ucbackup", "zip"))) << c.name;
    }

    // A copy made under another key is refused rather than restored wrong.
    FileEncrypter otherKey = backupEncrypter("another key");
    otherKey.enableDecryption(true);
    EXPECT_THROW(otherKey.copyDecrypted(scrambled, path("restored"), "", true), BaseException);

    // Existing targets are kept unless replacing is asked for; names stay inside the folder.
    EXPECT_THROW(encrypter.copyEncrypted(path("small.zip"), path("out"), "small", false), BaseException);
    EXPECT_NO_THROW(encrypter.copyEncrypted(path("small.zip"), path("out"), "small", true));
    EXPECT_THROW(encrypter.copyEncrypted(path("small.zip"), path("out"), "../escaped", true), BaseException);
    EXPECT_THROW(encrypter.copyEncrypted(path("missing.zip"), path("out"), "x", true), BaseException);
    EXPECT_EQ(fileBytes(encrypter.copyDecrypted(scrambled, path("restored"), "", true)->toString()), "small archive bytes");
}

TEST(BackupKey, ComesFromTheEnvironmentAndIsEmptyByDefault)
{
    {
        ScopedEnvironment unset("VELMORA_USER_CONTENT_BACKUP_KEY", QByteArray());
        QTemporaryDir emptyConfig;
        ScopedEnvironment noFile("XDG_CONFIG_HOME", emptyConfig.path().toUtf8());
        EXPECT_TRUE(secrets::value(secrets::SecretId::UserContentBackupKey).isEmpty());
    }
    ScopedEnvironment set("VELMORA_USER_CONTENT_BACKUP_KEY", "from-environment");
    EXPECT_EQ(secrets::value(secrets::SecretId::UserContentBackupKey), "from-environment");
}

} // namespace

#include <Core/Migration/Migrator.h>
#include <Core/impl/DiskServices.h>

namespace {

TEST_F(ScrambledCopies, TheMigratorRestoresBackupsWhileDecryptionIsOn)
{
    QFile plain(m_dir.path() + "/content.zip");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("zip bytes");
    plain.close();
    auto encrypter = std::make_shared<FileEncrypter>(backupEncrypter("k"));
    const auto scrambled = encrypter->copyEncrypted(path("content.zip"), path("backups"), "content", false);
    auto lockers = std::make_shared<LockerFactory>(m_dir.path() + "/locks");
    Migration::Migrator migrator(std::make_shared<PathFactory>(m_provider), lockers, {encrypter}, {}, {}, {});

    EXPECT_FALSE(migrator.canMigrate("ucbackup"));
    EXPECT_THROW(migrator.migrate(scrambled, nullptr, std::nullopt, std::nullopt, std::nullopt), BaseException);
    encrypter->enableDecryption(true);
    EXPECT_TRUE(migrator.canMigrate("ucbackup"));
    EXPECT_FALSE(migrator.canMigrate("zip"));
    const auto restored = migrator.migrate(scrambled, path("restored"), QString("again"), std::nullopt, std::nullopt);
    EXPECT_EQ(restored->toString(), m_dir.path() + "/restored/again.zip");
    EXPECT_EQ(fileBytes(restored->toString()), "zip bytes");
    // Without a target folder the restored file goes beside the backup.
    EXPECT_EQ(migrator.migrate(scrambled, nullptr, std::nullopt, std::nullopt, std::nullopt)->toString(),
              m_dir.path() + "/backups/content.zip");
    EXPECT_THROW(migrator.migrate(scrambled, nullptr, std::nullopt, std::nullopt, QString("OtherEncrypter")), BaseException);

    // While another holds the migration lock, nothing is written.
    auto held = lockers->createLocker("migration");
    ASSERT_TRUE(held->tryLock());
    EXPECT_THROW(migrator.migrate(scrambled, path("locked"), std::nullopt, std::nullopt, std::nullopt), BaseException);
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/locked/content.zip"));
}

// Each byte is shifted by the key byte at its stream position, whatever the piece boundaries: the
// result equals shifting byte by byte, and decrypting restores the bytes.
TEST(CaesarShift, EqualsTheBytewiseShiftAtAnyOffsetAndLength)
{
    const struct
    {
        QString key;
        std::int64_t offset;
        int size;
    } cases[] = {
        {"", 0, 10},          {"k", 5, 4097},       {"abc", 1, 4096},  {"abc", 4095, 9000},
        {"sieben!", 12345, 1}, {"sieben!", 3, 20000}, {"xy", 0, 0},     {QString(5000, QChar('q')), 7, 12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.size());
        CaesarBinaryEncryption caesar(c.key);
        QByteArray shifts = c.key.toUtf8();
        if (shifts.isEmpty())
            shifts = QByteArray(1, 0x5b);
        for (char& shift : shifts)
            shift = char(static_cast<unsigned char>(shift) | 1u);
        QByteArray plain(c.size, '\0');
        for (int i = 0; i < c.size; ++i)
            plain[i] = char((i * 37) ^ (i >> 3));
        QByteArray expected = plain;
        for (int i = 0; i < c.size; ++i)
            expected[i] = char(static_cast<unsigned char>(plain[i]) +
                               static_cast<unsigned char>(shifts[int((c.offset + i) % shifts.size())]));
        QByteArray data = plain;
        caesar.encrypt(data.data(), data.size(), c.offset);
        EXPECT_EQ(data, expected);
        caesar.decrypt(data.data(), data.size(), c.offset);
        EXPECT_EQ(data, plain);
    }
}

} // namespace
