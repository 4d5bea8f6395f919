/*
 * Checks that the host lists its document migrator and that opening an old document reports both
 * its own version and the migrated one. The documents are copied from the test data into a
 * temporary folder, so the originals stay out of reach, and the copy is compared byte for byte
 * after the run. A document without its info file has to end with status 2 and a named cause.
 */
#include "HostProcess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV::Host::test;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HostDocumentMigration, ServicesListTheMigratorAndOpenMigratesACopy)
{
    HostRun run = runHost({"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  ZADOZUDEV_MIGRATOR ("), std::string::npos) << run.out;

    QTemporaryDir dir;
    const QString document = dir.path() + "/Old.jxvdoc";
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRANSFOLD_TEST_DATA "/v1_06.jxvdoc"), document));
    // Read before the host runs, as the reference for the comparison afterwards.
    const QByteArray before = bytesOf(document);
    run = runHost({"-open", document});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Document version: 1.6\nMigrated version: 1.19\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" 1.19.version"), std::string::npos) << run.out;
    // The opened file itself is untouched, and no backup lands beside it.
    EXPECT_EQ(bytesOf(document), before);
    EXPECT_FALSE(QFile::exists(dir.path() + "/Old.jxvbackup"));

    const QString broken = dir.path() + "/Broken.jxvdoc";
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRANSFOLD_TEST_DATA "/no_info.jxvdoc"), broken));
    run = runHost({"-open", broken});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("No info.json sourceFile found!"), std::string::npos) << run.err;
}

} // namespace
