/*
 * Checks how version texts are split and ordered, how JSON from a byte blob or a file is accepted
 * or refused by its SyntaxVersion entry, and what a FileLoadException carries. Most tests walk a
 * table of cases: v() turns a text into a Version, blob() wraps bytes in the shared pointer the
 * reader takes, and reasonOf() turns a thrown exception into its reason number, so that a refused
 * load can be compared like a value. Where log lines are checked, the LogCapture has to exist
 * before the calls that throw.
 */
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;

namespace {

Version v(const char* text) { return Version(QString::fromUtf8(text)); }

std::shared_ptr<QByteArray> blob(const QByteArray& bytes) { return std::make_shared<QByteArray>(bytes); }

// The reason of the FileLoadException the call throws, or -1.
template <class Call>
int reasonOf(Call&& call, std::string* fileName = nullptr)
{
    // Only FileLoadException is caught here. An exception of another type leaves the helper and
    // fails the calling test instead of passing for a -1.
    try {
        call();
    } catch (const FileLoadException& e) {
        // Both readers promise the same bare exception: one error entry, an undefined file type
        // and no versions or detail. Checking it here covers each refused load in the tables
        // below.
        EXPECT_EQ(e.errors.size(), 1u);
        EXPECT_EQ(e.fileType, "WFT_UNDEFINED");
        EXPECT_TRUE(e.availableVersion.text().isEmpty());
        EXPECT_TRUE(e.errors.front().second.detail.empty());
        EXPECT_TRUE(e.errors.front().second.requiredVersion.text().isEmpty());
        if (fileName)
            *fileName = e.errors.front().first;
        return e.errors.front().second.reason;
    }
    return -1;
}

} // namespace

TEST(Version, OrderIgnoresTheTextAndLongerListsWin)
{
    // Parts compare as numbers from the left, so "1.2" is below "1.10" because 2 < 10. If one list
    // is the start of the other, the longer one is higher: "1" gives {1}, which is below {1, 0}.
    // The empty text has no parts and is below "0". "1.x" reads as {1, 0} and so comes before {1,
    // 0, 1}.
    const struct
    {
        const char* lower;
        const char* higher;
    } ordered[] = {
        {"1.2", "1.10"}, {"1.9", "1.10"}, {"1", "1.0"},   {"1.0", "1.0.0"},
        {"", "0"},       {"", "abc"},     {"abc", "0.1"}, {"1.x", "1.0.1"},
    };
    for (const auto& [lower, higher] : ordered) {
        SCOPED_TRACE(std::string(lower) + " < " + higher);
        EXPECT_TRUE(v(lower) < v(higher));
        EXPECT_TRUE(v(lower) <= v(higher));
        EXPECT_TRUE(v(higher) > v(lower));
        EXPECT_TRUE(v(higher) >= v(lower));
        // The order must hold one way only; a comparison that is true in both directions would
        // pass the four checks above.
        EXPECT_FALSE(v(higher) < v(lower));
    }

    // Equal parts from different texts: neither is lower, and the texts stay as given.
    const struct
    {
        const char* a;
        const char* b;
    } same[] = {{"01.5", "1.5"}, {"1.x", "1.0"}, {"abc", "0"}, {"", ""}};
    for (const auto& [a, b] : same) {
        SCOPED_TRACE(std::string(a) + " ~ " + b);
        EXPECT_FALSE(v(a) < v(b));
        EXPECT_FALSE(v(b) < v(a));
        EXPECT_TRUE(v(a) <= v(b) && v(a) >= v(b));
        EXPECT_EQ(v(a).text(), QString::fromUtf8(a));
    }
}

TEST(Version, SplitsItsTextIntoParts)
{
    // A part that is not a number becomes 0, and so does an empty part beside a dot: "1..3" gives
    // {1, 0, 3} and "." gives {0, 0}. Only the empty text has no parts. 99999999999 does not fit
    // an int and also becomes 0 instead of being clamped, while a minus sign is kept.
    const struct
    {
        const char* text;
        std::vector<int> parts;
    } cases[] = {
        {"1.10", {1, 10}}, {"2", {2}},       {"1..3", {1, 0, 3}},          {"1.x", {1, 0}},
        {"abc", {0}},      {"", {}},         {"01.5", {1, 5}},             {"1.", {1, 0}},
        {".", {0, 0}},     {"-1.2", {-1, 2}}, {"99999999999.1", {0, 1}},
    };
    for (const auto& [text, parts] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(v(text).parts(), parts);
    }
}

TEST(Version, MaxVersionPrefersTheFirstOfEqualOnesAndSkipsEmptyTexts)
{
    // With equal parts the first argument is returned, so "01.5" and "1.5" each win when they come
    // first. "1.0" and "1.0.0" are not equal: the longer list wins in either position. An empty
    // text loses even to "abc", whose only part is 0.
    const struct
    {
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {
        {"", "2.0", "2.0"},   {"3.1", "", "3.1"},        {"1.0", "1.0.0", "1.0.0"},
        {"1.0.0", "1.0", "1.0.0"}, {"01.5", "1.5", "01.5"}, {"1.5", "01.5", "1.5"},
        {"abc", "", "abc"},   {"", "abc", "abc"},        {"1.10", "1.9", "1.10"},
    };
    for (const auto& [a, b, expected] : cases) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_EQ(maxVersion(v(a), v(b)).text(), QString::fromUtf8(expected));
    }
}

TEST(JsonUtils, BlobSyntaxVersionAgainstOnePointZero)
{
    // The column reported is the text left in the out-parameter. Without a SyntaxVersion entry it
    // is "1.0". An entry that is not a string, such as 2 or null, gives an empty version, which
    // has no parts, is below 1.0 and passes. "1.0.0" is refused because its longer list is higher
    // than {1, 0}.
    const struct
    {
        const char* json;
        bool passes;
        const char* reported;
    } cases[] = {
        {R"({"a": 1})", true, "1.0"},
        {R"({"SyntaxVersion": "1.0"})", true, "1.0"},
        {R"({"SyntaxVersion": "1"})", true, "1"},
        {R"({"SyntaxVersion": "0.9"})", true, "0.9"},
        {R"({"SyntaxVersion": "0.10"})", true, "0.10"},
        {R"({"SyntaxVersion": 2})", true, ""},
        {R"({"SyntaxVersion": null})", true, ""},
        {R"({"SyntaxVersion": "1.0.0"})", false, "1.0.0"},
        {R"({"SyntaxVersion": "1.0.1"})", false, "1.0.1"},
        {R"({"SyntaxVersion": "1.1"})", false, "1.1"},
        {R"({"SyntaxVersion": "2"})", false, "2"},
        {R"({"SyntaxVersion": "10"})", false, "10"},
    };
    for (const auto& [json, passes, reported] : cases) {
        SCOPED_TRACE(json);
        // The marker text shows whether the call wrote the version at all; a default Version would
        // already match the empty text expected for 2 and null.
        Version syntax(QStringLiteral("unset"));
        if (passes) {
            const QJsonObject root = rootNodeOfJsonBlob(blob(json), "b.json", v("1.0"), syntax);
            // Comparing with Qt's own parse shows that the root object comes back whole, with its
            // SyntaxVersion entry still in it.
            EXPECT_EQ(root, QJsonDocument::fromJson(json).object());
        } else {
            EXPECT_EQ(reasonOf([&] { rootNodeOfJsonBlob(blob(json), "b.json", v("1.0"), syntax); }),
                      FileLoadReason::InvalidVersionNumber);
        }
        // The out-parameter keeps the version read, also when it was refused.
        EXPECT_EQ(syntax.text(), QString::fromUtf8(reported));
    }
}

TEST(JsonUtils, BlobThatHoldsNoObject)
{
    Version syntax;
    // A valid array is not an error: it yields an empty object, and the version it lacks is
    // reported as 1.0.
    EXPECT_TRUE(rootNodeOfJsonBlob(blob("[1, 2]"), "a.json", v("1.0"), syntax).isEmpty());
    EXPECT_EQ(syntax.text(), "1.0");

    // Starts before the first refused blob, so the first warning it holds belongs to the row
    // "nothing".
    LogCapture log;
    // Well-formed text, but nested deeper than Qt's parser accepts.
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    // The reason Empty covers whatever does not parse to a document, not just zero bytes. The last
    // row is valid JSON of 50 * 1024 * 1024 + 9 bytes, so it is its size that gets it refused,
    // with a reason of its own.
    const struct
    {
        const char* name;
        QByteArray bytes;
        int reason;
    } bad[] = {
        {"nothing", {}, FileLoadReason::Empty},
        {"brace", "{", FileLoadReason::Empty},
        {"text", "not json", FileLoadReason::Empty},
        {"scalar", "42", FileLoadReason::Empty},
        {"deep nesting", deep, FileLoadReason::Empty},
        {"huge number", R"({"a": 1e400})", FileLoadReason::Empty},
        {"NUL bytes", QByteArray(64, '\0'), FileLoadReason::Empty},
        {"50 MB", "{\"a\": \"" + QByteArray(50 * 1024 * 1024, 'x') + "\"}", FileLoadReason::TooBig},
    };
    for (const auto& [name, bytes, reason] : bad) {
        SCOPED_TRACE(name);
        std::string fileName;
        EXPECT_EQ(reasonOf([&] { rootNodeOfJsonBlob(blob(bytes), "a.json", v("1.0"), syntax); }, &fileName), reason);
        EXPECT_EQ(fileName, "a.json");
    }
    EXPECT_EQ(reasonOf([&] { rootNodeOfJsonBlob(nullptr, "a.json", v("1.0"), syntax); }), FileLoadReason::Empty);

    // Every throw logs its site under the helpers' own source name first.
    const auto warnings = log.warnings();
    ASSERT_FALSE(warnings.empty());
    // rfind with position 0 matches only at the start of the text. The number after the
    // parenthesis changes whenever the source does, so the check goes on behind it, from "): ".
    EXPECT_EQ(warnings.front().rfind("Libraries/Core/JsonUtils(", 0), 0u) << warnings.front();
    EXPECT_NE(warnings.front().find("): [rootNodeOfJsonBlob] Exception thrown! File load error: a.json"),
              std::string::npos)
        << warnings.front();
}

TEST(JsonUtils, FileReaderReasonsAndMessages)
{
    QTemporaryDir dir;
    auto provider = std::make_shared<FileSystem::PathProvider>();
    const FileSystem::PathFactory factory(provider);
    // The QFile is closed when the lambda returns, which flushes the bytes before a reader opens
    // the same path.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return factory.createPath(dir.filePath(name));
    };

    const auto good = write("good.json", R"({"SyntaxVersion": "0.9", "k": true})");
    Version syntax;
    EXPECT_TRUE(rootNodeOfJsonFile(good, v("1.0"), syntax).value("k").toBool());
    EXPECT_EQ(syntax.text(), "0.9");
    EXPECT_TRUE(rootNodeOfJsonFile(good, v("1.0")).contains("k"));

    LogCapture log;
    const auto missing = factory.createPath(dir.filePath("missing.json"));
    // The last row passes the folder itself. It exists, so the reason is Empty and not NotFound.
    const struct
    {
        std::shared_ptr<FileSystem::IPath> path;
        int reason;
    } cases[] = {
        {missing, FileLoadReason::NotFound},
        {write("empty.json", {}), FileLoadReason::Empty},
        {write("broken.json", "{\"a\":"), FileLoadReason::Empty},
        {write("newer.json", R"({"SyntaxVersion": "1.1"})"), FileLoadReason::InvalidVersionNumber},
        {factory.createPath(dir.path()), FileLoadReason::Empty},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path->toString().toStdString());
        std::string fileName;
        EXPECT_EQ(reasonOf([&] { rootNodeOfJsonFile(path, v("1.0")); }, &fileName), reason);
        EXPECT_EQ(fileName, path->toString().toStdString());
    }

    // Caught by hand because reasonOf() gives back only the reason and the file name, while the
    // message and the source location are checked here.
    try {
        rootNodeOfJsonFile(missing, v("1.0"));
        FAIL();
    } catch (const FileLoadException& e) {
        EXPECT_EQ(std::string(e.what()), "File load error: " + missing->toString().toStdString());
        EXPECT_EQ(e.sourceFile(), "Libraries/Core/JsonUtils");
        EXPECT_EQ(e.functionName(), "rootNodeOfJsonFile");
    }

    try {
        // A null path is a caller's mistake and throws a plain BaseException. Handlers are tried
        // in order, so the one for FileLoadException stands first to tell the two apart.
        rootNodeOfJsonFile(nullptr, v("1.0"));
        FAIL();
    } catch (const FileLoadException&) {
        FAIL() << "no path is not a file-load error";
    } catch (const BaseException& e) {
        EXPECT_STREQ(e.what(), "No file defined");
    }
    const auto warnings = log.warnings();
    ASSERT_FALSE(warnings.empty());
    // The null path was the last call to throw, so its line is the last warning.
    EXPECT_NE(warnings.back().find("[rootNodeOfJsonFile] Exception thrown! No file defined"), std::string::npos);
}

TEST(FileLoadException, ConstructorsAndCopies)
{
    const FileLoadException first(FileLoadReason::NewerVersion, "a.jxw", "WFT_TEMPLATE", v("2.1"), v("1.4"));
    EXPECT_STREQ(first.what(), "File load error: a.jxw");
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_EQ(first.errors[0].first, "a.jxw");
    // The bare numbers here and below pin the values of FileLoadReason, so renumbering it fails
    // this test.
    EXPECT_EQ(first.errors[0].second.reason, 5);
    EXPECT_EQ(first.errors[0].second.requiredVersion.text(), "2.1");
    EXPECT_EQ(first.fileType, "WFT_TEMPLATE");
    EXPECT_EQ(first.availableVersion.text(), "1.4");

    const FileLoadError error{FileLoadReason::NotFound, "The file or package may have been deleted.", v("3")};
    FileLoadException second(error, "b", "WFT_UNDEFINED");
    EXPECT_TRUE(second.availableVersion.text().isEmpty());
    EXPECT_EQ(second.errors[0].second.detail, error.detail);
    EXPECT_EQ(second.errors[0].second.requiredVersion.text(), "3");

    second.setSourceLocation("f", "1", "g");
    second.errors.push_back({"c", {FileLoadReason::EncryptedBackup, {}, {}}});
    // The copy is taken after the location and a second error were set, and the original's list is
    // then emptied: the copy must own its list. The message still names "b", the file given to the
    // constructor, although "c" was added later.
    const FileLoadException copy(second);
    second.errors.clear();
    EXPECT_EQ(copy.errors.size(), 2u);
    EXPECT_EQ(copy.errors[1].second.reason, 14);
    EXPECT_EQ(copy.functionName(), "g");
    EXPECT_STREQ(copy.what(), "File load error: b");
}
