/*
 * Feeds damaged or malicious input to the code that restores legacy content and resolves
 * references, and checks that it is refused without exceptions, stray files or long run times. The
 * first three tests build a temporary ContentStore, restore from a folder or a JSON object, then
 * ask for the fallback of a RecordingWrapper. That order matters, because the fallback name is
 * looked up in what was restored before. The last test builds its own registry and path provider
 * to check which reference texts lead to an available file. LogCapture collects the warnings that
 * must accompany a refusal.
 */
#include "LegacyContentTestSupport.h"

#include <Content/ContentServices.h>
#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/CpuTime.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Every file below the folder, relative to it, sorted.
QStringList allFiles(const QString& folder)
{
    // Hidden files are listed too, so that a stray one cannot go unnoticed. The folder must come
    // without a trailing slash, since its length plus one separator is cut off each path. Sorting
    // makes two listings comparable whatever order the iterator returns.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

// A depth of 3 gives "[[[]]]", which is valid JSON, so that nothing but the nesting can be the
// reason for a refusal.
QByteArray deeplyNested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// The contents are inserted as raw text and not checked, so a case can pass a value of the wrong
// kind.
QByteArray descriptionsWith(const QByteArray& contents)
{
    return R"({"formatVersion": 1, "contents": )" + contents + "}";
}

} // namespace

TEST(LegacyContentHostileInput, BadDescriptionsFilesAreRefusedWithAWarning)
{
    const QByteArray valid = R"({"checksum": "abc", "suffix": "png", "type": "IMAGE_CONTENT_TYPE", "name": "a"})";
    struct Case
    {
        const char* what;
        QByteArray file;
        // With 0 the test also demands a warning; the case with one good entry among bad ones does
        // not ask for it.
        int usable; // descriptions that survive
    };
    // Checksum and suffix together form a file name, as "abc" and "png" give abc.png, so path
    // separators, named locations and NUL characters are refused in them. The last case holds a
    // valid entry followed by 17 MiB of blanks, which JSON allows, so its size alone gets it
    // refused.
    const Case cases[] = {
        {"no JSON", "{{{", 0},
        {"an array", "[1, 2]", 0},
        {"contents no array", descriptionsWith(R"({"a": 1})"), 0},
        {"entries of wrong kinds", descriptionsWith("[5, null, \"x\", [], " + valid + "]"), 1},
        {"checksum no text", descriptionsWith(R"([{"checksum": 5, "suffix": "png"}])"), 0},
        {"traversal checksum", descriptionsWith(R"([{"checksum": "../x", "suffix": "png"}])"), 0},
        {"named location", descriptionsWith(R"([{"checksum": "$(UserContent)/x", "suffix": "png"}])"), 0},
        {"NUL in checksum", descriptionsWith(R"([{"checksum": "a\u0000b", "suffix": "png"}])"), 0},
        {"suffix with a slash", descriptionsWith(R"([{"checksum": "abc", "suffix": "p/ng"}])"), 0},
        {"metaData no object", descriptionsWith(R"([{"checksum": "abc", "suffix": "png", "metaData": [1]}])"), 0},
        {"deeply nested", descriptionsWith(deeplyNested(200000)), 0},
        {"too large", descriptionsWith("[" + valid + "]") + QByteArray(17 * 1024 * 1024, ' '), 0},
    };
    for (const auto& [what, file, usable] : cases) {
        SCOPED_TRACE(what);
        ContentStore store;
        store.writeFile("doc/FallbackContentSource.json", file);
        store.writeFile("doc/FALLBACK_CONTENT/abc.png", encodedPicture(4, 4, "PNG"));
        // Taken after the two input files were written, so the comparison at the end shows both
        // added and removed files.
        const QStringList before = allFiles(store.dir.path());
        LogCapture log;
        // CPU time of this thread is measured instead of elapsed time, so a busy machine does not
        // fail the test. The span covers the restore and a second, direct parse of the same file.
        const double start = threadCpuMilliseconds();
        store.legacy.restoreDocumentContent(store.folder());
        const auto parsed = store.serializer->deserialize(store.folder()->child("FallbackContentSource.json"), 1);
        EXPECT_LT(threadCpuMilliseconds() - start, 5000.0);
        EXPECT_EQ(int(parsed.size()), usable);
        if (usable == 0) {
            EXPECT_FALSE(log.warnings().empty());
        }

        const auto wrapper = std::make_shared<RecordingWrapper>(store.references, nullptr, nullptr);
        wrapper->setFallbackFileName("abc.png");
        // Asking for the fallback after a refused restore must neither throw nor write, even
        // though abc.png lies in the copies folder.
        EXPECT_NO_THROW(store.legacy.createFallbackContentIfNecessary(wrapper, nullptr));
        EXPECT_EQ(allFiles(store.dir.path()), before);
    }
}

TEST(LegacyContentHostileInput, BadContentObjectsNeverGiveContentOrFiles)
{
    // This description is valid and matches abc.png, so the last three cases get as far as the
    // data and fail there.
    const QJsonObject description{{"checksum", "abc"}, {"suffix", "png"}, {"type", "IMAGE_CONTENT_TYPE"}};
    const QJsonArray contents{description};
    struct Case
    {
        const char* what;
        QJsonObject source;
        const char* warning;
    };
    const Case cases[] = {
        {"Content no object", QJsonObject{{"Content", 5}}, "whose \"Content\" is not an object"},
        {"contents no array", QJsonObject{{"Content", QJsonObject{{"contents", "x"}}}}, "\"contents\" is not an array"},
        {"data no object", QJsonObject{{"Content", QJsonObject{{"contents", contents}, {"data", QJsonArray{1}}}}},
         "whose \"data\" is not an object"},
        {"data no text", QJsonObject{{"Content", QJsonObject{{"contents", contents}, {"data", QJsonObject{{"abc", 7}}}}}},
         "Could not restore basic cached-content-object of 'abc.png'"},
        {"data null", QJsonObject{{"Content", QJsonObject{{"contents", contents}, {"data", QJsonObject{{"abc", QJsonValue()}}}}}},
         "Could not restore basic cached-content-object of 'abc.png'"},
    };
    for (const auto& [what, source, warning] : cases) {
        SCOPED_TRACE(what);
        ContentStore store;
        LogCapture log;
        store.legacy.restoreCachedContent(source);
        const auto wrapper = std::make_shared<RecordingWrapper>(store.references, nullptr, nullptr);
        wrapper->setFallbackFileName("abc.png");
        EXPECT_NO_THROW(store.legacy.createFallbackContentIfNecessary(wrapper, nullptr));
        EXPECT_FALSE(wrapper->fallbackContentRef());
        // All captured lines are searched, because the expected warning need not be the first one.
        bool warned = false;
        for (const auto& line : log.warnings())
            warned = warned || line.find(warning) != std::string::npos;
        EXPECT_TRUE(warned) << warning;
        // The temporary folder starts empty and this test writes nothing into it, so a single file
        // here would come from the restore or the fallback step.
        EXPECT_TRUE(allFiles(store.dir.path()).isEmpty());
    }
}

TEST(LegacyContentHostileInput, FallbackNamesThatCouldLeaveTheFolderAreIgnored)
{
    // The NUL is joined in as a QChar, and toStdString keeps it, so the wrapper receives the whole
    // name and not just the "a" before it.
    for (const QString& name : {QStringLiteral("../x.png"), QStringLiteral("$(UserContent)/x.png"),
                                QStringLiteral("a") + QChar(0) + QStringLiteral("b.png"), QStringLiteral("/etc/x.png"),
                                QStringLiteral("x.png/..")}) {
        SCOPED_TRACE(name.toStdString());
        ContentStore store;
        store.writeFile("x.png", "outside the folder");
        store.writeFile("doc/FALLBACK_CONTENT/keep.png", "inside");
        store.legacy.restoreDocumentContent(store.folder());
        const auto wrapper = std::make_shared<RecordingWrapper>(store.references, nullptr, nullptr);
        wrapper->setFallbackFileName(name.toStdString());
        // Capturing starts after the restore, so the first warning checked below belongs to the
        // fallback name.
        LogCapture log;
        store.legacy.createFallbackContentIfNecessary(wrapper, nullptr);
        EXPECT_FALSE(wrapper->fallbackContentRef());
        // The name is turned down before the manager is asked for a folder or a content.
        EXPECT_TRUE(store.manager->calls.empty());
        // This must be an ASSERT, since calling front() on an empty list is undefined.
        ASSERT_FALSE(log.warnings().empty());
        EXPECT_NE(log.warnings().front().find("which is no plain name"), std::string::npos);
    }
}

TEST(LegacyContentHostileInput, ReferenceTextsResolveOnlyInsideNamedLocations)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("library"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at once. Both
    // files exist, so a reference to secret.png is unavailable because of its location and not
    // because the file is missing.
    QFile(dir.filePath("library/a.png")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("secret.png")).open(QIODevice::WriteOnly);
    const auto provider = std::make_shared<FileSystem::PathProvider>();
    // Library is the one named location registered here, which is why $(Nowhere) cannot resolve.
    provider->registerPath("Library", dir.filePath("library"), {});
    const auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(FileSystem::IPathProvider::ID, provider);
    registry->addRegisteredObject(FileSystem::IPathFactory::ID, std::make_shared<FileSystem::PathFactory>(provider));
    const content::ContentRefFactory factory(registry);

    struct Case
    {
        QString text;
        bool available;
    };
    // An absolute path counts when it lies inside the named location. Leaving it with ".." or
    // adding a NUL after an existing name makes the reference unavailable.
    const Case cases[] = {
        {"$(Library)/a.png", true},
        {dir.filePath("library/a.png"), true},
        {dir.filePath("secret.png"), false},
        {"$(Library)/../secret.png", false},
        {"$(Nowhere)/a.png", false},
        {"$(Library)/a.png" + QString(QChar(0)), false},
    };
    for (const auto& [text, available] : cases) {
        SCOPED_TRACE(text.toStdString());
        LogCapture quiet;
        const auto reference = factory.createContentRef(text, nullptr);
        // A refused text still gives a reference with a path, so callers can test isAvailable()
        // without a null check.
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->isAvailable(), available);
        ASSERT_TRUE(reference->path());
    }
}
