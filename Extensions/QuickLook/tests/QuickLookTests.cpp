/*
 * Tests the thumbnail and preview logic in process, and the built command line tool as a child
 * process. The logic tests record every handler call, so the number of answers is checked as well
 * as their content, and they draw into a local canvas or add to a fake view. The tool tests
 * compare exit codes, error lines and the files left behind. Input comes from a data directory
 * fixed at build time or from files made in a temporary folder.
 */
#include <Glancer/PreviewLogic.h>
#include <Iconette/ThumbnailLogic.h>

#include <Core/testing/FileSizeLimit.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The directory macro must expand to a string literal, because it is joined to the slash at
// compile time.
QUrl fixture(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral(VELMORA_SHARED_DATA_DIR "/") + QLatin1String(name));
}

// Every call of a thumbnail handler.
struct ThumbnailAnswers
{
    std::vector<std::pair<std::optional<Iconette::ThumbnailReply>, std::optional<JxvShared::DocumentError>>> calls;

    // The handler captures this object's address, so the object must stay alive and in place until
    // the handler has been called.
    Iconette::ThumbnailHandler handler()
    {
        return [this](std::optional<Iconette::ThumbnailReply> reply, std::optional<JxvShared::DocumentError> error) {
            calls.emplace_back(std::move(reply), std::move(error));
        };
    }
};

TEST(Thumbnail, ScalesByTheSmallerRatioWithoutCap)
{
    struct Case
    {
        QSizeF maximum;
        QSizeF image;
        QSizeF context;
    };
    // The first row is bound by its width. The third is bound by its height: the ratios are 2 and
    // 0.5, so 50x200 becomes 25x100. The second and fourth grow to the limit, and the last has no
    // width and gives an empty size.
    const Case cases[] = {
        {{256, 256}, {800, 600}, {256, 192}},
        {{400, 400}, {100, 50}, {400, 200}},
        {{100, 100}, {50, 200}, {25, 100}},
        {{300, 100}, {30, 30}, {100, 100}},
        {{256, 256}, {0, 10}, {0, 0}},
    };
    // QSizeF compares with a small tolerance, so rounding in a ratio such as 100/30 does not fail
    // a row.
    for (const Case& c : cases)
        EXPECT_EQ(Iconette::ThumbnailLogic::contextSizeFor(c.maximum, c.image), c.context)
            << c.image.width() << "x" << c.image.height() << " in " << c.maximum.width() << "x" << c.maximum.height();
}

TEST(Thumbnail, AnswersOnceWithAReplyOrAnError)
{
    struct Case
    {
        const char* file;
        QSizeF maximum;
        // Empty when an error is expected instead of a reply.
        std::optional<QSizeF> context;
        // Raw error code, compared only when no context size is given.
        int error;
    };
    // The error rows cover unknowDocument (1000002, for the .jpg extension), invalidHeader
    // (1000004) and invalidImage (1000001).
    const Case cases[] = {
        {"good.jxvdoc", {256, 256}, QSizeF(256, 192), 0},
        {"small.jxvdoc", {400, 400}, QSizeF(400, 200), 0},
        {"v45.mvd", {64, 64}, QSizeF(64, 48), 0},
        {"preview-800x600.jpg", {256, 256}, std::nullopt, 1000002},
        {"v40.mvd", {256, 256}, std::nullopt, 1000004},
        {"png-preview.jxvdoc", {256, 256}, std::nullopt, 1000001},
    };
    for (const Case& c : cases) {
        ThumbnailAnswers answers;
        Iconette::ThumbnailLogic().provideThumbnail({fixture(c.file), c.maximum}, answers.handler());
        // An assertion that ends the test, because calls[0] is read next and must exist.
        ASSERT_EQ(answers.calls.size(), 1u) << c.file;
        const auto& [reply, error] = answers.calls[0];
        if (!c.context) {
            EXPECT_FALSE(reply.has_value()) << c.file;
            ASSERT_TRUE(error.has_value()) << c.file;
            // The extra parentheses stop the macro from splitting its arguments at the comma
            // inside the braces.
            EXPECT_EQ(*error, (JxvShared::DocumentError{"JxvShared.DocumentErrorCode", c.error})) << c.file;
            continue;
        }
        EXPECT_FALSE(error.has_value()) << c.file;
        ASSERT_TRUE(reply.has_value()) << c.file;
        EXPECT_EQ(reply->contextSize, *c.context) << c.file;

        // The block draws later, into the context of the reply's size, from origin (0, 0).
        QImage canvas(c.context->toSize(), QImage::Format_ARGB32_Premultiplied);
        // Starting fully transparent means that an opaque pixel can only come from the drawing
        // block.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        EXPECT_TRUE(reply->drawingBlock(painter));
        painter.end();
        // Points one pixel in from two opposite corners, (1, 1) and (254, 190) for 256x192, must
        // be opaque. A picture drawn too small or shifted would miss one of them.
        for (const QPoint corner : {QPoint(1, 1), QPoint(canvas.width() - 2, canvas.height() - 2)})
            EXPECT_EQ(qAlpha(canvas.pixel(corner)), 255) << c.file;
    }
}

// Records what is added instead of drawing it, so that the number of image views and their fields
// can be checked.
class FakeView : public Glancer::PreviewViewSink
{
public:
    QRectF bounds() const override { return {0, 0, 640, 480}; }
    void addSubview(const Glancer::ImageViewSettings& view) override { added.push_back(view); }

    std::vector<Glancer::ImageViewSettings> added;
};

TEST(Preview, OneImageViewCoveringTheViewOrAnErrorAndNothing)
{
    EXPECT_STREQ(Glancer::PreviewLogic::NIB_NAME, "PreviewViewController");
    struct Case
    {
        const char* file;
        int error; // 0: success
    };
    // The codes are invalidHeader (1000004), unknowDocument (1000002) and noImage (1000000).
    const Case cases[] = {{"good.jxvdoc", 0}, {"v-70.mvd", 0}, {"v71.mvd", 1000004}, {"b.doc", 1000002},
                          {"v-45-empty.mvd", 1000000}};
    for (const Case& c : cases) {
        FakeView view;
        std::vector<std::optional<JxvShared::DocumentError>> calls;
        Glancer::PreviewLogic().preparePreview(fixture(c.file), view,
                                               [&calls](std::optional<JxvShared::DocumentError> error) { calls.push_back(error); });
        ASSERT_EQ(calls.size(), 1u) << c.file;
        if (c.error) {
            EXPECT_EQ(calls[0], (JxvShared::DocumentError{"JxvShared.DocumentErrorCode", c.error})) << c.file;
            EXPECT_TRUE(view.added.empty()) << c.file;
            continue;
        }
        EXPECT_FALSE(calls[0].has_value()) << c.file;
        ASSERT_EQ(view.added.size(), 1u) << c.file;
        EXPECT_FALSE(view.added[0].image.isNull());
        // preparePreview leaves the scaling and the resizing mask alone, so these two checks pin
        // the defaults of ImageViewSettings.
        EXPECT_EQ(view.added[0].imageScaling, 3);
        EXPECT_EQ(view.added[0].autoresizingMask, 18);
        EXPECT_EQ(view.added[0].frame, view.bounds());
    }
}

// The thumbnailer entry's Exec line, filled as a file manager fills it, writes a PNG of the
// thumbnail's size.
TEST(Thumbnailer, ExecLineWritesAPngOfTheRightSize)
{
    QFile entry(QStringLiteral(VELMORA_THUMBNAILER_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString exec;
    QStringList keys;
    QTextStream lines(&entry);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        // Takes the text before the first equals sign. A line without one is taken whole, which is
        // how the group header gets among the keys.
        keys << line.section(QLatin1Char('='), 0, 0);
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
    }
    EXPECT_TRUE(keys.contains("[Thumbnailer Entry]"));
    EXPECT_TRUE(keys.contains("TryExec"));
    EXPECT_TRUE(keys.contains("MimeType"));
    // The first word is taken from this line below, so an empty one must end the test here.
    ASSERT_FALSE(exec.isEmpty());

    QTemporaryDir folder;
    struct Case
    {
        const char* file;
        const char* size;
        int status;
        QSize png;
    };
    // The last row yields no picture, so it expects status 1 and no output file; its size is not
    // compared.
    const Case cases[] = {{"good.jxvdoc", "256", 0, {256, 192}},
                          {"small.jxvdoc", "128", 0, {128, 64}},
                          {"v45.mvd", "128", 0, {128, 96}},
                          {"v40.mvd", "128", 1, {}}};
    for (const Case& c : cases) {
        const QString out = folder.filePath(QStringLiteral("thumb.png"));
        // The rows share one output name. Without this, the failing last row would find the
        // picture written by the row before it.
        QFile::remove(out);
        // Split before the placeholders are filled, so a path with a space in it stays a single
        // argument.
        QStringList arguments = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString program = arguments.takeFirst();
        // The name in the entry is only compared; the program started below is the one the build
        // names in VELMORA_QUICKLOOK_TOOL.
        ASSERT_EQ(program, QStringLiteral("jxv-quicklook"));
        for (QString& argument : arguments) {
            argument.replace(QLatin1String("%i"), fixture(c.file).toLocalFile())
                .replace(QLatin1String("%o"), out)
                .replace(QLatin1String("%s"), QLatin1String(c.size));
        }
        QProcess process;
        process.start(QStringLiteral(VELMORA_QUICKLOOK_TOOL), arguments);
        // The value -1 waits without a time limit, so a slow machine does not fail the row.
        ASSERT_TRUE(process.waitForFinished(-1)) << c.file;
        EXPECT_EQ(process.exitCode(), c.status) << c.file << process.readAllStandardError().toStdString();
        if (c.status == 0)
            EXPECT_EQ(QImage(out).size(), c.png) << c.file;
        else
            EXPECT_FALSE(QFile::exists(out)) << c.file;
    }

    const QString preview = folder.filePath(QStringLiteral("preview.png"));
    QProcess process;
    process.start(QStringLiteral(VELMORA_QUICKLOOK_TOOL),
                  {"preview", fixture("good.jxvdoc").toLocalFile(), "--size", "320x320", "-o", preview});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0);
    // A preview has exactly the canvas size asked for, whatever the picture's proportions, whereas
    // a thumbnail takes the proportions of its picture.
    EXPECT_EQ(QImage(preview).size(), QSize(320, 320));

    // Each command line breaks one rule: no output, a zero width, an unknown mode, and --max given
    // to preview. The named input need not exist, because parsing fails before it is opened.
    for (const QStringList& wrong : {QStringList{"thumbnail", "x.jxvdoc"}, QStringList{"thumbnail", "x.jxvdoc", "--max", "0x5", "-o", "a.png"},
                                     QStringList{"render", "x.jxvdoc", "-o", "a.png"}, QStringList{"preview", "x.jxvdoc", "--max", "5x5", "-o", "a.png"}}) {
        QProcess usage;
        usage.start(QStringLiteral(VELMORA_QUICKLOOK_TOOL), wrong);
        ASSERT_TRUE(usage.waitForFinished(-1));
        EXPECT_EQ(usage.exitCode(), 2) << wrong.join(' ').toStdString();
    }
}

} // namespace

// A file that gives no picture: one line naming it and saying why, exit code 1.
TEST(QuickLookTool, AFileWithoutAPictureIsNamedWithTheProblemInWords)
{
    QTemporaryDir folder;
    // Creates a file in the temporary folder and returns its path. The local QFile closes when the
    // lambda returns, so the bytes are on disk before the tool reads them.
    const auto made = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder.filePath(name);
    };
    // The rows follow the order of the tool's own checks: existence, size, the leading PK, and
    // last the info.json inside the archive.
    const struct
    {
        QString file;
        std::string problem;
    } cases[] = {
        {folder.filePath("missing.jxvdoc"), "no such file"},
        {made("empty.jxvdoc", ""), "the file is empty"},
        {made("text.jxvdoc", "plain text"), "it is not a zip archive"},
        {QStringLiteral(VELMORA_SHARED_DATA_DIR "/no-info.jxvdoc"), "it holds no readable info.json naming its preview"},
    };
    for (const auto& [file, problem] : cases) {
        SCOPED_TRACE(file.toStdString());
        QProcess process;
        process.start(QStringLiteral(VELMORA_QUICKLOOK_TOOL),
                      {"thumbnail", file, "--max", "64x64", "-o", folder.filePath("out.png")});
        ASSERT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitCode(), 1);
        const std::string err = process.readAllStandardError().toStdString();
        // Searching backwards from position 0 can only match at the start, so a result of 0 means
        // the output begins with this text. The domain and code after the bracket are left open.
        EXPECT_EQ(err.rfind("No picture from " + file.toStdString() + ": " + problem + " (", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

namespace {

// The tool on a disk that fills up after limit bytes of a file.
class LimitedTool : public QProcess
{
public:
    explicit LimitedTool(rlim_t limit) : m_limit(limit) {}

protected:
    // QProcess calls this in the child before the tool is started there, so the limit binds the
    // tool and not the test itself.
    void setupChildProcess() override { JXV::limitFileSize(m_limit); }

private:
    rlim_t m_limit;
};

} // namespace

// A picture that cannot be written: one line naming the file and the cause, exit code 1, and what
// was there stays; the input is never the output.
TEST(QuickLookTool, APictureThatCannotBeWrittenIsNamedWithTheCause)
{
    QTemporaryDir folder;
    const QString input = folder.filePath("input.jxvdoc");
    // Works on a copy, because one row below also names the input as the output and the shared
    // fixture must stay as it is.
    ASSERT_TRUE(QFile::copy(fixture("good.jxvdoc").toLocalFile(), input));
    const QString old = folder.filePath("old.png");
    {
        QFile file(old);
        // The text is 15 bytes long, so any other result means a short or failed write.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the old picture") == 15);
    }
    // The device /dev/full answers writes with a full disk. Ten bytes cannot hold a PNG, whose
    // signature alone takes 8, so the second row runs into the size limit. The third row names the
    // input as output and is refused with status 2.
    const struct
    {
        QString output;
        rlim_t limit;
        int status;
        std::string line;
    } cases[] = {
        {QStringLiteral("/dev/full"), RLIM_INFINITY, 1, "Cannot write '/dev/full': No space left on device\n"},
        {old, 10, 1, "Cannot write '" + old.toStdString() + "': File too large\n"},
        {input, RLIM_INFINITY, 2,
         "The output '" + input.toStdString() + "' is the input '" + input.toStdString() +
             "': an input is never overwritten, name another file\n"},
    };
    for (const auto& [output, limit, status, line] : cases) {
        SCOPED_TRACE(output.toStdString());
        LimitedTool tool(limit);
        tool.start(QStringLiteral(VELMORA_QUICKLOOK_TOOL), {"thumbnail", input, "--max", "16x16", "-o", output});
        ASSERT_TRUE(tool.waitForFinished(-1));
        EXPECT_EQ(tool.exitCode(), status);
        // The whole error output is compared, so an additional message would fail the row too.
        EXPECT_EQ(tool.readAllStandardError().toStdString(), line);
    }
    // The second row aimed at this file, and its failed write must have left the earlier bytes in
    // place.
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the old picture");
    // No further visible file may remain beside these two. QDir sorts by name by default, so the
    // order is fixed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"input.jxvdoc", "old.png"}));
    QFile same(input);
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    // The fixture is the reference here: the copy must still match it byte for byte after being
    // named as an output.
    QFile original(fixture("good.jxvdoc").toLocalFile());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), original.readAll());
}
