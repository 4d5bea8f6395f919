/*
 * Tests how paths reach into package archives and, at the end, how plain local paths list and
 * move. The fixture zips a small source folder and opens it through a PathFactory, and the tests
 * compare what the paths say with the files it was made from. Further archives are built with zip,
 * with KZip, byte by byte, or by damaging a good one, depending on what the tool at hand will
 * write. Tests of refusals also compare the files on disk before and after, or look for a warning
 * in a LogCapture that was set up before the archive was opened.
 */
#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/LogCapture.h>

#include <KZip>

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <set>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

// Makes the missing parent folders too, so a test can name a nested file straight away. It returns
// void because ASSERT_TRUE can only be used in such a function; a failure leaves this helper, not
// the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison with expected text fails for a
// missing file as it does for wrong content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs Info-ZIP's zip in folder; the fixtures are made the way packages are made by hand.
void zip(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Relative arguments resolve against folder, so "../animals.jxap" lands beside it and stays
    // out of its own input. The wait has no time limit, and it gives false when the program could
    // not be started.
    process.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q")} + arguments);
    ASSERT_TRUE(process.waitForFinished(-1)) << "zip did not run; it is one of the build packages";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Every file below folder, for telling that nothing was extracted.
std::set<QString> allFiles(const QString& folder)
{
    std::set<QString> result;
    // Hidden and System are asked for as well, so that a dot file or a dangling link left by an
    // extraction would show up in the set.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result.insert(it.next());
    return result;
}

// An archive of empty stored entries, written here because KZip takes time that grows with the square
// of the entries it writes. Its end record holds the count modulo 65,536, which KZip does not read.
void writeEmptyEntries(const QString& path, const QStringList& names)
{
    // Each entry is written twice, as a local header in one array and as a central directory
    // record in the other. The file is the two joined, followed by the end record.
    QByteArray local;
    QByteArray central;
    QDataStream localOut(&local, QIODevice::WriteOnly);
    QDataStream centralOut(&central, QIODevice::WriteOnly);
    localOut.setByteOrder(QDataStream::LittleEndian);
    centralOut.setByteOrder(QDataStream::LittleEndian);
    // Packed as ZIP keeps them: the hour sits above bit 11 of the time, and the year, month and
    // day share the date. The values are fixed, so the same names give the same bytes on every
    // run.
    const quint16 time = 12 << 11;
    const quint16 date = (40 << 9) | (1 << 5) | 1;
    for (const QString& name : names) {
        const QByteArray bytes = name.toUtf8();
        // Taken before the header is written, because the central record must point at the
        // header's first byte. A header is 30 bytes plus the name, so after a first entry of seven
        // characters the second one starts at 37.
        const quint32 offset = quint32(local.size());
        localOut << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << time << date << quint32(0)
                 << quint32(0) << quint32(0) << quint16(bytes.size()) << quint16(0);
        // writeRawData() puts down the bytes alone; the stream operator for a QByteArray would put
        // a length of its own before them.
        localOut.writeRawData(bytes.constData(), bytes.size());
        centralOut << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << time << date
                   << quint32(0) << quint32(0) << quint32(0) << quint16(bytes.size()) << quint16(0) << quint16(0)
                   << quint16(0) << quint16(0) << quint32(0) << offset;
        centralOut.writeRawData(bytes.constData(), bytes.size());
    }
    QByteArray end;
    QDataStream endOut(&end, QIODevice::WriteOnly);
    endOut.setByteOrder(QDataStream::LittleEndian);
    // The central directory's size is followed by its offset, which is local.size() because the
    // local part opens the file. The mask keeps the count in 16 bits: 65,541 names would be
    // recorded as 5.
    endOut << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(names.size() & 0xFFFF)
           << quint16(names.size() & 0xFFFF) << quint32(central.size()) << quint32(local.size()) << quint16(0);
    writeFile(path, local + central + end);
}

// Cuts the archive's own path and the slash after it: for "/t/animals.jxap", 15 characters long,
// mid(16) leaves "gallery/cat.png". The order is kept, so comparing with a list checks the sorting
// too.
QStringList namesBelow(const std::shared_ptr<IPath>& archive, const std::vector<std::shared_ptr<IPath>>& paths)
{
    QStringList names;
    for (const auto& path : paths)
        names.push_back(path->toString().mid(archive->toString().size() + 1));
    return names;
}

// Gives every test a folder of its own with the source files, the archive zipped from them and a
// file beside it that no entry name may reach.
class ArchivePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        writeFile(root + "/src/package.json", R"({"SyntaxVersion": "1.0", "Title": "Animals"})");
        writeFile(root + "/src/gallery/cat.png", QByteArray(3000, 'c'));
        writeFile(root + "/src/gallery/small/dog.png", "dog");
        writeFile(root + "/src/translations/de.qm", "qm");
        // Beside the archive, where an escaping name would land.
        writeFile(root + "/outside.txt", "outside");
        // -D leaves out folder entries: folders come from the entries' names alone.
        zip(root + "/src", {"-r", "-D", "../animals.jxap", "."});
        archive = factory.createPath(root + "/animals.jxap");
    }

    // Declared first so that it is destroyed last: the paths and the provider are gone before the
    // folder is deleted.
    QTemporaryDir dir;
    QString root;
    // Shared with the factory below, so tests can clear it or add a suffix and see the effect on
    // paths the factory makes. It must stay declared before the factory, whose initializer uses
    // it.
    std::shared_ptr<ArchiveCacheProvider> archives = std::make_shared<ArchiveCacheProvider>();
    PathFactory factory{archives, std::make_shared<PathProvider>()};
    std::shared_ptr<IPath> archive;
};

} // namespace

TEST_F(ArchivePathTest, ListsEntriesAndFoldersMadeFromTheirNames)
{
    EXPECT_TRUE(archive->isFile());
    // The recursive listing holds folders as well as files, each folder ahead of its content.
    // "gallery/small" is there only because "gallery/small/dog.png" names it.
    EXPECT_EQ(namesBelow(archive, archive->entries(true)),
              (QStringList{"gallery", "gallery/cat.png", "gallery/small", "gallery/small/dog.png", "package.json",
                           "translations", "translations/de.qm"}));
    EXPECT_EQ(namesBelow(archive, archive->subFolders()), (QStringList{"gallery", "translations"}));
    EXPECT_EQ(namesBelow(archive, archive->files()), (QStringList{"package.json"}));

    const auto gallery = archive->child("gallery");
    EXPECT_TRUE(gallery->exists());
    EXPECT_TRUE(gallery->isFolder());
    EXPECT_FALSE(gallery->isFile());
    // Without recursion the listing stops one level down: the folder "small" is listed, the
    // dog.png in it is not.
    EXPECT_EQ(namesBelow(archive, gallery->entries(false)), (QStringList{"gallery/cat.png", "gallery/small"}));
    EXPECT_EQ(namesBelow(archive, gallery->files()), (QStringList{"gallery/cat.png"}));
    EXPECT_EQ(namesBelow(archive, gallery->subFolders()), (QStringList{"gallery/small"}));

    // Going down one step at a time must reach the same entry as the single name
    // "gallery/small/dog.png", which is read further below.
    const auto dog = gallery->child("small")->child("dog.png");
    EXPECT_EQ(dog->toString(), root + "/animals.jxap/gallery/small/dog.png");
    EXPECT_EQ(dog->unresolvedPath(), root + "/animals.jxap/gallery/small/dog.png");
    EXPECT_EQ(dog->name(), "dog.png");
    EXPECT_EQ(dog->baseName(), "dog");
    EXPECT_EQ(dog->suffix(), "png");
    EXPECT_EQ(dog->size(), 3);
    EXPECT_EQ(*dog->readAll(), "dog");
    EXPECT_EQ(*archive->child("gallery/small/dog.png")->readAll(), "dog");
    EXPECT_EQ(dog->parent()->parent()->toString(), gallery->toString());
    EXPECT_EQ(gallery->parent()->toString(), archive->toString());
    EXPECT_TRUE(dog->liesInside(*gallery));

    const auto cat = archive->child("gallery/cat.png");
    EXPECT_EQ(cat->size(), 3000);
    EXPECT_EQ(*cat->readAll(), QByteArray(3000, 'c'));
    // A limit gives the first bytes of a longer entry; it does not refuse the entry.
    EXPECT_EQ(*cat->readAll(10), QByteArray(10, 'c'));

    // Names are exact: another case is another entry.
    EXPECT_FALSE(archive->child("Package.json")->exists());
    EXPECT_FALSE(archive->child("Gallery")->exists());
    EXPECT_FALSE(gallery->child("missing.png")->exists());
    // Null tells "nothing to read" apart from an entry that is empty. A folder gives it just as a
    // missing name does, while listing a missing name gives an empty list.
    EXPECT_EQ(gallery->readAll(), nullptr);
    EXPECT_EQ(archive->child("missing")->readAll(), nullptr);
    EXPECT_TRUE(archive->child("missing")->entries(true).empty());

    // Read-only in place.
    EXPECT_FALSE(cat->write("x"));
    EXPECT_FALSE(cat->remove());
    EXPECT_FALSE(archive->child("new")->createFolder());
    EXPECT_EQ(*cat->readAll(), QByteArray(3000, 'c'));
}

TEST_F(ArchivePathTest, NamesThatWouldLeaveTheArchiveNameNothing)
{
    // Taken before the loop, whose write() and createFolder() calls would leave something behind
    // if one of these names were followed.
    const auto before = allFiles(root);
    const auto gallery = archive->child("gallery");
    const QString hostile[] = {
        "..",
        ".",
        "../outside.txt",
        "gallery/../package.json",
        "gallery/./cat.png",
        "/etc/passwd",
        "/package.json",
        "gallery//cat.png",
        "gallery/",
        "",
        "C:/package.json",
        "c:package.json",
        "gallery\\cat.png",
        "..\\outside.txt",
        QString("package.json") + QChar(0) + "x",
        "$(UserData)/x",
        "gallery/$(Name)",
    };
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        // Several names would lead to something real if they were tidied up instead of refused.
        // From gallery, ".." would be the archive's root, and from the root
        // "gallery/../package.json" would be package.json. So the refusal has to come from the
        // name, not from a target that happens to be missing.
        for (const auto& base : {archive, gallery}) {
            const auto path = base->child(name);
            EXPECT_FALSE(path->exists());
            EXPECT_FALSE(path->isFile());
            EXPECT_FALSE(path->isFolder());
            EXPECT_EQ(path->readAll(), nullptr);
            EXPECT_EQ(path->size(), 0);
            EXPECT_TRUE(path->entries(true).empty());
            EXPECT_FALSE(path->write("x"));
            EXPECT_FALSE(path->createFolder());
            // A child of a refused name stays refused.
            EXPECT_FALSE(path->child("package.json")->exists());
        }
    }
    EXPECT_EQ(allFiles(root), before);
    EXPECT_EQ(fileBytes(root + "/outside.txt"), "outside");
}

// The name check alone, at the edges of what it refuses: dots that are no "." or ".." segment, a "$"
// not followed by "(", and the refused characters at either end.
TEST(ArchiveEntryName, OnlyNamesThatStayInsideTheArchiveAreConfined)
{
    // A colon is refused only after a single leading letter, as in a drive name: "1:x" starts with
    // a digit and "ab:c" has two letters, so both pass.
    for (const QString& name : {QString("a"), QString("..."), QString(".hidden"), QString("a..b/..c"),
                                QString("x$y/$"), QString("gallery/cat.png"), QString("1:x"), QString("ab:c")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(isConfinedEntryName(name));
    }
    // "a/", "/a" and "a//b" each hold an empty segment. "z:/a" shows that a small drive letter
    // counts as well.
    for (const QString& name : {QString("a/"), QString("/a"), QString("a//b"), QString("a/./b"), QString("a/.."),
                                QString("\\a"), QString("a\\"), QString("a$("), QString("$(a"),
                                QString("a") + QChar(0), QString("z:/a")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(isConfinedEntryName(name));
    }
}

TEST_F(ArchivePathTest, HostileEntriesInsideTheArchiveAreNeverReached)
{
    // Entries an archive may carry that no path may name: escaping, absolute, drive and backslash
    // names, a link out of the archive, and a chain of folders deeper than an archive may nest.
    const QString hostileArchive = root + "/hostile.jxap";
    {
        // The block ends the writer's life before the archive is opened for reading.
        KZip writer(hostileArchive);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.writeFile("ok.txt", "ok");
        writer.writeFile("../escape.txt", "escape");
        writer.writeFile("a/../../escape2.txt", "escape");
        writer.writeFile("C:/drive.txt", "drive");
        writer.writeFile("back\\slash.txt", "slash");
        writer.writeFile("$(UserData)/named.txt", "named");
        writer.writeSymLink("link.txt", "../outside.txt");
        writer.writeSymLink("folder/link.txt", "/etc/passwd");
        // Forty folders and the file name make a path with 40 slashes, above the 32 that the
        // listing below may show.
        QStringList deep;
        for (int i = 0; i < 40; ++i)
            deep.push_back("d");
        writer.writeFile(deep.join('/') + "/deep.txt", "deep");
        ASSERT_TRUE(writer.close());
    }
    // Set up before the path is made, so that warnings given while the archive is being indexed
    // are caught too.
    LogCapture log;
    const auto before = allFiles(root);
    const auto hostile = factory.createPath(hostileArchive);
    for (const auto& entry : hostile->entries(true)) {
        const QString name = entry->toString().mid(hostile->toString().size() + 1);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(isConfinedEntryName(name));
        // Looks for parts of the names, so an entry that was kept under a shortened or cleaned-up
        // name fails here as well.
        EXPECT_FALSE(name.contains("escape") || name.contains("link") || name.contains("deep.txt"));
        EXPECT_LE(name.count('/'), 32);
    }
    EXPECT_EQ(*hostile->child("ok.txt")->readAll(), "ok");
    // "escape.txt" and "escape2.txt" are what would be left if the leading ".." parts were merely
    // stripped. Such entries have to be dropped, not renamed.
    for (const char* name : {"link.txt", "folder/link.txt", "escape.txt", "escape2.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hostile->child(name)->exists());
        EXPECT_EQ(hostile->child(name)->readAll(), nullptr);
    }
    EXPECT_EQ(allFiles(root), before);
    EXPECT_FALSE(log.warnings().empty());
}

TEST_F(ArchivePathTest, ReplacingTheArchiveRenewsWhatItsPathsRead)
{
    // This path object is made before the archive is swapped and used again after it, so it must
    // notice the new file by itself.
    const auto package = archive->child("package.json");
    EXPECT_EQ(*package->readAll(), R"({"SyntaxVersion": "1.0", "Title": "Animals"})");
    EXPECT_TRUE(archive->child("translations")->exists());

    writeFile(root + "/next/package.json", R"({"Title": "Plants, the second edition"})");
    writeFile(root + "/next/herbs/mint.png", "mint");
    zip(root + "/next", {"-r", "../next.jxap", "."});
    // The old archive goes first because QFile::rename() does not overwrite an existing file.
    ASSERT_TRUE(QFile::remove(root + "/animals.jxap"));
    ASSERT_TRUE(QFile::rename(root + "/next.jxap", root + "/animals.jxap"));

    EXPECT_EQ(*package->readAll(), R"({"Title": "Plants, the second edition"})");
    EXPECT_FALSE(archive->child("translations")->exists());
    EXPECT_EQ(*archive->child("herbs/mint.png")->readAll(), "mint");

    // With no archive left, the paths already held must turn into missing ones, giving null and an
    // empty list and not what was read before.
    ASSERT_TRUE(QFile::remove(root + "/animals.jxap"));
    EXPECT_FALSE(package->exists());
    EXPECT_EQ(package->readAll(), nullptr);
    EXPECT_TRUE(archive->entries(true).empty());
}

TEST_F(ArchivePathTest, AZeroBombIsRefusedWithoutInflatingIt)
{
    // 1 GiB of zeros, stored as about 1 MiB.
    {
        QFile zeros(root + "/bomb/zeros.bin");
        QDir().mkpath(root + "/bomb");
        ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
        // Growing the empty file gives bytes that read as zeros, without a gigabyte having to be
        // held in memory here.
        ASSERT_TRUE(zeros.resize(qint64(1) << 30));
    }
    zip(root + "/bomb", {"-9", "../bomb.jxap", "zeros.bin"});
    ASSERT_TRUE(QFile::remove(root + "/bomb/zeros.bin"));
    // Checks the fixture itself: the archive must be tiny beside its content, or the memory bound
    // below would prove nothing.
    EXPECT_LT(QFileInfo(root + "/bomb.jxap").size(), 2 << 20);

    // ru_maxrss is the highest memory use so far, not the current one, so a short peak during the
    // read is still visible afterwards. RUSAGE_SELF leaves out the zip program, which ran as a
    // child process.
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const long peakBefore = usage.ru_maxrss;

    LogCapture log;
    const auto bomb = factory.createPath(root + "/bomb.jxap")->child("zeros.bin");
    EXPECT_TRUE(bomb->isFile());
    // The size the archive states is still reported; it is reading the entry whole that is
    // refused.
    EXPECT_EQ(bomb->size(), qint64(1) << 30);
    EXPECT_EQ(bomb->readAll(), nullptr);
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().back().find("too big"), std::string::npos);
    // A bounded part may still be read.
    EXPECT_EQ(*bomb->readAll(4096), QByteArray(4096, '\0'));

    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the figure in KiB, so the bound is 256 MiB, a quarter of what inflating the
    // entry whole would need.
    EXPECT_LT(usage.ru_maxrss - peakBefore, 256L * 1024) << "peak grew by " << usage.ru_maxrss - peakBefore << " KiB";
}

// The archive file is read through small windows after jumps and large ones in runs: names longer
// than a small window, entries larger than a large one and entries smaller than their headers all
// read back whole, stored or compressed.
TEST_F(ArchivePathTest, EntriesOfEverySizeAndNameLengthReadBackWhole)
{
    std::vector<std::pair<QString, QByteArray>> entries;
    // The first term alone would repeat every 256 bytes. The shifted term adds 131 for each 32
    // bytes, so the next 256 are the same values moved by 24, and data read from a wrong offset
    // does not match by chance of the period. The largest product, 149,999 * 7919, still fits an
    // int.
    QByteArray noise(150000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + (i >> 5) * 131) & 0xFF);
    // Lengths just below, at and just above 512 and 65,536, where reading in windows could lose or
    // repeat a byte, and zero for an entry with no data.
    const int lengths[] = {0, 1, 100, 511, 512, 513, 4096, 65535, 65536, 65537, 150000};
    for (const int length : lengths)
        entries.emplace_back(QStringLiteral("sizes/%1.bin").arg(length), noise.left(length));
    // Each long name gets its own stretch of the noise, so an entry that is mistaken for its
    // neighbour reads back wrong.
    for (const int nameLength : {500, 520, 1000, 5000})
        entries.emplace_back(QStringLiteral("names/") + QString(nameLength, 'n'), noise.mid(nameLength, 700));
    for (const auto compression : {KZip::NoCompression, KZip::DeflateCompression}) {
        SCOPED_TRACE(compression == KZip::NoCompression ? "stored" : "deflated");
        // The compression's number goes into the file name, so the second round does not reuse the
        // first one's archive.
        const QString path = root + QStringLiteral("/sizes%1.jxap").arg(int(compression));
        {
            KZip writer(path);
            ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
            writer.setCompression(compression);
            for (const auto& [name, bytes] : entries)
                ASSERT_TRUE(writer.writeFile(name, bytes));
            ASSERT_TRUE(writer.close());
        }
        const auto sized = factory.createPath(path);
        for (const auto& [name, bytes] : entries) {
            SCOPED_TRACE(name.left(20).toStdString());
            const auto read = sized->child(name)->readAll();
            // Also asked of the entry of length zero: an empty entry must give an empty array and
            // not null. ASSERT stops here because the next line dereferences the result.
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(*read, bytes);
        }
        EXPECT_EQ(sized->child("names")->entries(false).size(), 4u);
    }
}

// Entries are indexed in whatever order the archive keeps them: a folder still lists by name, and
// past the entry cap the entries kept are the first by name, on every open.
TEST_F(ArchivePathTest, ListingsComeByNameAndTheCapKeepsTheFirstNames)
{
    // Six digits with leading zeros, such as "e000042", make the order by name equal to the order
    // by number.
    const auto nameOf = [](int i) { return QStringLiteral("e%1").arg(i, 6, 10, QLatin1Char('0')); };
    const struct
    {
        const char* archive;
        int written;
        int kept;
    } cases[] = {
        {"few.jxap", 2000, 2000},
        {"over.jxap", ArchiveLimits::MAX_ENTRIES + 5, ArchiveLimits::MAX_ENTRIES},
    };
    for (const auto& [archiveName, written, kept] : cases) {
        SCOPED_TRACE(archiveName);
        const QString path = root + "/" + archiveName;
        // Written out of order, in folder "f" for the few and at the root for the many.
        const QString folder = written < ArchiveLimits::MAX_ENTRIES ? QStringLiteral("f/") : QString();
        // Stepping by 7919 modulo the count mixes the order: with 2000 names it goes 0, 1919, 1838
        // and so on. As 7919 is prime, each number comes up exactly once unless the count is a
        // multiple of it. The product is taken in 64 bits because an int would overflow once i
        // passes 271,181.
        QStringList names;
        for (int i = 0; i < written; ++i)
            names.push_back(folder + nameOf(int((std::int64_t(i) * 7919) % written)));
        writeEmptyEntries(path, names);
        // What must be listed is simply the lowest numbers in order, whatever order they were
        // written in.
        QStringList expected;
        for (int i = 0; i < kept; ++i)
            expected.push_back(folder + nameOf(i));
        for (int open = 0; open < 2; ++open) {
            SCOPED_TRACE(open);
            // Clearing the provider before each round makes the second one an opening of its own,
            // so the same names must be kept twice.
            archives->clear();
            LogCapture log;
            const auto package = factory.createPath(path);
            const auto listed = folder.isEmpty() ? package : package->child("f");
            for (const QStringList& listing :
                 {namesBelow(package, listed->files()), namesBelow(package, listed->entries(false))}) {
                ASSERT_EQ(listing.size(), expected.size());
                // Compared as a plain truth value so that a failure prints the first and last
                // names and not thousands of them.
                EXPECT_TRUE(listing == expected) << "first listed " << listing.front().toStdString() << ", last "
                                                 << listing.back().toStdString();
            }
            EXPECT_EQ(package->child(expected.back())->exists(), true);
            // For the large archive this is the first name past the cap, which was written but
            // must be left out. For the small one it is a name that was never written.
            EXPECT_EQ(package->child(nameOf(kept))->exists(), false);
            // The warning must give the number left out, which is 5 for the large archive. The
            // check for an empty list comes first because front() needs an element.
            const bool warned = !log.warnings().empty()
                                && log.warnings().front().find("Skipped " + std::to_string(written - kept))
                                       != std::string::npos;
            EXPECT_EQ(warned, written > kept);
        }
    }
}

TEST_F(ArchivePathTest, BadArchivesGiveNothingAndAWarning)
{
    const QByteArray good = fileBytes(root + "/animals.jxap");
    // Stored, so that one byte of an entry's data can be changed without breaking the stream.
    writeFile(root + "/stored/hello.txt", "hello, world");
    zip(root + "/stored", {"-0", "../stored.jxap", "hello.txt"});
    // Changing the "h" of the stored text to "j" leaves all lengths and offsets right, so the
    // checksum is the only thing that no longer fits.
    QByteArray badChecksum = fileBytes(root + "/stored.jxap");
    const int at = badChecksum.indexOf("hello, world");
    ASSERT_GE(at, 0);
    badChecksum[at] = 'j';

    // A name as long as a name can be, one folder level per two characters; the writer would not make
    // it, so its name is rewritten in place.
    {
        KZip writer(root + "/deep.jxap");
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.writeFile("package.json", "{}");
        writer.writeFile(QString(64000, 'q') + ".txt", "deep");
        ASSERT_TRUE(writer.close());
    }
    QByteArray deep = fileBytes(root + "/deep.jxap");
    const QByteArray plain(64000, 'q');
    QByteArray levels = plain;
    // Every second character becomes a slash, which turns the 64,000 characters into "q/q/q/..."
    // with 32,000 folder levels.
    for (int i = 1; i < levels.size(); i += 2)
        levels[i] = '/';
    // The name stands once in the local header and once in the central directory, and both must
    // change alike. The replacement has the same length, so every offset in the file stays valid.
    ASSERT_EQ(deep.count(plain), 2);
    deep.replace(plain, levels);

    // The half-length copy loses the central directory at the end, while "headless" keeps it but
    // has each local header 200 bytes before the offset stated for it.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.jxap", {}},
        {"text.jxap", "this is not an archive"},
        {"truncated.jxap", good.left(good.size() / 2)},
        {"headless.jxap", good.mid(200)},
        {"zeros.jxap", QByteArray(4096, '\0')},
        {"checksum.jxap", badChecksum},
        {"deep.jxap", deep},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeFile(root + "/" + name, bytes);
        LogCapture log;
        const auto path = factory.createPath(root + "/" + name);
        // Reads whatever is still listed and ignores the result: the point is that damaged data is
        // handled and the test goes on.
        for (const auto& entry : path->entries(true))
            entry->readAll();
        for (const char* entry : {"package.json", "hello.txt", "gallery/cat.png"}) {
            // Null is accepted for each name. In deep.jxap it is even required, since the "{}" in
            // its package.json equals neither of the texts allowed below.
            const auto read = path->child(entry)->readAll();
            if (read) {
                // Whatever survives a damaged archive is the entry's true content.
                EXPECT_TRUE(*read == fileBytes(root + "/src/" + entry) || *read == "hello, world") << entry;
            }
        }
        // The checksum covers the whole entry, so a full read finds the mismatch and gives null. A
        // read of five bytes cannot be checked against it and hands out the changed text.
        if (std::string(name) == "checksum.jxap") {
            EXPECT_TRUE(path->child("hello.txt")->exists());
            EXPECT_EQ(path->child("hello.txt")->readAll(), nullptr);
            EXPECT_EQ(*path->child("hello.txt")->readAll(5), "jello");
        }
        EXPECT_FALSE(log.warnings().empty());
    }
}

TEST_F(ArchivePathTest, OnlyTheArchiveSuffixesOpenAsArchives)
{
    // Three copies with the same bytes, so only the suffix can decide which of them open as
    // archives. The comparison is by case: ".JXAP" is not ".jxap".
    ASSERT_TRUE(QFile::copy(root + "/animals.jxap", root + "/animals.zip"));
    ASSERT_TRUE(QFile::copy(root + "/animals.jxap", root + "/animals.JXAP"));
    ASSERT_TRUE(QFile::copy(root + "/animals.jxap", root + "/animals.jxap-preview"));
    EXPECT_TRUE(factory.createPath(root + "/animals.jxap-preview")->child("package.json")->exists());
    EXPECT_FALSE(factory.createPath(root + "/animals.zip")->child("package.json")->exists());
    EXPECT_FALSE(factory.createPath(root + "/animals.JXAP")->child("package.json")->exists());
    // The same file that had no entries a moment ago opens as an archive in a path made after the
    // suffix is added.
    archives->addArchiveSuffix("zip");
    EXPECT_TRUE(factory.createPath(root + "/animals.zip")->child("package.json")->exists());

    // A folder named like a package is a folder.
    writeFile(root + "/unpacked.jxap/package.json", "{}");
    const auto folder = factory.createPath(root + "/unpacked.jxap");
    EXPECT_EQ(folder->child("package.json")->toString(), root + "/unpacked.jxap/package.json");
    EXPECT_EQ(*folder->child("package.json")->readAll(), "{}");
}

// The factory here gets no archive provider, so these are plain files and folders. The steps build
// on each other: each move starts from what the one before it left.
TEST(LocalPath, ListsOneLevelAndMovesReplacingOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + "/a/one.txt", "1");
    writeFile(root + "/a/two.txt", "2");
    writeFile(root + "/a/sub/deep.txt", "3");
    writeFile(root + "/b/old.txt", "old");
    const PathFactory factory(std::make_shared<PathProvider>());
    const auto a = factory.createPath(root + "/a");
    EXPECT_EQ(namesBelow(a, a->files()), (QStringList{"one.txt", "two.txt"}));
    EXPECT_EQ(namesBelow(a, a->subFolders()), (QStringList{"sub"}));
    EXPECT_TRUE(factory.createPath(root + "/missing")->files().empty());
    EXPECT_TRUE(factory.createPath(root + "/missing")->subFolders().empty());

    const auto one = a->child("one.txt");
    const auto two = a->child("two.txt");
    // A refused move must leave the target as it was, which the next line reads back.
    EXPECT_FALSE(one->move(two, false));
    EXPECT_EQ(fileBytes(root + "/a/two.txt"), "2");
    EXPECT_TRUE(one->move(two, true));
    EXPECT_FALSE(one->exists());
    EXPECT_EQ(fileBytes(root + "/a/two.txt"), "1");
    // The target's folders "c/new" do not exist yet, so the move has to make them. The text is "1"
    // because two.txt was replaced just before.
    EXPECT_TRUE(two->move(factory.createPath(root + "/c/new/moved.txt"), false));
    EXPECT_EQ(fileBytes(root + "/c/new/moved.txt"), "1");

    const auto b = factory.createPath(root + "/b");
    // Replacing a folder is not merging: old.txt must be gone afterwards. By now "a" holds only
    // sub/deep.txt, as both of its files have been moved.
    EXPECT_TRUE(a->move(b, true));
    EXPECT_FALSE(a->exists());
    EXPECT_FALSE(factory.createPath(root + "/b/old.txt")->exists());
    EXPECT_EQ(fileBytes(root + "/b/sub/deep.txt"), "3");
    // A missing source must fail before the target is cleared away, so "b" has to be there still,
    // even though replacing was allowed.
    EXPECT_FALSE(factory.createPath(root + "/missing")->move(b, true));
    EXPECT_TRUE(b->exists());
    EXPECT_FALSE(b->move(nullptr, true));
}
