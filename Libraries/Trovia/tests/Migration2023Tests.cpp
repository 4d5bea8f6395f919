// The 2023 step over real folders: the old layout lies beside the user-content folder of a real
// user content manager.
#include "UserContentTestSupport.h"

#include <Trovia/UserContentBackUpEncryptor.h>
#include <Trovia/impl/UserContentMigrator2023.h>

#include <Content/AbstractContents.h>
#include <Content/SourceInitializationEvents.h>
#include <Core/CaesarBinaryEncryption.h>
#include <Core/FileSystem/IDiskSpace.h>

#include <KZip>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <tuple>

namespace JXV::content::al::test {
namespace {

using Step = UserContentMigrator2023;
using Emission = std::tuple<QString, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>;

// Gives the same figure for each path. Tests change free between two steps to land on either side
// of a limit; the default is far above what the small layouts ask for.
class FixedDiskSpace : public FileSystem::IDiskSpace, public AbstractRegisteredObject
{
public:
    std::uint64_t freeBytes(const std::shared_ptr<FileSystem::IPath>&) const override { return free; }
    std::uint64_t free = std::uint64_t(1) << 40;
};

class RecordingHandler : public FileSystem::IDisappearingFilesHandler, public AbstractRegisteredObject
{
public:
    // Both methods note names instead of full paths, so the expectations do not depend on the
    // temporary directory.
    void updateFolder(const std::shared_ptr<FileSystem::IPath>& folder) override { updated << folder->name(); }
    void takeFile(const std::shared_ptr<FileSystem::IPath>& file, const std::shared_ptr<FileSystem::IPath>& folder,
                  int first, int second) override
    {
        // Throws before anything is noted, so taken lists only the files the handler accepted.
        if (failTaking)
            throw BaseException("refused");
        taken << QStringLiteral("%1 %2 %3 %4").arg(file->name(), folder->name()).arg(first).arg(second);
    }
    QStringList updated;
    QStringList taken;
    bool failTaking = false;
};

// Kinds by suffix, as the application's content factory tells them.
class SuffixKinds : public IContentFactory, public AbstractRegisteredObject
{
public:
    // The suffix is lower-cased first, so "a.PNG" is a picture as well. canCreateContent() is
    // derived from this result, so the two cannot disagree: the four suffixes named here are
    // supported, others are not.
    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        const QString suffix = path->suffix().toLower();
        if (suffix == "png" || suffix == "jpg")
            return "IMAGE_CONTENT_TYPE";
        if (suffix == "wav")
            return "AUDIO_CONTENT_TYPE";
        if (suffix == "ttf")
            return "FONT_CONTENT_TYPE";
        return "UNDEFINED_CONTENT_TYPE";
    }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override
    {
        return contentType(path, strict) != "UNDEFINED_CONTENT_TYPE";
    }
};

// A group of another class with everything else equal.
class OtherGroup : public ContentGroup
{
public:
    using ContentGroup::ContentGroup;
};

// A step whose removal leaves the entries named in keep behind.
class StubbornStep : public Step
{
public:
    using Step::Step;
    QStringList keep;

protected:
    // Compares the bare entry name, so a kept name is refused in whichever folder it lies. False
    // without touching the entry plays a deletion that failed; entries with other names take the
    // normal path.
    bool removeEntry(const QFileInfo& entry) override
    {
        if (keep.contains(entry.fileName()))
            return false;
        return Step::removeEntry(entry);
    }
};

// Scrambles with one byte miswritten at a given stream position, so its copies do not restore.
class MiswritingScrambler : public IEncryption
{
public:
    explicit MiswritingScrambler(std::int64_t at) : m_at(at) {}
    void encrypt(char* data, std::int64_t size, std::int64_t offset) const override
    {
        // The data comes in pieces with their stream offset, so the position is tested against the
        // half-open range from offset to offset + size. With m_at 4096, a piece starting at 4096
        // is hit at index 0 and the piece ending there is left alone. XOR with 0x20 flips one bit,
        // so the byte differs in each case. decrypt() stays faithful, which lets the damage show
        // on reading back.
        m_inner.encrypt(data, size, offset);
        if (m_at >= offset && m_at < offset + size)
            data[m_at - offset] = static_cast<char>(data[m_at - offset] ^ 0x20);
    }
    void decrypt(char* data, std::int64_t size, std::int64_t offset) const override { m_inner.decrypt(data, size, offset); }

private:
    CaesarBinaryEncryption m_inner{QStringLiteral("k")};
    std::int64_t m_at;
};

// A step whose backup scrambler miswrites the byte at miswrittenAt.
class MiswritingBackupStep : public Step
{
public:
    using Step::Step;
    // Looked up when backupEncrypter() runs, so a test sets it between makeStep() and start().
    std::int64_t miswrittenAt = 0;

protected:
    std::unique_ptr<FileEncrypter> backupEncrypter() const override
    {
        // ID, suffix and the pairing of zip with ucbackup are those of UserContentBackUpEncryptor,
        // so the file names match those of an ordinary run. The last argument is the piece size,
        // which makes byte 4096 the first of the second piece.
        return std::make_unique<FileEncrypter>(std::make_shared<MiswritingScrambler>(miswrittenAt),
                                               UserContentBackUpEncryptor::ID, UserContentBackUpEncryptor::SUFFIX,
                                               std::vector<FileEncrypter::SuffixPair>{{"zip", "ucbackup"}}, 4096);
    }
};

// A file that cannot be opened gives the same empty result as an empty file, so it is used on
// files the test has just written.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps an old layout (Data, Previews, ContentSource.json, GroupSource.json) and the UserContent
// folder of a real manager below one root. A test writes the layout, calls makeStep(), whose
// constructor decides whether there is work, then start(), and compares the state, the event
// types, the emissions and the files left on disk. Writing the layout after makeStep() would come
// too late for that decision.
class Migration2023 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static member, so it holds for the derived steps too. With zero there is no pause
        // before a repeated pass, and tests that provoke failures stay quick.
        Step::s_retryPauseMs = 0;
        fx.start();
    }

    QString root(const QString& relative = {}) const { return relative.isEmpty() ? fx.filePath(".") : fx.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes)
    {
        // Makes the folders on the way and replaces an existing file. The bytes are flushed when
        // out is destroyed at the end, so a step built next reads the full content. A failing
        // ASSERT leaves just this helper.
        QDir().mkpath(QFileInfo(root(relative)).absolutePath());
        QFile out(root(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(root(relative)); }

    // A content catalogue describing the files as (relative path, type, name).
    void contentCatalogue(const std::vector<std::tuple<QString, QString, QString>>& entries)
    {
        QJsonArray contents;
        for (const auto& [file, type, name] : entries)
            contents.append(QJsonObject{{"path", "$(UserContentData)/" + file}, {"type", type}, {"name", name}});
        write("ContentSource.json", QJsonDocument(QJsonObject{{"formatVersion", 1}, {"contents", contents}}).toJson());
    }
    // A group catalogue of (id, name, files below Data).
    void groupCatalogue(const std::vector<std::tuple<QString, QString, QStringList>>& groups)
    {
        QJsonArray list;
        for (const auto& [id, name, files] : groups) {
            // Plain names get the placeholder in front: "a.png" becomes
            // "$(UserContentData)/a.png". Text that already begins with "$(" goes in as written,
            // which lets a test name other locations. An absolute path gets the prefix like a
            // plain name.
            QJsonArray refs;
            for (const auto& file : files)
                refs.append(file.startsWith("$(") ? file : "$(UserContentData)/" + file);
            // Each group carries an empty text and the codes 1 and 2. A test that wants an
            // existing group to count as the same has to give it these codes.
            list.append(QJsonObject{{"id", id},
                                    {"name", name},
                                    {"descriptor", QJsonObject{{"text", ""}, {"codes", QJsonArray{1, 2}}}},
                                    {"contents", refs}});
        }
        write("GroupSource.json", QJsonDocument(QJsonObject{{"groups", list}}).toJson());
    }

    template <class T = Step>
    std::shared_ptr<T> makeStep()
    {
        // Steps built one after the other share the fixture's services, so a later step meets what
        // an earlier one stored or deleted. Emissions pile up across steps too, and a test with
        // several runs clears them itself. T may be a derived step that takes the same constructor
        // arguments.
        auto step = std::make_shared<T>(fx.m_pathFactory, fx.m_provider, disk, handler, fx.m_refFactory, kinds,
                                        fx.m_groupFactory, fx.m_manager, fx.m_persistent, fx.m_checker, fx.m_fallback);
        // The connection is not kept, so it lasts as long as the step's signal. The lambda
        // captures the fixture, which therefore has to outlive the step.
        step->progressSignal()->connect([this](const QString& title, std::uint64_t step, std::uint64_t count,
                                               std::uint64_t contentsDone, std::uint64_t contentsTotal,
                                               std::uint64_t groupsDone, std::uint64_t groupsTotal) {
            // The number of tasks is checked on each emission and left out of the tuple, which
            // holds the title, the task, contents done and total, groups done and total.
            EXPECT_EQ(count, 6u);
            emissions.emplace_back(title, step, contentsDone, contentsTotal, groupsDone, groupsTotal);
        });
        return step;
    }
    std::vector<std::string> stepEvents(const Step& step) const
    {
        // Types come in the order of the history, so a test can compare the whole course of a run
        // as well as count single events.
        std::vector<std::string> types;
        for (const auto& event : step.eventHistory()->events())
            types.push_back(event->type());
        return types;
    }
    std::size_t countOf(const Step& step, const std::string& type) const
    {
        const auto types = stepEvents(step);
        return std::size_t(std::count(types.begin(), types.end(), type));
    }
    std::vector<Emission> emissionsOf(std::uint64_t step) const
    {
        // Element 1 of the tuple is the task number. The order inside a task is kept but the order
        // between tasks is not visible here; for that a test compares emissions directly.
        std::vector<Emission> picked;
        for (const auto& emission : emissions)
            if (std::get<1>(emission) == step)
                picked.push_back(emission);
        return picked;
    }

    UserContentFixture fx;
    std::shared_ptr<FixedDiskSpace> disk = std::make_shared<FixedDiskSpace>();
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    std::shared_ptr<SuffixKinds> kinds = std::make_shared<SuffixKinds>();
    std::vector<Emission> emissions;
};

TEST_F(Migration2023, CarriesAWholeOldLayoutOverAndKeepsAScrambledBackupOfIt)
{
    // The contents add up to 22: 17 pictures, sound.wav and font.ttf from the catalogue, and three
    // files it leaves out. The groups hold 6 + 1, 6 + 1 and 5 + 3 of them, hence the sizes 7, 7
    // and 8 further down.
    std::vector<std::tuple<QString, QString, QString>> described;
    QStringList pictures;
    std::map<QString, QByteArray> originals;
    for (int i = 0; i < 17; ++i) {
        const QString name = QStringLiteral("pic%1.png").arg(i);
        write("Data/" + name, "picture " + QByteArray::number(i));
        write("Previews/" + name, "preview " + QByteArray::number(i));
        described.emplace_back(name, "IMAGE_CONTENT_TYPE", QStringLiteral("Picture %1").arg(i));
        pictures << name;
    }
    write("Data/sound.wav", "RIFF sound");
    write("Data/font.ttf", "font bytes");
    described.emplace_back("sound.wav", "AUDIO_CONTENT_TYPE", "Bell");
    described.emplace_back("font.ttf", "FONT_CONTENT_TYPE", "Serif");
    // Three files the content catalogue forgot: they get default names.
    write("Data/lost1.png", "lost one");
    write("Data/lost2.png", "lost two");
    write("Data/lost.wav", "RIFF lost");
    contentCatalogue(described);
    groupCatalogue({{"g1", "Fotos", pictures.mid(0, 6) + QStringList{"lost1.png"}},
                    {"g2", "Bilder (alt)", pictures.mid(6, 6) + QStringList{"lost2.png"}},
                    {"g3", "Fotos_2", pictures.mid(12) + QStringList{"sound.wav", "font.ttf", "lost.wav"}}});
    // The snapshot has to be taken before start(), which deletes these files. At the end it is
    // compared with the content of the restored archive.
    for (const QString& file : QDir(root("Data")).entryList(QDir::Files))
        originals["Data/" + file] = bytesOf(root("Data/" + file));
    for (const QString& file : QDir(root("Previews")).entryList(QDir::Files))
        originals["Previews/" + file] = bytesOf(root("Previews/" + file));
    originals["ContentSource.json"] = bytesOf(root("ContentSource.json"));
    originals["GroupSource.json"] = bytesOf(root("GroupSource.json"));
    // These groups take the names Fotos and Bilder (alt). The search for numbers ignores case, so
    // fotos_4 counts for Fotos, and it takes the brackets literally, so Bilder (alt)_1 leads to
    // _2.
    for (const char* name : {"Fotos", "fotos_4", "Bilder (alt)", "Bilder (alt)_1"})
        fx.m_manager->addGroup(QString::fromLatin1(name), std::nullopt);

    const auto step = makeStep();
    ASSERT_EQ(step->state(), IUserContentMigrator::Necessary);
    step->start();

    EXPECT_EQ(step->state(), IUserContentMigrator::Finished) << ::testing::PrintToString(stepEvents(*step));
    QStringList names;
    for (const auto& content : fx.m_persistent->source()->contents())
        names << content->getName();
    EXPECT_EQ(names.size(), 22);
    // lost1.png and lost2.png become IMAGE1 and IMAGE2, and lost.wav becomes AUDIO1, because
    // numbers are counted per type. Described files keep their catalogue names.
    for (const char* name : {"IMAGE1", "IMAGE2", "AUDIO1", "Bell", "Serif", "Picture 0", "Picture 16"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    // One event covers the incomplete catalogue, not one for each of the three forgotten files.
    // They still migrate under default names, so no failed file is recorded.
    EXPECT_EQ(countOf(*step, "DefectContentJsonEventDesc"), 1u);
    EXPECT_EQ(countOf(*step, "CleanedUpObsoleteContentEventDesc"), 1u);
    EXPECT_EQ(countOf(*step, "FileMigrationFailedEventDesc"), 0u);
    // Fotos and fotos_4 exist: Fotos_5; the free name Fotos_2 stays.
    for (const char* name : {"Fotos_5", "Bilder (alt)_2", "Fotos_2"}) {
        const auto group = fx.m_userGroups->groupByName(QString::fromLatin1(name));
        ASSERT_TRUE(group) << name;
        EXPECT_EQ(group->contentRefs().size(), std::string(name) == "Fotos_2" ? 8u : 7u) << name;
    }

    // The two .blBackup files are the copies that loading left beside the catalogues; they belong
    // to the old layout and must go with it.
    for (const char* gone : {"Data", "Previews", "ContentSource.json", "GroupSource.json", "ContentSource.json.blBackup",
                             "GroupSource.json.blBackup"})
        EXPECT_FALSE(exists(QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(exists("UserContent"));
    EXPECT_FALSE(exists("Trash/2023_2_UC-Patch001.zip"));
    ASSERT_TRUE(exists("Trash/2023_2_UC-Patch001.ucbackup"));
    // The handler gets the scrambled file, not the zip, and gets it once. This holds for a run
    // without failed files; with one, the backup stays out of its hands, as a later test shows.
    EXPECT_EQ(handler->taken, QStringList{"2023_2_UC-Patch001.ucbackup Trash 60 15"});

    QTemporaryDir restored;
    UserContentBackUpEncryptor restorer;
    restorer.enableDecryption(true);
    // Turns the backup back into a zip, so that each original can be compared byte for byte.
    // Entries are named by their path below the old root, such as "Data/pic0.png". The ASSERTs
    // guard pointers that are used right after.
    const auto zipPath = restorer.copyDecrypted(fx.path(root("Trash/2023_2_UC-Patch001.ucbackup")),
                                                fx.path(restored.path()), "backup", true);
    ASSERT_TRUE(zipPath);
    KZip zip(zipPath->absolutePath());
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    for (const auto& [entry, bytes] : originals) {
        const auto* file = zip.directory()->file(entry);
        ASSERT_TRUE(file) << entry.toStdString();
        EXPECT_EQ(file->data(), bytes) << entry.toStdString();
    }
    // Where unzip is installed it serves as a second reader beside KZip: -t tests the packed data,
    // and exit code 0 means no error was found. Elsewhere this check is left out.
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (!unzip.isEmpty()) {
        EXPECT_EQ(QProcess::execute(unzip, {"-tqq", zipPath->absolutePath()}), 0);
    }
}

// Each task's emissions as a whole sequence, for small set-ups.
TEST_F(Migration2023, ReportsEachTaskProgressAsTheWholeSequence)
{
    write("Data/a.png", "a");
    write("Data/b.png", "b");
    contentCatalogue({{"a.png", "IMAGE_CONTENT_TYPE", "A"}, {"b.png", "IMAGE_CONTENT_TYPE", "B"}});
    // Both groups hold b.png: one planned reference for it.
    groupCatalogue({{"g1", "One", {"a.png", "b.png"}}, {"g2", "Two", {"b.png"}}});
    const auto step = makeStep();
    step->start();
    ASSERT_EQ(step->state(), IUserContentMigrator::Finished);

    const QString identify = "Identify content", files = "Adjust files", groups = "Adjust categories",
                  pack = "Create backup", scramble = "Encrypt backup", remove = "Delete obsolete files";
    // There are two contents for three references, because b.png counts once. Task 1 begins with 0
    // groups done, while task 3 first reports after a group, so its sequence starts at 1. Tasks 4
    // and 6 count 4 + 2 = 6 units: the catalogues as one block of four, then the two files. Task 6
    // repeats its full count at the end, so equal neighbours are expected there.
    const std::vector<std::pair<std::uint64_t, std::vector<Emission>>> table{
        {1, {{identify, 1, 0, 0, 0, 2}, {identify, 1, 0, 0, 1, 2}, {identify, 1, 0, 0, 2, 2}}},
        {2, {{files, 2, 0, 2, 0, 2}, {files, 2, 1, 2, 0, 2}, {files, 2, 2, 2, 0, 2}}},
        {3, {{groups, 3, 2, 2, 1, 2}, {groups, 3, 2, 2, 2, 2}}},
        {4, {{pack, 4, 0, 6, 0, 0}, {pack, 4, 4, 6, 0, 0}, {pack, 4, 5, 6, 0, 0}, {pack, 4, 6, 6, 0, 0}}},
        {5, {{scramble, 5, 0, 1, 0, 0}, {scramble, 5, 1, 1, 0, 0}}},
        {6, {{remove, 6, 0, 6, 0, 0}, {remove, 6, 4, 6, 0, 0}, {remove, 6, 6, 6, 0, 0}, {remove, 6, 6, 6, 0, 0}}},
    };
    for (const auto& [task, expected] : table)
        EXPECT_EQ(emissionsOf(task), expected) << "task " << task;
}

TEST_F(Migration2023, ReportsProgressOfEmptyAndPartlyMissingLayouts)
{
    struct Case
    {
        const char* name;
        std::function<void(Migration2023&)> setUp;
        std::vector<Emission> expected;
    };
    const QString identify = "Identify content", files = "Adjust files", pack = "Create backup",
                  scramble = "Encrypt backup", remove = "Delete obsolete files";
    // Only a group catalogue without groups: the four catalogue units, nothing else.
    write("GroupSource.json", R"({"groups": []})");
    auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
    // The whole list is compared here, so the order of the tasks is checked as well. Task 3 is
    // absent, as no group is carried over. Tasks 4 and 6 count four units even though no
    // ContentSource.json was written.
    EXPECT_EQ(emissions, (std::vector<Emission>{{identify, 1, 0, 0, 0, 0},
                                                {files, 2, 0, 0, 0, 0},
                                                {pack, 4, 0, 4, 0, 0},
                                                {pack, 4, 4, 4, 0, 0},
                                                {scramble, 5, 0, 1, 0, 0},
                                                {scramble, 5, 1, 1, 0, 0},
                                                {remove, 6, 0, 4, 0, 0},
                                                {remove, 6, 4, 4, 0, 0},
                                                {remove, 6, 4, 4, 0, 0},
                                                {remove, 6, 4, 4, 0, 0}}));

    // Three references, one file missing: counted, recorded, the run still sound.
    emissions.clear();
    // The finished run removed the old layout, so a new one is written and a new step is built for
    // it.
    write("Data/a.png", "a");
    write("Data/c.png", "c");
    contentCatalogue({{"a.png", "IMAGE_CONTENT_TYPE", "A"}, {"c.png", "IMAGE_CONTENT_TYPE", "C"}});
    groupCatalogue({{"g1", "One", {"a.png", "missing.png", "c.png"}}});
    step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
    // The missing file raises the done count like the others. Task 2 therefore ends at 3 of 3
    // instead of stopping at 2, and the step can finish.
    EXPECT_EQ(countOf(*step, "MissingContentFileEventDesc"), 1u);
    EXPECT_EQ(emissionsOf(2), (std::vector<Emission>{{files, 2, 0, 3, 0, 1},
                                                     {files, 2, 1, 3, 0, 1},
                                                     {files, 2, 2, 3, 0, 1},
                                                     {files, 2, 3, 3, 0, 1}}));
}

TEST_F(Migration2023, DecidesWhetherTheOldLayoutNeedsMigrating)
{
    // Either catalogue or the Data folder is enough by itself, even when empty. Trash must not
    // count, since a finished run leaves its backup there and the next start would migrate again.
    const std::vector<std::pair<QStringList, bool>> table{
        {{}, false},
        {{"Trash/"}, false},
        {{"Previews/"}, false},
        {{"ContentSource.json"}, true},
        {{"GroupSource.json"}, true},
        {{"Data/"}, true},
    };
    for (const auto& [entries, necessary] : table) {
        // Each row has a root of its own, so no entry of an earlier row shows up. The step is
        // built directly, because makeStep() would pass on the services of the outer fixture.
        UserContentFixture local;
        local.start();
        for (const auto& entry : entries) {
            // A trailing slash asks for a folder; other entries become empty files.
            if (entry.endsWith('/')) {
                QDir().mkpath(local.filePath(entry));
            } else {
                QFile file(local.filePath(entry));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        auto localHandler = std::make_shared<RecordingHandler>();
        Step step(local.m_pathFactory, local.m_provider, disk, localHandler, local.m_refFactory, kinds,
                  local.m_groupFactory, local.m_manager, local.m_persistent, local.m_checker, local.m_fallback);
        EXPECT_EQ(step.state(), necessary ? IUserContentMigrator::Necessary : IUserContentMigrator::NotNecessary)
            << entries.join(',').toStdString();
        // Checked before start(), so it is the constructor that reports an existing Trash folder
        // to the handler, exactly once. Without the folder there is no call.
        EXPECT_EQ(localHandler->updated, entries.contains("Trash/") ? QStringList{"Trash"} : QStringList{});
        if (!necessary) {
            // Starting a step without work is allowed and leaves its state as it was.
            step.start();
            EXPECT_EQ(step.state(), IUserContentMigrator::NotNecessary);
        }
    }
}

TEST_F(Migration2023, ComparesFreeSpaceWithThreeTimesTheOldData)
{
    write("Data/a.png", QByteArray(1000, 'a'));
    write("GroupSource.json", R"({"groups": [{"id": "g", "name": "G", "contents": ["$(UserContentData)/a.png"]}]})");
    // The catalogue text is 80 bytes long, so the limit is 3 * (1000 + 2 * 80) = 3480 bytes: 3479
    // free bytes abort and 3480 finish.
    const std::uint64_t groupFile = QFileInfo(root("GroupSource.json")).size();
    // Loading leaves a copy of the sound catalogue beside it, which counts too.
    const std::uint64_t required = 3 * (1000 + 2 * groupFile);
    // The short row has to come first. Its aborted run keeps the old files for the second round,
    // while the finishing run deletes them.
    for (const auto& [free, finished] : std::vector<std::pair<std::uint64_t, bool>>{{required - 1, false}, {required, true}}) {
        disk->free = free;
        const auto step = makeStep();
        EXPECT_EQ(step->requiredSpaceInBytes(), required);
        step->start();
        EXPECT_EQ(step->state(), finished ? IUserContentMigrator::Finished : IUserContentMigrator::Aborted) << free;
        EXPECT_EQ(countOf(*step, "NotEnoughDiskSpaceDetectedEventDesc"), finished ? 0u : 1u);
        EXPECT_EQ(exists("Data/a.png"), !finished);
    }
}

TEST_F(Migration2023, NumbersATakenGroupNameAfterTheHighestNumber)
{
    // The result is the highest number present plus one, or 0 when there is none. A number at the
    // end of the wanted name is taken off first, so Fotos_2 gives Fotos_3 and not Fotos_2_0.
    // Special characters stand for themselves: axb_7 does not count for a.b, nor xx_9 for x+. Case
    // is ignored in the search, yet the wanted spelling stays: [G] beside [g]_12 gives [G]_13. A
    // number too long to be read, as with Big, is passed over.
    const std::vector<std::tuple<QString, QStringList, QString>> table{
        {"Fotos", {"Fotos", "fotos_4"}, "Fotos_5"},
        {"Fotos", {"Fotos"}, "Fotos_0"},
        {"Fotos_2", {"Fotos", "Fotos_2"}, "Fotos_3"},
        {"Bilder (alt)", {"Bilder (alt)", "Bilder (alt)_1"}, "Bilder (alt)_2"},
        {"a.b", {"a.b", "axb_7"}, "a.b_0"},
        {"x+", {"x+", "x+_3", "xx_9"}, "x+_4"},
        {"[G]", {"[G]", "[g]_12"}, "[G]_13"},
        {"Big", {"Big", "Big_99999999999999999999999"}, "Big_0"},
    };
    for (const auto& [name, present, expected] : table) {
        ContentGroupSource groups;
        ContentGroupList list;
        for (const auto& other : present)
            list.push_back(std::make_shared<ContentGroup>(other.toStdString(), other));
        groups.addGroups(list);
        EXPECT_EQ(Step::numberedGroupName(name, groups), expected) << name.toStdString();
    }

    // A free name stays as it is, even one ending in a number; the same group again is left alone.
    fx.m_manager->addGroup("Same", std::string("s1"));
    // The catalogue's groups carry the codes 1 and 2; the same group carries them too.
    const auto same = std::dynamic_pointer_cast<ContentGroup>(fx.m_userGroups->groupByID("s1"));
    ASSERT_TRUE(same);
    // With other codes the present group would differ from the catalogue's s1 and come again as
    // Same_0, which the last check of this test rules out.
    same->setDescriptor({QString(), {1, 2}});
    write("Data/a.png", "a");
    groupCatalogue({{"n1", "Klasse_3", {"a.png"}}, {"s1", "Same", {}}});
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
    EXPECT_TRUE(fx.m_userGroups->groupByName("Klasse_3"));
    EXPECT_FALSE(fx.m_userGroups->groupByName("Same_0"));
}

TEST_F(Migration2023, FindsThePreviousRunNumbersInTheTrash)
{
    // Case does not matter, text in front is allowed, and the suffix must be ucbackup, so the zip
    // counts as 0. Numbers of three and four digits are read, those of two or seven are not. The
    // largest value wins whatever the order of the files: 1000 beats 004.
    const std::vector<std::pair<QStringList, int>> table{
        {{}, 0},
        {{"2023_2_UC-Patch003.ucbackup", "2023_2_UC-patch007.UCBACKUP"}, 7},
        {{"old2023_2_UC-Patch005.ucbackup"}, 5},
        {{"2023_2_UC-Patch012.zip"}, 0},
        {{"2023_2_UC-Patch1000.ucbackup", "2023_2_UC-Patch004.ucbackup"}, 1000},
        {{"2023_2_UC-Patch1234567.ucbackup"}, 0},
        {{"2023_2_UC-Patch04.ucbackup"}, 0},
    };
    write("GroupSource.json", R"({"groups": []})");
    for (const auto& [files, highest] : table) {
        // The folder is made anew for each row. The step is built but not started, so no backup of
        // its own adds a number.
        QDir(root("Trash")).removeRecursively();
        QDir().mkpath(root("Trash"));
        for (const auto& file : files)
            write("Trash/" + file, "x");
        EXPECT_EQ(makeStep()->numberOfPreviousMigrationRuns(), highest) << files.join(',').toStdString();
    }
    // The next backup takes the number after the highest, padded to three digits.
    QDir(root("Trash")).removeRecursively();
    write("Trash/2023_2_UC-Patch003.ucbackup", "x");
    write("Trash/2023_2_UC-patch007.UCBACKUP", "x");
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
    EXPECT_TRUE(exists("Trash/2023_2_UC-Patch008.ucbackup"));
}

TEST_F(Migration2023, DeletesOnlyInsideTheOldLayoutAndRetriesOnce)
{
    // A folder that keeps an entry fails the pass; the whole pass runs again, then the step aborts.
    write("Data/a.png", "a");
    write("Data/keep/b.png", "b");
    groupCatalogue({{"g", "G", {"a.png", "keep/b.png"}}});
    auto stubborn = makeStep<StubbornStep>();
    // Set before start(), since the deletion consults it during the run. a.png and the catalogue
    // still go in spite of the failure, so this abort leaves a partly removed layout; the backup
    // tasks come before task 6.
    stubborn->keep = QStringList{"keep"};
    stubborn->start();
    EXPECT_EQ(stubborn->state(), IUserContentMigrator::Aborted);
    EXPECT_EQ(countOf(*stubborn, "FolderDeletionFailedEventDesc"), 2u);
    EXPECT_EQ(countOf(*stubborn, "CleanedUpObsoleteContentEventDesc"), 0u);
    // A pass emits four progress lines, as the sequence test shows, so eight lines mean two
    // complete passes. The repeated pass begins its count again instead of going on where the
    // first one failed.
    EXPECT_EQ(emissionsOf(6).size(), 8u);
    EXPECT_TRUE(exists("Data/keep"));
    EXPECT_FALSE(exists("Data/a.png"));
    EXPECT_FALSE(exists("GroupSource.json"));

    // Nothing outside the old layout's folder is removed, nor a missing folder an error.
    QTemporaryDir outside;
    // Leaves an empty file in the foreign folder; the temporary QFile closes it at once. If the
    // call below deleted anything, this file would be gone.
    QFile(outside.filePath("x")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(stubborn->recursiveDeleteDirectory(fx.path(outside.path())));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("x")));
    // The return value does not tell a refused folder from a missing one: both give false.
    EXPECT_FALSE(stubborn->recursiveDeleteDirectory(fx.path(root("Previews"))));
}

TEST_F(Migration2023, KeepsTheOldFilesWhenTheBackupFails)
{
    write("Data/a.png", "a");
    groupCatalogue({{"g", "G", {"a.png"}}});
    // A failure after scrambling: the archive goes, the scrambled file stays.
    handler->failTaking = true;
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Aborted);
    EXPECT_EQ(countOf(*step, "MigrationBackupCreationFailedEventDesc"), 1u);
    EXPECT_FALSE(exists("Trash/2023_2_UC-Patch001.zip"));
    EXPECT_TRUE(exists("Trash/2023_2_UC-Patch001.ucbackup"));
    EXPECT_TRUE(exists("Data/a.png"));
    EXPECT_TRUE(exists("GroupSource.json"));
    // Task 6 never reports, so the deletion was not begun. The backup has to be complete and
    // handed over before the old files may go.
    EXPECT_TRUE(emissionsOf(6).empty());
}

// The scrambled backup is read back before anything is deleted: one miswritten byte (in the
// archive's first header, at a piece boundary, inside a packed file) stops the step with the old
// files kept; a scrambler that writes faithfully lets it finish.
TEST_F(Migration2023, KeepsTheOldFilesWhenTheScrambledBackupDoesNotRestore)
{
    // The aborts expected for bytes 4096 and 9000 need an archive that reaches past both
    // positions, hence a picture of 20000 bytes.
    write("Data/a.png", QByteArray(20000, 'a'));
    groupCatalogue({{"g", "G", {"a.png"}}});
    // 1 << 40 lies far beyond the end of the archive, so the miswriting does not take place and
    // the same class works faithfully. This row stands last because its run deletes the old files
    // the other rows need.
    const struct
    {
        std::int64_t miswrittenAt;
        IUserContentMigrator::State state;
    } cases[] = {
        {0, IUserContentMigrator::Aborted},
        {4096, IUserContentMigrator::Aborted},
        {9000, IUserContentMigrator::Aborted},
        {std::int64_t(1) << 40, IUserContentMigrator::Finished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miswrittenAt);
        // Scrambled files of earlier rounds would raise the run number, and the names with 001
        // checked below would no longer fit.
        QDir(root("Trash")).removeRecursively();
        const auto step = makeStep<MiswritingBackupStep>();
        step->miswrittenAt = c.miswrittenAt;
        step->start();
        EXPECT_EQ(step->state(), c.state);
        EXPECT_FALSE(exists("Trash/2023_2_UC-Patch001.zip"));
        if (c.state == IUserContentMigrator::Aborted) {
            EXPECT_EQ(countOf(*step, "MigrationBackupCreationFailedEventDesc"), 1u);
            EXPECT_TRUE(exists("Data/a.png"));
            EXPECT_TRUE(exists("GroupSource.json"));
            // The handler is shared by all rounds. As the aborted ones hand nothing over, the
            // finishing round can expect exactly one entry in the list.
            EXPECT_TRUE(handler->taken.isEmpty());
        } else {
            EXPECT_EQ(countOf(*step, "MigrationBackupCreationFailedEventDesc"), 0u);
            EXPECT_FALSE(exists("Data/a.png"));
            EXPECT_EQ(handler->taken, QStringList{"2023_2_UC-Patch001.ucbackup Trash 60 15"});
        }
    }
}

TEST_F(Migration2023, KeepsTheOldFilesWhenTheGroupsCannotBeStored)
{
    write("Data/a.png", "a");
    groupCatalogue({{"g", "G", {"a.png"}}});
    // Makes writing the group store fail. The step has to notice this before it deletes anything,
    // as the old catalogue would then be the only place where the groups are written down. The
    // absent Trash folder shows that it stops even before the backup.
    fx.m_serializer->failWrites = true;
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Aborted);
    // At least one event is required; how often the step tries to store the groups is left open.
    EXPECT_GE(countOf(*step, "InaccessibleGroupJsonEventDesc"), 1u);
    EXPECT_TRUE(exists("Data/a.png"));
    EXPECT_FALSE(exists("Trash"));
}

TEST_F(Migration2023, KeepsABackupOfDataFilesNoGroupNames)
{
    write("Data/a.png", "a");
    // This file lies in Data but in no group, so it is not carried over. One failed file is
    // recorded and the step finishes all the same.
    write("Data/orphan.png", "o");
    groupCatalogue({{"g", "G", {"a.png"}}});
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
    EXPECT_EQ(countOf(*step, "FileMigrationFailedEventDesc"), 1u);
    EXPECT_TRUE(exists("Trash/2023_2_UC-Patch001.ucbackup"));
    // After a run with a failed file the backup is not handed to the handler, unlike in the test
    // of a whole layout. It stays in the Trash, where the orphaned file can still be found.
    EXPECT_TRUE(handler->taken.isEmpty());
}

TEST_F(Migration2023, TreatsBadGroupCataloguesAsDefectAndDeletesNothing)
{
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    // The huge row is well formed and has an empty group list, which other tests accept, so it is
    // refused for its 50 MiB of padding. The other rows break the expected structure or the text
    // itself; the deep one nests 10000 brackets, which must not bring the parser down.
    const std::vector<std::pair<const char*, QByteArray>> table{
        {"no groups key", R"({"group": []})"},
        {"groups of wrong type", R"({"groups": {}})"},
        {"group without name", R"({"groups": [{"id": "g", "contents": []}]})"},
        {"name of wrong type", R"({"groups": [{"id": "g", "name": 5, "contents": []}]})"},
        {"contents not texts", R"({"groups": [{"id": "g", "name": "G", "contents": [1]}]})"},
        {"unknown location", R"({"groups": [{"id": "g", "name": "G", "contents": ["$(Nowhere)/a.png"]}]})"},
        {"truncated", R"({"groups": [{"id": "g", "na)"},
        {"nested deep", "{\"groups\": " + deep + "}"},
        {"huge", "{\"groups\": [], \"pad\": \"" + QByteArray(50 * 1024 * 1024, 'x') + "\"}"},
    };
    for (const auto& [name, bytes] : table) {
        // Both files are written again for each row. No sound copy lies beside the catalogue, so
        // loading has nothing to fall back on.
        write("Data/a.png", "a");
        write("GroupSource.json", bytes);
        emissions.clear();
        const auto step = makeStep();
        step->start();
        EXPECT_EQ(step->state(), IUserContentMigrator::Aborted) << name;
        // The complete list is compared: between start and end there is the defect and nothing
        // else. Together with the empty emissions this shows that no task was begun.
        EXPECT_EQ(stepEvents(*step), (std::vector<std::string>{"StartedUserContentMigrationEventDesc",
                                                               "DefectGroupJsonEventDesc",
                                                               "FinishedUserContentMigrationEventDesc"}))
            << name;
        EXPECT_TRUE(emissions.empty()) << name;
        EXPECT_TRUE(exists("Data/a.png")) << name;
        EXPECT_TRUE(exists("GroupSource.json")) << name;
    }

    // A damaged catalogue whose copy is damaged too (reading the copy throws), and no catalogue at
    // all beside a content catalogue: the same outcome, and construction never throws.
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "copy damaged too" : "missing");
        write("Data/a.png", "a");
        // An old layout is still present when the group catalogue is missing, so the step counts
        // as necessary and has to report the defect instead of passing over it.
        write("ContentSource.json", R"({"contents": []})");
        QFile::remove(root("GroupSource.json"));
        QFile::remove(root("GroupSource.json.blBackup"));
        if (present) {
            // Both texts break off right after the opening bracket, so neither the catalogue nor
            // its copy can be parsed.
            write("GroupSource.json", "{");
            write("GroupSource.json.blBackup", "[");
        }
        std::shared_ptr<Step> step;
        // The variable is declared outside so that the assignment can stand inside the macro.
        // Damage has to surface as an event of the run, not as an exception while the step is
        // built.
        ASSERT_NO_THROW(step = makeStep());
        step->start();
        EXPECT_EQ(step->state(), IUserContentMigrator::Aborted);
        EXPECT_EQ(countOf(*step, "DefectGroupJsonEventDesc"), 1u);
        EXPECT_TRUE(exists("Data/a.png"));
        EXPECT_TRUE(exists("ContentSource.json"));
        EXPECT_FALSE(exists("Trash"));
    }
}

TEST_F(Migration2023, NeverReadsCopiesOrDeletesOutsideTheOldLayout)
{
    QTemporaryDir outside;
    QFile secret(outside.filePath("secret.png"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    write("Data/a.png", "a");
    // The link has a name inside Data but leads out of it, so a check of the path text alone would
    // let it pass.
    ASSERT_TRUE(QFile::link(outside.path(), root("Data/linked")));
    // A bad content catalogue only costs the default names.
    write("ContentSource.json", R"({"contents": [{"path": 7}]})");
    // Three ways out of Data: climbing up with "..", an absolute path, which the helper puts
    // behind the placeholder, and the link. Each costs one failed file and a.png alone is carried
    // over, hence 3 events and 1 content below.
    groupCatalogue({{"g", "G", {"a.png", "$(UserContentData)/../../" + QFileInfo(outside.path()).fileName() + "/x.png",
                                outside.filePath("secret.png"), "linked/secret.png"}}});
    const auto step = makeStep();
    step->start();
    EXPECT_EQ(countOf(*step, "FileMigrationFailedEventDesc"), 3u) << ::testing::PrintToString(stepEvents(*step));
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
    // Data disappears together with the link in it, while the file behind the link survives: the
    // deletion removes the link as an entry and does not follow it.
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("secret.png")));
    EXPECT_FALSE(exists("Data"));
    EXPECT_EQ(fx.m_persistent->source()->contents().size(), 1u);

    UserContentBackUpEncryptor restorer;
    restorer.enableDecryption(true);
    QTemporaryDir restored;
    const auto zipPath = restorer.copyDecrypted(fx.path(root("Trash/2023_2_UC-Patch001.ucbackup")),
                                                fx.path(restored.path()), "backup", true);
    KZip zip(zipPath->absolutePath());
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_TRUE(zip.directory()->file("Data/a.png"));
    // The link is left out of the archive altogether, neither stored as a link nor followed into
    // the foreign folder.
    EXPECT_FALSE(zip.directory()->entry("Data/linked"));
}

TEST_F(Migration2023, NamesContentsByDefaultPerTypeAndRefusesOtherTypes)
{
    write("GroupSource.json", R"({"groups": []})");
    const auto step = makeStep();
    const auto ofType = [](const char* type) { return std::make_shared<AbstractBasicContent>(std::string(type), QString()); };
    // The name is the part of the type before "_CONTENT_TYPE" plus a number that counts from 1 for
    // each type. The counters live in the step, so the three picture calls of this test give 1, 2
    // and 3, whatever comes between them.
    EXPECT_EQ(step->defaultContentName(ofType("IMAGE_CONTENT_TYPE")), "IMAGE1");
    EXPECT_EQ(step->defaultContentName(ofType("IMAGE_CONTENT_TYPE")), "IMAGE2");
    EXPECT_EQ(step->defaultContentName(ofType("AUDIO_CONTENT_TYPE")), "AUDIO1");
    EXPECT_EQ(step->defaultContentName(ofType("FONT_CONTENT_TYPE")), "FONT1");
    EXPECT_EQ(step->defaultContentName(ofType("TEXT_CONTENT_TYPE")), "TEXT1");
    // The part in front need not be one of the usual types, but its case matters: the lower-case
    // form on the next line throws. That call uses up no number, as the final IMAGE3 shows.
    EXPECT_EQ(step->defaultContentName(ofType("ZADOZUDEV_CONTENT_TYPE")), "ZADOZUDEV1");
    EXPECT_THROW(step->defaultContentName(ofType("image_content_type")), BaseException);
    EXPECT_EQ(step->defaultContentName(ofType("IMAGE_CONTENT_TYPE")), "IMAGE3");
}

TEST_F(Migration2023, JudgesASourceByItsNewestInitialisationEvent)
{
    using Event = std::shared_ptr<const IEventDesc>;
    const Event ok = std::make_shared<SourceInitializationSucceededEventDesc>();
    const Event failed = std::make_shared<SourceInitializationFailedEventDesc>("bad");
    // An event that has nothing to do with initialisation. The search has to pass over it,
    // wherever it stands.
    const Event other = std::make_shared<CleanedUpObsoleteContentEventDesc>(2023);
    // The newest initialisation event decides. {ok, other} is true because other is skipped, {ok,
    // failed} is false because the failure is newer, and {failed, ok} is true again. Without such
    // an event, or without a history at all, the answer is false.
    const std::vector<std::pair<std::vector<Event>, bool>> table{
        {{}, false},          {{other}, false},         {{ok}, true},           {{failed}, false},
        {{ok, failed}, false}, {{failed, ok}, true},     {{ok, other}, true},   {{failed, other, other}, false},
    };
    for (const auto& [events, succeeded] : table) {
        EventHistory history(true);
        for (const auto& event : events)
            history.addEvent(event);
        EXPECT_EQ(Step::lastSourceInitializationSucceeded(&history), succeeded) << events.size();
    }
    EXPECT_FALSE(Step::lastSourceInitializationSucceeded(nullptr));
}

// A legacy group whose id is already there is left alone only when class, name, id, descriptor codes
// and every reference path agree; otherwise it comes again under a new id (numbered when its name is
// taken).
TEST_F(Migration2023, LeavesAGroupAloneOnlyWhenItIsTheSameInEveryPoint)
{
    // The fields up to refs describe the group already present. The catalogue's group is the same
    // in each round: id g, name Fotos, codes 1 and 2, and a.png as its one reference.
    struct Case
    {
        const char* what;
        bool otherClass;
        QString name;
        std::vector<int> codes;
        QStringList refs;
        QString created; // name of the group made; empty when none
    };
    const QString a = "$(UserContentData)/a.png";
    // Where the present group is called Fotos, a differing one leaves the name taken and the new
    // group becomes Fotos_0. In the row with Bilder the name is free, so the new group is plain
    // Fotos.
    const std::vector<Case> table{
        {"same", false, "Fotos", {1, 2}, {a}, {}},
        {"other class", true, "Fotos", {1, 2}, {a}, "Fotos_0"},
        {"other name", false, "Bilder", {1, 2}, {a}, "Fotos"},
        {"codes in other order", false, "Fotos", {2, 1}, {a}, "Fotos_0"},
        {"fewer codes", false, "Fotos", {1}, {a}, "Fotos_0"},
        {"fewer references", false, "Fotos", {1, 2}, {}, "Fotos_0"},
        {"other reference", false, "Fotos", {1, 2}, {"$(UserContentData)/b.png"}, "Fotos_0"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        // Groups from the round before are still in the store; they would take names and disturb
        // the counts below.
        fx.m_userGroups->removeGroups(fx.m_userGroups->groups());
        auto existing = c.otherClass ? std::make_shared<OtherGroup>("g", c.name) : std::make_shared<ContentGroup>("g", c.name);
        // This text differs from the empty one in the catalogue, yet the first row counts as the
        // same group. The text is thus no part of the comparison, while the codes and their order
        // are.
        existing->setDescriptor({QStringLiteral("ignored"), c.codes});
        ContentRefList refs;
        for (const auto& text : c.refs)
            refs.push_back(fx.m_refFactory->createContentRef(text, nullptr));
        existing->setContentRefs(refs);
        fx.m_userGroups->addGroups({existing});
        // The finished run of the round before deleted the old layout, so it is written again each
        // time.
        write("Data/a.png", "a");
        groupCatalogue({{"g", "Fotos", {"a.png"}}});
        const auto step = makeStep();
        step->start();
        EXPECT_EQ(step->state(), IUserContentMigrator::Finished);
        const auto groups = fx.m_userGroups->groups();
        ASSERT_EQ(groups.size(), c.created.isEmpty() ? 1u : 2u);
        // The present group stays the same object in first place. A differing legacy group is
        // added behind it under an id of its own and does not replace it.
        EXPECT_EQ(groups[0], existing);
        if (!c.created.isEmpty()) {
            EXPECT_EQ(groups[1]->name(), c.created);
            EXPECT_NE(groups[1]->id(), "g");
            EXPECT_FALSE(groups[1]->id().empty());
            ASSERT_EQ(groups[1]->contentRefs().size(), 1u);
            // The reference keeps its placeholder form and is not stored as a resolved path.
            EXPECT_EQ(groups[1]->contentRefs()[0]->path()->unresolvedPath(), a);
        }
    }
}

// A content store that cannot be written when the blocker goes: the step keeps the old files.
TEST_F(Migration2023, KeepsTheOldFilesWhenTheContentsCannotBeStored)
{
    write("Data/a.png", "a");
    groupCatalogue({{"g", "G", {"a.png"}}});
    // A folder under the name of the store's file stands in the way, so the contents cannot be
    // written there. It is made after fx.start(), so the fault appears during the migration.
    ASSERT_TRUE(QDir().mkpath(root("UserContent/Contents.json")));
    const auto step = makeStep();
    step->start();
    // Contents and groups are stored separately. The groups arrive, but the failed contents alone
    // are enough to stop before the backup, which is why no Trash folder appears.
    EXPECT_EQ(step->state(), IUserContentMigrator::Aborted);
    EXPECT_EQ(countOf(*step, "InaccessibleContentJsonEventDesc"), 1u);
    // The groups are still carried over.
    EXPECT_TRUE(fx.m_userGroups->groupByName("G"));
    EXPECT_TRUE(exists("Data/a.png"));
    EXPECT_TRUE(exists("GroupSource.json"));
    EXPECT_FALSE(exists("Trash"));
}

// Catalogue entries of either form give their names; a damaged catalogue falls back to its copy.
TEST_F(Migration2023, ReadsBothEntryFormsAndFallsBackToTheCatalogueCopies)
{
    // One entry form names a file by checksum and suffix, so "3f2a" and "png" have to lead to this
    // file. The other form gives the path, as for moon.png.
    write("Data/3f2a.png", "sun");
    write("Data/moon.png", "moon");
    write("ContentSource.json.blBackup",
          R"({"formatVersion": 1, "contents": [
                {"checksum": "3f2a", "suffix": "png", "type": "IMAGE_CONTENT_TYPE", "name": "Sonne"},
                {"path": "$(UserContentData)/moon.png", "type": "IMAGE_CONTENT_TYPE", "name": "Mond"}]})");
    // Breaks off within its first entry, so the names can only come from the sound copy written
    // above.
    write("ContentSource.json", R"({"formatVersion": 1, "contents": [{"checksum": )");
    groupCatalogue({{"g", "Himmel", {"3f2a.png", "moon.png"}}});
    // The helper writes under the main name. Renaming turns that sound catalogue into the copy,
    // and a damaged one, with a number where the list of groups belongs, takes its place.
    QFile::rename(root("GroupSource.json"), root("GroupSource.json.blBackup"));
    write("GroupSource.json", "{\"groups\": 7}");

    const auto step = makeStep();
    step->start();
    EXPECT_EQ(step->state(), IUserContentMigrator::Finished) << ::testing::PrintToString(stepEvents(*step));
    QStringList names;
    for (const auto& content : fx.m_persistent->source()->contents())
        names << content->getName();
    // Sorted because the order in the store is not what is tested. Mond and Sonne in place of
    // IMAGE1 and IMAGE2 show that the names were read from the copy.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Mond", "Sonne"}));
    // A damaged catalogue with a sound copy is not recorded as defect, since no information was
    // lost.
    EXPECT_EQ(countOf(*step, "DefectContentJsonEventDesc"), 0u);
    EXPECT_TRUE(fx.m_userGroups->groupByName("Himmel"));
}

} // namespace
} // namespace JXV::content::al::test
