// Every job that writes, on a disk that is full (/dev/full) or fills up (no file grows past 100 bytes):
// it fails with one line naming the file and the cause, leaves no empty or partial file under the
// target's name, and leaves a target that was there as it was. Standard output is one of the writes.

#include "HostProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

namespace JXV::Host::test {
namespace {

const QString rtfFixture = QStringLiteral(VELMORA_HOST_TEST_DATA_DIR "/../../../Libraries/Richmark/tests/data/fixtures/alignment.rtf");
constexpr rlim_t fullAfter = 100;

QByteArray contentOf(const QString& file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

void put(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile write(file);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly) && write.write(bytes) == bytes.size());
}

// The files below folder that are empty or are temporary files of a write (a hidden or suffixed
// copy of a file's name).
QStringList emptyOrLeftOver(const QString& folder)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.size() == 0 || file.fileName().startsWith(QLatin1Char('.')) || file.suffix().size() == 6)
            found.append(file.filePath());
    }
    return found;
}

class FullDisk : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_work = new QTemporaryDir;
        s_sample = s_work->filePath("sample/Sample.json");
        ASSERT_EQ(runHost({"-output", s_sample}).status, 0);
        s_pictures = s_work->filePath("pictures");
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(QDir().mkpath(s_pictures + "/Animals") && picture.save(s_pictures + "/Animals/cat.png"));
    }
    static void TearDownTestSuite()
    {
        delete s_work;
        s_work = nullptr;
    }

    static inline QTemporaryDir* s_work = nullptr;
    static inline QString s_sample;
    static inline QString s_pictures;
};

TEST_F(FullDisk, EveryJobThatWritesFailsInOneLineAndKeepsWhatWasThere)
{
    struct Row
    {
        const char* what;
        // "@" stands for the row's own folder.
        QStringList arguments;
        // The file whose failure the line names (below the row's folder, or a device).
        QString target;
        // What was there before the run, kept as it was; empty: nothing was there, nor is after.
        QByteArray existing;
        bool devFull;
    };
    const std::vector<Row> rows = {
        {"the default job's worksheet", {"-output", "@/copy.json"}, "@/", {}, false},
        {"a worksheet saved again", {"-open", s_sample, "-output", "@/old.json"}, "@/old.json", "the old worksheet", false},
        {"a window's picture", {"-show", "SpinBox", "-screenshot", "@/old.png"}, "@/old.png", "the old picture", false},
        {"the rendered frames", {"-render", "@/frames.png"}, "@/frames.png", {}, false},
        {"converted rich text", {"-rtf", rtfFixture, "-output", "@/old.html"}, "@/old.html", "<p>old</p>", false},
        {"the table previews", {"-table-previews", "@/previews"}, "@/previews/", {}, false},
        {"the user content's group files", {"-user-content", "@/store"}, "@/store/", {}, false},
        {"the migrated pictures", {"-user-content", "@/store", "-migrate-user-content", s_pictures}, "@/store/", {}, false},
        {"rich text to a full device", {"-rtf", rtfFixture, "-output", "/dev/full"}, "/dev/full", {}, true},
        {"frames to a full device", {"-render", "/dev/full"}, "/dev/full", {}, true},
        {"a window's picture to a full device", {"-show", "SpinBox", "-screenshot", "/dev/full"}, "/dev/full", {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir folder;
        QStringList arguments = row.arguments;
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), folder.path());
        QString target = row.target;
        target.replace(QLatin1Char('@'), folder.path());
        if (!row.existing.isEmpty())
            put(target, row.existing);
        QTemporaryDir home;
        HostSurroundings surroundings;
        if (!row.devFull)
            surroundings.fileSizeLimit = fullAfter;
        const HostRun run = runHostIn(home.path(), arguments, {}, {}, surroundings);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(target.toStdString()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(row.devFull ? ": No space left on device" : ": File too large"), std::string::npos)
            << run.err;
        if (!row.existing.isEmpty()) {
            EXPECT_EQ(contentOf(target), row.existing);
        } else if (!target.endsWith(QLatin1Char('/')) && !row.devFull) {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        EXPECT_EQ(emptyOrLeftOver(folder.path()), QStringList());
    }
}

// Standard output is a write: when the results cannot be written there the run fails, once.
TEST_F(FullDisk, ResultsThatCannotReachStandardOutputFailTheRun)
{
    using Output = HostSurroundings::Output;
    struct Row
    {
        const char* what;
        HostSurroundings surroundings;
        const char* cause;
    };
    const std::vector<Row> rows = {
        {"a full device", {std::nullopt, QStringLiteral("/dev/full"), Output::Read}, "No space left on device"},
        {"a closed descriptor", {std::nullopt, {}, Output::Closed}, "Bad file descriptor"},
        {"a reader that went away", {std::nullopt, {}, Output::ReaderGone}, "Broken pipe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir home;
        const HostRun run = runHostIn(home.path(), {"-services"}, {}, {}, row.surroundings);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, std::string("Cannot write the results to standard output: ") + row.cause + "\n");
    }
}

// An output that names one of the job's input files, however it is written (dots, links), is refused
// before any work, naming both; a worksheet read with -open may be saved over itself.
TEST_F(FullDisk, AnOutputThatIsAnInputIsRefusedBeforeAnyWork)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath("r2.rtf");
    const QString sheet = folder.filePath("s.json");
    ASSERT_TRUE(QFile::copy(rtfFixture, rtf) && QFile::copy(s_sample, sheet));
    for (const auto& [link, to] : {std::pair{"link.rtf", rtf}, std::pair{"link.json", rtf}, std::pair{"same.json", sheet}})
        ASSERT_TRUE(QFile::link(to, folder.filePath(link)));
    const QByteArray rtfBytes = contentOf(rtf);
    const QByteArray sheetBytes = contentOf(sheet);
    struct Row
    {
        QStringList arguments;
        QString input;
    };
    const std::vector<Row> rows = {
        {{"-rtf", rtf, "-output", rtf}, rtf},
        {{"-rtf", rtf, "-output", folder.filePath("./missing/../r2.rtf")}, rtf},
        {{"-rtf", rtf, "-output", folder.filePath("link.rtf")}, rtf},
        {{"-open", rtf, "-output", folder.filePath("link.json")}, rtf},
        {{"-open", sheet, "-render", sheet}, sheet},
        {{"-open", sheet, "-show", "MainWindow", "-screenshot", folder.filePath("same.json")}, sheet},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const HostRun run = runHost(row.arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("' is the input of -"), std::string::npos) << run.err;
        const QString quoted = QLatin1Char('\'') + row.input + QLatin1Char('\'');
        EXPECT_NE(run.err.find(quoted.toStdString()), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(contentOf(rtf), rtfBytes);
    EXPECT_EQ(contentOf(sheet), sheetBytes);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing")));

    const HostRun rewritten = runHost({"-open", sheet, "-output", folder.filePath("same.json")});
    EXPECT_EQ(rewritten.status, 0) << rewritten.err;
    EXPECT_TRUE(QFileInfo(folder.filePath("same.json")).isSymLink());
    EXPECT_FALSE(contentOf(sheet).isEmpty());
}

// A home folder that cannot be written (read-only where the test is not root, which writes anyway,
// and one that cannot even be made): the jobs that write nothing there work, and one that must write
// there says which folder and why.
TEST_F(FullDisk, JobsThatWriteNothingInTheHomeFolderNeedNoneThatCanBeWritten)
{
    QTemporaryDir runtime;
    QTemporaryDir readOnly;
    QStringList homes = {QStringLiteral("/dev/null/home")};
    if (::geteuid() != 0 && QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        homes.append(readOnly.path());
    QTemporaryDir pictures;
    for (const QString& home : homes) {
        SCOPED_TRACE(home.toStdString());
        for (const QStringList& job : std::vector<QStringList>{
                 {"-exercise", "NumberPyramid", "-seed", "1"},
                 {"-terms", "Addition", "-count", "2"},
                 {"-rtf", rtfFixture},
                 {"-show", "SpinBox", "-screenshot", pictures.filePath("spin.png")},
                 {"-show", "start-screen", "-screenshot", pictures.filePath("start.png")},
             }) {
            SCOPED_TRACE(job.join(' ').toStdString());
            const HostRun run = runHostIn(home, job, {{"XDG_RUNTIME_DIR", runtime.path()}});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        }
        const HostRun saving = runHostIn(home, {}, {{"XDG_RUNTIME_DIR", runtime.path()}});
        EXPECT_EQ(saving.status, 1);
        EXPECT_EQ(std::count(saving.err.begin(), saving.err.end(), '\n'), 1) << saving.err;
        EXPECT_NE(saving.err.find(": cannot make the folder '" + home.toStdString()), std::string::npos) << saving.err;
    }
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
} // namespace JXV::Host::test
