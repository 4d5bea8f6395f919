/*
 * Tests scrambled file copies from end to end. A FileEncrypter writes a header and the scrambled
 * bytes, piece by piece, and restores them only after decryption has been enabled; a copy that is
 * damaged, foreign or made under another key is refused. Further tests hold the format to a stored
 * fixture, inject single wrong bytes to test the checked copy, and run a Migrator on the same
 * encrypter. The last test compares the byte shift itself with a simple reference.
 */
#include <Core/BaseException.h>
#include <Core/CaesarBinaryEncryption.h>
#include <Core/FileEncrypter.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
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

// Gives an empty array when the file cannot be opened, so comparisons with known content also fail
// for a missing file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the program's exit code, or -1 when it could not be started or crashed. There is no time
// limit, so a program that hangs also hangs the test.
int run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The map pairs a plain suffix with its scrambled one: zip becomes ucbackup when copying and is
// put back when restoring. The last argument is the piece size, here 10 MiB.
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
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator random(68);
    for (int index = 0; index < 5; ++index) {
        QByteArray bytes(5 * 1024 * 1024, Qt::Uninitialized);
        // fillRange counts 32-bit words, not bytes, hence the division: 5 MiB are 1310720 words.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile file(m_dir.path() + QStringLiteral("/content/picture%1.bin").arg(index));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Stored without compression (-0), so the archive is at least as large as its content. The zip
    // and unzip programs must be installed for this test.
    ASSERT_EQ(run("zip", {"-q", "-0", "-r", "backup.zip", "content"}, m_dir.path()), 0);
    const QByteArray original = fileBytes(m_dir.path() + "/backup.zip");
    // At 10 MiB a piece, 25 MiB need at least three, so the stream position has to carry over from
    // piece to piece.
    ASSERT_GE(original.size(), 25 * 1024 * 1024);

    FileEncrypter encrypter = backupEncrypter("key");
    const auto scrambled = encrypter.copyEncrypted(path("backup.zip"), path("out"), "backup", false);
    EXPECT_EQ(scrambled->toString(), m_dir.path() + "/out/backup.ucbackup");
    const QByteArray scrambledBytes = fileBytes(scrambled->toString());
    EXPECT_EQ(scrambledBytes.size(), original.size() + FileEncrypter::headerSize);
    // The first 64 plain bytes must not turn up anywhere in the copy.
    EXPECT_EQ(scrambledBytes.indexOf(original.left(64)), -1);

    EXPECT_FALSE(encrypter.supportsSuffixForDecryption("ucbackup"));
    // Decryption is off until it is enabled; until then even this encrypter's own copy is refused.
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
    // Flipping the lowest bit leaves the length as it was, so only a check of the content can
    // notice the damage.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x01);
    QFile damagedFile(m_dir.path() + "/out/damaged.ucbackup");
    ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
    damagedFile.write(damaged);
    // Closed explicitly so that the bytes are on disk before copyDecrypted reads them.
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
    // An empty name means the source's own: small.zip becomes small.ucbackup.
    const auto scrambled = encrypter.copyEncrypted(path("small.zip"), path("out"), "", false);
    EXPECT_EQ(scrambled->name(), "small.ucbackup");
    const QByteArray good = fileBytes(scrambled->toString());

    // The local QFile closes when the lambda returns, so the bytes are written out before the
    // returned path is read.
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
    // One byte missing, one byte too many, a file ending after 20 bytes and so inside the hash the
    // header keeps at bytes 16 to 47, a file starting like a zip archive, and one with no bytes at
    // all.
    const Case cases[] = {
        {"truncated.ucbackup", good.left(good.size() - 1)},
        {"longer.ucbackup", good + "x"},
        {"header-only.ucbackup", good.left(20)},
        {"foreign.ucbackup", QByteArray("PK\x03\x04 not scrambled at all, long enough to hold a header ........")},
        {"empty.ucbackup", QByteArray()},
    };
    for (const Case& c : cases) {
        // Replacing is allowed here, so the exception cannot come from a target that already
        // exists.
        EXPECT_THROW(encrypter.copyDecrypted(writeCase(c.name, c.bytes), path("restored"), "", true), BaseException) << c.name;
        // A refused copy must not leave a partly restored zip behind.
        EXPECT_FALSE(QFile::exists(m_dir.path() + "/restored/" + QString(c.name).replace("ucbackup", "zip"))) << c.name;
    }

    // A copy made under another key is refused rather than restored wrong.
    FileEncrypter otherKey = backupEncrypter("another key");
    otherKey.enableDecryption(true);
    EXPECT_THROW(otherKey.copyDecrypted(scrambled, path("restored"), "", true), BaseException);

    // Existing targets are kept unless replacing is asked for; names stay inside the folder.
    EXPECT_THROW(encrypter.copyEncrypted(path("small.zip"), path("out"), "small", false), BaseException);
    EXPECT_NO_THROW(encrypter.copyEncrypted(path("small.zip"), path("out"), "small", true));
    // A name that would climb out of the target folder is refused even when replacing is allowed.
    EXPECT_THROW(encrypter.copyEncrypted(path("small.zip"), path("out"), "../escaped", true), BaseException);
    EXPECT_THROW(encrypter.copyEncrypted(path("missing.zip"), path("out"), "x", true), BaseException);
    EXPECT_EQ(fileBytes(encrypter.copyDecrypted(scrambled, path("restored"), "", true)->toString()), "small archive bytes");
}

// The plain bytes of the stored scrambled fixture, which an earlier build wrote under the key
// "fixture" in pieces of 4096 bytes.
QByteArray fixturePlain()
{
    // The stored fixture was made from exactly these bytes, so the formula and the length must not
    // change. Byte 0 is 0x3c; byte 32 is the low byte of 4192 ^ 1 ^ 0x3c, which is 0x5d. At 4096
    // bytes a piece, 9000 bytes make two full pieces and one of 808.
    QByteArray plain(9000, '\0');
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char((i * 131) ^ (i >> 5) ^ 0x3c);
    return plain;
}

TEST_F(ScrambledCopies, AStoredCopyStillRestoresAndNewCopiesAreByteIdenticalToIt)
{
    const QByteArray stored = fileBytes(QStringLiteral(CORE_LAYER_DATA_DIR "/scrambled-fixture.ucbackup"));
    // The header has a fixed length and scrambling adds nothing to the content.
    ASSERT_EQ(stored.size(), 9000 + FileEncrypter::headerSize);
    QDir(m_dir.path()).mkpath("in");
    QFile old(m_dir.path() + "/in/fixture.ucbackup");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(stored);
    old.close();
    QFile plain(m_dir.path() + "/fixture.zip");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(fixturePlain());
    plain.close();

    // Piece sizes change neither the bytes written nor what a copy restores to.
    for (const std::int64_t pieces : {std::int64_t(4096), std::int64_t(10 * 1024 * 1024)}) {
        SCOPED_TRACE(pieces);
        FileEncrypter encrypter(std::make_shared<CaesarBinaryEncryption>("fixture"), "UserContentBackUp", "ucbackup",
                                {{"zip", "ucbackup"}}, pieces);
        encrypter.enableDecryption(true);
        EXPECT_EQ(fileBytes(encrypter.copyDecrypted(path("in/fixture.ucbackup"), path("restored"), "", true)->toString()),
                  fixturePlain());
        // Equality covers the header too, so a new copy may contain nothing that varies from run
        // to run.
        EXPECT_EQ(fileBytes(encrypter.copyEncrypted(path("fixture.zip"), path("plain"), "", true)->toString()), stored);
        EXPECT_EQ(fileBytes(encrypter.copyEncryptedAndCheck(path("fixture.zip"), path("checked"), "", true)->toString()),
                  stored);
    }
}

// Scrambles faithfully except for one byte at a stream position, miswritten while scrambling or
// while deciphering.
class FaultyScrambler : public IEncryption
{
public:
    // Both positions count from the start of the stream, not of a piece.
    FaultyScrambler(std::int64_t encryptAt, std::int64_t decryptAt) : m_encryptAt(encryptAt), m_decryptAt(decryptAt) {}
    void encrypt(char* data, std::int64_t size, std::int64_t offset) const override
    {
        // The real cipher runs first and the fault is applied to its result, so the rest of the
        // piece stays correct.
        m_inner.encrypt(data, size, offset);
        flip(data, size, offset, m_encryptAt);
    }
    void decrypt(char* data, std::int64_t size, std::int64_t offset) const override
    {
        m_inner.decrypt(data, size, offset);
        flip(data, size, offset, m_decryptAt);
    }

private:
    static void flip(char* data, std::int64_t size, std::int64_t offset, std::int64_t at)
    {
        // Acts only in the piece that contains the position. With pieces of 4096, position 4096 is
        // outside the first piece and is index 0 of the second, whose offset is 4096.
        if (at >= offset && at < offset + size)
            data[at - offset] = static_cast<char>(data[at - offset] ^ 0x01);
    }
    CaesarBinaryEncryption m_inner{QStringLiteral("key")};
    std::int64_t m_encryptAt;
    std::int64_t m_decryptAt;
};

TEST_F(ScrambledCopies, TheCheckedCopyRefusesACopyThatDoesNotRestoreAndLeavesItInPlace)
{
    QFile plain(m_dir.path() + "/source.zip");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(fixturePlain());
    plain.close();
    QFile empty(m_dir.path() + "/empty.zip");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // Lies far beyond the end of the files used here, so no byte is ever flipped.
    constexpr std::int64_t never = std::int64_t(1) << 40;
    // The encryption faults sit at the first byte, on both sides of the first piece boundary (4095
    // and 4096) and at the last byte. In the last row the copy is written correctly and only
    // deciphering goes wrong, which must be refused as well. An empty source has to pass.
    const struct
    {
        const char* source;
        std::int64_t encryptAt;
        std::int64_t decryptAt;
        bool restores;
    } cases[] = {
        {"source.zip", never, never, true},
        {"empty.zip", never, never, true},
        {"source.zip", 0, never, false},
        {"source.zip", 4095, never, false},
        {"source.zip", 4096, never, false},
        {"source.zip", 8999, never, false},
        {"source.zip", never, 6000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.encryptAt) + " " + std::to_string(c.decryptAt));
        // Copies from earlier rows would otherwise block this one, since replacing is not allowed.
        QDir(m_dir.path() + "/out").removeRecursively();
        FileEncrypter encrypter(std::make_shared<FaultyScrambler>(c.encryptAt, c.decryptAt), "UserContentBackUp",
                                "ucbackup", {{"zip", "ucbackup"}}, 4096);
        const QString written = m_dir.path() + "/out/" + QString(c.source).replace("zip", "ucbackup");
        if (c.restores) {
            EXPECT_EQ(encrypter.copyEncryptedAndCheck(path(c.source), path("out"), "", false)->toString(), written);
        } else {
            EXPECT_THROW(encrypter.copyEncryptedAndCheck(path(c.source), path("out"), "", false), BaseException);
            // Unlike a failed restore, a failed check does not delete what was written.
            EXPECT_TRUE(QFile::exists(written));
        }
    }
    // The header's hash is SHA-256 of the plain bytes.
    FileEncrypter encrypter = backupEncrypter("key");
    // Replacing is needed here because the last row left its refused copy under the same name.
    const QByteArray written = fileBytes(encrypter.copyEncryptedAndCheck(path("source.zip"), path("out"), "", true)->toString());
    EXPECT_EQ(written.mid(16, 32), QCryptographicHash::hash(fixturePlain(), QCryptographicHash::Sha256));
}

TEST(BackupKey, ComesFromTheEnvironmentAndIsEmptyByDefault)
{
    {
        ScopedEnvironment unset("VELMORA_USER_CONTENT_BACKUP_KEY", QByteArray());
        QTemporaryDir emptyConfig;
        // An empty configuration folder keeps the settings of the machine running the test out of
        // the result.
        ScopedEnvironment noFile("XDG_CONFIG_HOME", emptyConfig.path().toUtf8());
        EXPECT_TRUE(secrets::value(secrets::SecretId::UserContentBackupKey).isEmpty());
    }
    ScopedEnvironment set("VELMORA_USER_CONTENT_BACKUP_KEY", "from-environment");
    // A value set in the environment is returned unchanged.
    EXPECT_EQ(secrets::value(secrets::SecretId::UserContentBackupKey), "from-environment");
}

} // namespace

#include <Core/Migration/Migrator.h>
#include <Core/DiskServices.h>

namespace {

TEST_F(ScrambledCopies, TheMigratorRestoresBackupsWhileDecryptionIsOn)
{
    QFile plain(m_dir.path() + "/content.zip");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("zip bytes");
    plain.close();
    // The migrator gets a pointer to this same object, so enabling decryption here later changes
    // what the migrator can do without building a new one.
    auto encrypter = std::make_shared<FileEncrypter>(backupEncrypter("k"));
    const auto scrambled = encrypter->copyEncrypted(path("content.zip"), path("backups"), "content", false);
    auto lockers = std::make_shared<LockerFactory>(m_dir.path() + "/locks");
    Migration::Migrator migrator(std::make_shared<PathFactory>(m_provider), lockers, {encrypter}, {}, {}, {});

    EXPECT_FALSE(migrator.canMigrate("ucbackup"));
    // With decryption off no encrypter accepts the suffix, and migrate throws instead of returning
    // null.
    EXPECT_THROW(migrator.migrate(scrambled, nullptr, std::nullopt, std::nullopt, std::nullopt), BaseException);
    encrypter->enableDecryption(true);
    EXPECT_TRUE(migrator.canMigrate("ucbackup"));
    EXPECT_FALSE(migrator.canMigrate("zip"));
    // The third argument names the result; the suffix still comes from the encrypter's map, giving
    // again.zip.
    const auto restored = migrator.migrate(scrambled, path("restored"), QString("again"), std::nullopt, std::nullopt);
    EXPECT_EQ(restored->toString(), m_dir.path() + "/restored/again.zip");
    EXPECT_EQ(fileBytes(restored->toString()), "zip bytes");
    // Without a target folder the restored file goes beside the backup.
    EXPECT_EQ(migrator.migrate(scrambled, nullptr, std::nullopt, std::nullopt, std::nullopt)->toString(),
              m_dir.path() + "/backups/content.zip");
    // The last argument picks an encrypter by name. One that matches none is refused, although the
    // suffix alone would have found an encrypter.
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
    // The sizes lie on, just above and well beyond 4096 bytes, with offsets that start in the
    // middle of the key. One key is itself longer than 4096 bytes, and one row has no data at all.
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
        // The modulo below needs at least one shift byte, so an empty key is given one.
        if (shifts.isEmpty())
            shifts = QByteArray(1, 0x5b);
        // Setting the lowest bit makes each shift odd and so never zero, which means no byte
        // passes through unchanged. For "abc" the shifts are 0x61, 0x63 and 0x63.
        for (char& shift : shifts)
            shift = char(static_cast<unsigned char>(shift) | 1u);
        QByteArray plain(c.size, '\0');
        for (int i = 0; i < c.size; ++i)
            plain[i] = char((i * 37) ^ (i >> 3));
        QByteArray expected = plain;
        // The key repeats along the stream, not along the piece: with "sieben!" and offset 12345
        // the first byte uses shift 12345 % 7 = 4, the second "e". Sums above 255 wrap around, for
        // example 0xf0 + 0x61 gives 0x51.
        for (int i = 0; i < c.size; ++i)
            expected[i] = char(static_cast<unsigned char>(plain[i]) +
                               static_cast<unsigned char>(shifts[int((c.offset + i) % shifts.size())]));
        QByteArray data = plain;
        caesar.encrypt(data.data(), data.size(), c.offset);
        EXPECT_EQ(data, expected);
        // Needs the same offset as encrypting; another one would generally subtract the wrong key
        // bytes.
        caesar.decrypt(data.data(), data.size(), c.offset);
        EXPECT_EQ(data, plain);
    }
}

} // namespace
