/*
 * Checks the readers against fixture documents, files cut short and hand-written names and version
 * texts. The table of files goes through readPreviewImageAuto, and outcome() turns each result
 * into one text to compare, a picture size or a raw error code. LogCapture takes over the
 * process-wide log sink while it lives, so two must not overlap. Other tests call the parsers
 * directly to see fields that the preview reader does not return.
 */
#include <Shared/CZadozudevInfoHeader.h>
#include <Shared/JXVDocInfo.h>
#include <Shared/PreviewImageReader.h>
#include <Shared/SystemLog.h>

#include <QIODevice>

#include <KZip>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace JxvShared::test {
namespace {

// VELMORA_TEST_DATA_DIR must expand to a string literal, since it is joined to the slash at
// compile time.
QString fixturePath(const char* name) { return QStringLiteral(VELMORA_TEST_DATA_DIR "/") + QLatin1String(name); }

QUrl fixture(const char* name) { return QUrl::fromLocalFile(fixturePath(name)); }

// The reader's log lines, for the length of one test.
class LogCapture
{
public:
    LogCapture()
    {
        // The lambda keeps a pointer to this object, so the capture must stay where it was built.
        setLogSinkForTesting([this](const QString& line) { m_lines.push_back(line.toStdString()); });
    }
    // Runs before m_lines is destroyed, so no line can reach a vector that is gone.
    ~LogCapture() { setLogSinkForTesting({}); }

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

// One text for success and failure lets a single comparison cover both, as "800x600" or "1000004",
// and shows the actual result when it fails.
std::string outcome(const Result<QImage>& result)
{
    if (!result.isSuccess())
        return std::to_string(rawValue(result.error()));
    return std::to_string(result.value().width()) + "x" + std::to_string(result.value().height());
}

TEST(DocumentTypes, RawValuesAndExtensions)
{
    for (DocumentType type : {DocumentType::jxvdoc, DocumentType::mvd, DocumentType::unknown})
        EXPECT_EQ(documentTypeFromRawValue(rawValue(type)), type);
    // Raw values match exactly, so capitals fail here although the extensions below accept them.
    for (const char* raw : {"JXVDOC", "Mvd", "", "zip"})
        EXPECT_EQ(documentTypeFromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;

    // Only a dot in the file name counts: "/a/jxvdoc" has none, and the one in "/a.jxvdoc/b"
    // belongs to a folder.
    const std::pair<const char*, DocumentType> files[] = {
        {"/a/b.jxvdoc", DocumentType::jxvdoc}, {"/a/b.JxvDoc", DocumentType::jxvdoc},
        {"/a/b.MVD", DocumentType::mvd},       {"/a/b.tar.mvd", DocumentType::mvd},
        {"/a/jxvdoc", DocumentType::unknown},  {"/a.jxvdoc/b", DocumentType::unknown},
        {"/a/b.jxvdoc.", DocumentType::unknown}, {"/a/b.zip", DocumentType::unknown}};
    for (const auto& [path, type] : files)
        EXPECT_EQ(documentTypeFrom(QUrl::fromLocalFile(QString::fromLatin1(path))), type) << path;

    // The five codes run without a gap; the two checks after the loop sit just outside either end.
    for (int raw = 1000000; raw <= 1000004; ++raw) {
        ASSERT_TRUE(documentErrorCodeFromRawValue(raw).has_value());
        EXPECT_EQ(rawValue(*documentErrorCodeFromRawValue(raw)), raw);
    }
    EXPECT_EQ(documentErrorCodeFromRawValue(999999), std::nullopt);
    EXPECT_EQ(documentErrorCodeFromRawValue(1000005), std::nullopt);
    EXPECT_EQ(toPlatformError(DocumentErrorCode::unknowDocument),
              (DocumentError{QStringLiteral("JxvShared.DocumentErrorCode"), 1000002}));
    EXPECT_NE(qHash(DocumentErrorCode::noImage), qHash(DocumentErrorCode::invalidImage));
}

// Every file form and damage, through the one call both extensions make.
TEST(PreviewImageReader, FilesAndTheirOutcomes)
{
    struct Case
    {
        const char* file;
        std::string expected; // "WxH" or the raw error code
    };
    // Of the codes here, 1000000 means no preview, 1000001 a preview that is not a usable JPEG,
    // 1000002 no known type or an empty URL, and 1000004 a load that failed.
    const Case cases[] = {
        {"good.jxvdoc", "800x600"},
        {"capitals.JXVDOC", "800x600"},
        {"small.jxvdoc", "100x50"},
        {"duplicate-info.jxvdoc", "800x600"},
        {"odd-fields.jxvdoc", "800x600"},
        {"png-preview.jxvdoc", "1000001"},
        {"syntax-2.0.jxvdoc", "1000004"},
        {"syntax-lone-1.jxvdoc", "1000004"},
        {"syntax-number.jxvdoc", "1000004"},
        {"first-preview-missing.jxvdoc", "1000004"},
        {"previews-empty.jxvdoc", "1000004"},
        {"previews-not-array.jxvdoc", "1000004"},
        {"preview-name-case.jxvdoc", "1000004"},
        {"no-info.jxvdoc", "1000004"},
        {"info-not-object.jxvdoc", "1000004"},
        {"info-not-json.jxvdoc", "1000004"},
        {"huge-info.jxvdoc", "1000004"},
        {"not-a-zip.jxvdoc", "1000004"},
        {"does-not-exist.jxvdoc", "1000004"},
        // Beyond the preview limit by its directory size: read as no bytes.
        {"bomb-preview.jxvdoc", "1000000"},
        // Never more than the promised 1,000 bytes are inflated; no preview comes of them.
        {"lying-bomb.jxvdoc", "1000000"},
        {"v45.mvd", "800x600"},
        {"capitals.MVD", "100x50"},
        {"v44-no-signature.mvd", "100x50"},
        {"v-70.mvd", "100x50"},
        {"v41.mvd", "100x50"},
        {"trailing.mvd", "100x50"},
        {"tags-not-utf8.mvd", "100x50"},
        {"tags-negative.mvd", "100x50"},
        {"v-45-empty.mvd", "1000000"},
        {"preview-negative.mvd", "1000000"},
        {"png-preview.mvd", "1000001"},
        {"v40.mvd", "1000004"},
        {"v71.mvd", "1000004"},
        {"v-40.mvd", "1000004"},
        {"v-71.mvd", "1000004"},
        {"v-min.mvd", "1000004"},
        {"wrong-signature.mvd", "1000004"},
        {"header-version-2.mvd", "1000004"},
        {"preview-beyond.mvd", "1000004"},
        {"preview-huge.mvd", "1000004"},
        {"tags-huge.mvd", "1000004"},
        {"short-version.mvd", "1000004"},
        {"does-not-exist.mvd", "1000004"},
        {"preview-800x600.jpg", "1000002"},
        {"make_documents.py", "1000002"},
    };
    // Collects what the damaged files log; this test looks at the outcomes alone.
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(outcome(PreviewImageReader().readPreviewImageAuto(fixture(c.file))), c.expected) << c.file;

    // The unknown type is refused before the file is opened, although the fixture itself would
    // load.
    EXPECT_EQ(rawValue(PreviewImageReader().readPreviewImageData(DocumentType::unknown, fixture("good.jxvdoc")).error()),
              1000002);
    // An empty URL yields no parser, hence the unknown-document code and not the one for a failed
    // load.
    EXPECT_EQ(rawValue(PreviewImageReader().readPreviewImage(DocumentType::mvd, QUrl()).error()), 1000002);
    // The type decides the reader, not the file's content.
    EXPECT_EQ(rawValue(PreviewImageReader().readPreviewImage(DocumentType::mvd, fixture("good.jxvdoc")).error()), 1000004);
}

TEST(PreviewImageReader, LegacyFailuresAreLogged)
{
    struct Case
    {
        const char* file;
        // Empty means that nothing may be logged.
        std::string line;
    };
    const Case cases[] = {
        {"v40.mvd", "Zadozudev Document Version 40 not supported"},
        {"v-71.mvd", "Zadozudev Document Version -71 not supported"},
        {"v-min.mvd", "Zadozudev Document Version -2147483648 not supported"},
        {"wrong-signature.mvd", "Wrong magical number"},
        {"header-version-2.mvd", "Zadozudev Document Info Header Version 2 not supported"},
        // A field the file ends inside counts as read: version 45, then no signature.
        {"short-version.mvd", "EOF"},
        {"does-not-exist.mvd", "Read error"},
        {"v-45-empty.mvd", ""},
    };
    for (const Case& c : cases) {
        // Made anew for each file, so lines from one case do not count towards the next.
        LogCapture log;
        PreviewImageReader().readPreviewImageAuto(fixture(c.file));
        // In the other branch the whole list is compared, so a failure logged twice is caught as
        // well.
        if (c.line.empty())
            EXPECT_TRUE(log.lines().empty()) << c.file << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        else
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.file;
    }

    for (const char* beyond : {"preview-beyond.mvd", "preview-huge.mvd", "tags-huge.mvd"}) {
        LogCapture log;
        PreviewImageReader().readPreviewImageAuto(fixture(beyond));
        // Asserted, not just expected, because the next lines index the first element.
        ASSERT_EQ(log.lines().size(), 1u) << beyond;
        // rfind from position 0 can match only at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(log.lines()[0].rfind("Read error: ", 0), 0u) << log.lines()[0];
        // Refused from the bytes left, before a buffer of the announced length is made.
        EXPECT_NE(log.lines()[0].find(" left"), std::string::npos) << log.lines()[0];
    }
}

TEST(PreviewImageReader, ReadersKeepTheDocumentsFields)
{
    auto zip = JXVDocInfo::initWithUrl(fixture("good.jxvdoc"));
    // Stops the test on a failed load, since the lines below dereference the pointer.
    ASSERT_TRUE(zip && zip->load());
    EXPECT_EQ(zip->syntaxVersion(), QStringLiteral("1.19"));
    EXPECT_EQ(zip->documentVersion(), QStringLiteral("2024.2"));
    EXPECT_EQ(zip->pageCount(), 3);
    EXPECT_EQ(zip->tags(), QStringLiteral("Maths, Grade 2"));
    QFile jpeg(fixturePath("preview-800x600.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // The preview must equal the stored picture byte for byte, not merely decode to the same size.
    EXPECT_EQ(zip->imageData(), jpeg.readAll());

    // Optional fields of an unexpected form do not fail the load: the creator version and tags
    // come back unset, and the page count is still read.
    auto odd = JXVDocInfo::initWithUrl(fixture("odd-fields.jxvdoc"));
    ASSERT_TRUE(odd && odd->load());
    EXPECT_EQ(odd->pageCount(), 12);
    EXPECT_EQ(odd->documentVersion(), std::nullopt);
    EXPECT_EQ(odd->tags(), std::nullopt);

    EXPECT_EQ(JXVDocInfo::initWithUrl(QUrl()), nullptr);
    EXPECT_EQ(CZadozudevInfoHeader::initWithUrl(QUrl()), nullptr);

    auto legacy = CZadozudevInfoHeader::initWithUrl(fixture("v45.mvd"));
    ASSERT_TRUE(legacy && legacy->load());
    EXPECT_EQ(legacy->documentVersion(), 45);
    EXPECT_EQ(legacy->headerVersion(), 1);
    EXPECT_EQ(legacy->tagCount(), 2);
    EXPECT_EQ(legacy->tags(), QStringLiteral("Mathe, Klasse 2"));
    EXPECT_EQ(legacy->pageCount(), 4);
    // The earlier readAll left the file at its end, so it is rewound first. If seeking failed,
    // nullopt would not equal the loaded image and the check would fail.
    EXPECT_EQ(legacy->imageData(), jpeg.seek(0) ? std::optional<QByteArray>(jpeg.readAll()) : std::nullopt);

    // Undecodable tags are dropped without losing the preview stored after them.
    auto badTags = CZadozudevInfoHeader::initWithUrl(fixture("tags-not-utf8.mvd"));
    ASSERT_TRUE(badTags && badTags->load());
    EXPECT_EQ(badTags->tags(), std::nullopt);
    EXPECT_TRUE(badTags->imageData().has_value());
}

TEST(PreviewImageReader, VersionWindowAndMagnitudes)
{
    // Each text is paired with whether it lies in the window that load() applies, from 1.0 to just
    // below 2.0. " +1.7x" reads as 1.7 and is inside; "1" and "1.0.0" do not have two parts; the
    // major number of "99999999999.0" saturates at 2147483647 and lies above.
    const std::pair<const char*, bool> versions[] = {{"1.0", true},   {"1.5", true},  {"1.19", true}, {" +1.7x", true},
                                                     {"0.9", false},  {"2.0", false}, {"2.1", false}, {"1", false},
                                                     {"1.0.0", false}, {"", false},    {"-1.5", false},
                                                     {"99999999999.0", false}};
    for (const auto& [version, inside] : versions) {
        const QString text = QString::fromLatin1(version);
        EXPECT_EQ(JXVDocInfo::isVersionAtLeast(text, "1.0") && JXVDocInfo::isVersionLessThan(text, "2.0"), inside)
            << version;
    }
    // A malformed bound is refused just like a malformed version.
    EXPECT_FALSE(JXVDocInfo::isVersionAtLeast("1.0", "1"));
    EXPECT_TRUE(JXVDocInfo::isVersionLessThan("1.9", "2.0"));
    // The upper bound itself lies outside.
    EXPECT_FALSE(JXVDocInfo::isVersionLessThan("2.0", "2.0"));
}

TEST(PreviewImageReader, ZipEntriesAreFoundByTheirWholeName)
{
    KZip archive(fixturePath("good.jxvdoc"));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    // The exact path is the only form that finds the entry. The names below differ in case, stop
    // at the folder, have an empty part from a stray slash, step through dots or leave the folder
    // out.
    EXPECT_NE(JXVDocInfo::findEntryInArchive(archive, "Previews/preview.jpg"), nullptr);
    for (const char* name : {"previews/preview.jpg", "Previews", "Previews/", "/Previews/preview.jpg",
                             "./Previews/preview.jpg", "Previews/../info.json", "preview.jpg", ""})
        EXPECT_EQ(JXVDocInfo::findEntryInArchive(archive, QString::fromLatin1(name)), nullptr) << name;
}

// Files cut anywhere never crash, hang or allocate beyond the file; legacy files fail their header.
TEST(PreviewImageReader, TruncatedFilesFailCleanly)
{
    // Each cut overwrites the same file in this folder, which is deleted with its contents when
    // the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"v45.mvd", "v44-no-signature.mvd"}) {
        QFile source(fixturePath(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray full = source.readAll();
        const QString path = folder.filePath(QStringLiteral("cut.mvd"));
        LogCapture log;
        // Each length up to 64 is tried, so cuts fall on every byte near the front, where the
        // number fields begin; steps of 211 then keep the run short. The full length is left out
        // because the whole file loads.
        for (int length = 0; length < full.size(); length += length < 64 ? 1 : 211) {
            QFile cut(path);
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cut.write(full.left(length));
            // Closing flushes the buffered bytes, so the reader sees the complete cut file.
            cut.close();
            // A number cut in the middle passes with zeros for its missing bytes, but a later read
            // or length check then fails, so the load still returns false.
            EXPECT_EQ(outcome(PreviewImageReader().readPreviewImageAuto(QUrl::fromLocalFile(path))), "1000004")
                << name << " cut at " << length;
        }
    }

    QFile source(fixturePath("good.jxvdoc"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray full = source.readAll();
    const QString path = folder.filePath(QStringLiteral("cut.jxvdoc"));
    // A zip keeps its directory at the end of the file, so even a late cut can cost the whole
    // archive; the lengths are therefore spread over the full size.
    for (int length = 0; length < full.size(); length += 97) {
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(full.left(length));
        cut.close();
        const Result<QImage> result = PreviewImageReader().readPreviewImageAuto(QUrl::fromLocalFile(path));
        // Whatever a damaged directory still lists, the answer is a picture of the right size or a code.
        if (result.isSuccess())
            EXPECT_EQ(result.value().size(), QSize(800, 600)) << length;
        else
            EXPECT_TRUE(documentErrorCodeFromRawValue(rawValue(result.error())).has_value()) << length;
    }
}

} // namespace
} // namespace JxvShared::test
