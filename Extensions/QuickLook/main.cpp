// jxv-quicklook: the thumbnail and preview of a worksheet file as a PNG, through the same logic as
// the file-manager extensions.
//
//   jxv-quicklook thumbnail FILE --max 256x256 -o out.png
//   jxv-quicklook preview FILE [--size 800x600] -o out.png
//
// Exit code 0 on success, 1 when the file gives no picture or the picture cannot be written (one line
// naming the file and saying why), 2 for a wrong command line or an output that is the input.

#include <Glancer/PreviewLogic.h>
#include <Iconette/ThumbnailLogic.h>

#include <Core/FileSystem/FileWriting.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Largest side accepted for a requested size; the smallest is 1.
constexpr int MAX_SIDE = 10000;

// A parsed command line. The size is the limit for a thumbnail and the canvas size for a preview.
struct Arguments
{
    QString mode;
    QString file;
    QString output;
    QSize size;
};

// Reads a size such as "256x128"; "0x5", "10001x5" and "256" all give nothing.
std::optional<QSize> sizeFrom(const QString& text)
{
    // Five digits at most keep toInt within range: 99999 still converts and is then refused by the
    // limit below.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1 || size.width() > MAX_SIDE || size.height() > MAX_SIDE)
        return std::nullopt;
    return size;
}

// Options follow the mode and the file as pairs in any order, and a repeated option replaces the
// earlier value. An unknown option, a missing value, a bad size or no output gives nothing.
std::optional<Arguments> parse(const QStringList& list)
{
    if (list.size() < 2 || (list[0] != QLatin1String("thumbnail") && list[0] != QLatin1String("preview")))
        return std::nullopt;
    // The default size depends on the mode and is set before the options are read, so leaving out
    // the size option is not an error.
    Arguments arguments{list[0], list[1], {}, list[0] == QLatin1String("thumbnail") ? QSize(256, 256) : QSize(800, 600)};
    for (int i = 2; i < list.size(); i += 2) {
        if (i + 1 >= list.size())
            return std::nullopt;
        const QString& option = list[i];
        const QString& value = list[i + 1];
        if (option == QLatin1String("-o")) {
            // Each size option belongs to one mode; with the other mode it falls through to the
            // refusal below.
            arguments.output = value;
        } else if ((option == QLatin1String("--max") && arguments.mode == QLatin1String("thumbnail")) ||
                   (option == QLatin1String("--size") && arguments.mode == QLatin1String("preview"))) {
            const auto size = sizeFrom(value);
            if (!size)
                return std::nullopt;
            arguments.size = *size;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.output.isEmpty())
        return std::nullopt;
    return arguments;
}

// Why the file cannot be read at all; empty when it can.
std::optional<std::string> unreadable(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return "no such file";
    if (info.isDir())
        return "it is a folder, not a file";
    QFile bytes(file);
    if (!bytes.open(QIODevice::ReadOnly))
        return bytes.errorString().toStdString();
    if (bytes.size() == 0)
        return "the file is empty";
    return std::nullopt;
}

// A reader's error code in words.
std::string problemOf(const QString& file, const JxvShared::DocumentError& error)
{
    using JxvShared::DocumentErrorCode;
    // The file itself is looked at before the code, so a missing, empty or unreadable file is
    // described as such whichever code the reader gave.
    if (const auto cause = unreadable(file))
        return *cause;
    const bool zip = JxvShared::documentTypeFrom(QUrl::fromLocalFile(file)) == JxvShared::DocumentType::jxvdoc;
    // A raw value that matches no code is treated as invalidHeader, the one case that leaves the
    // switch for a closer look at the file.
    switch (JxvShared::documentErrorCodeFromRawValue(error.code).value_or(DocumentErrorCode::invalidHeader)) {
    case DocumentErrorCode::noImage:
        return "it holds no preview picture";
    case DocumentErrorCode::invalidImage:
        return "its preview picture cannot be decoded";
    case DocumentErrorCode::unknowDocument:
        return "it is not a worksheet (a .jxvdoc or .mvd file)";
    case DocumentErrorCode::fileNotFound:
        return "no such file";
    case DocumentErrorCode::invalidHeader:
        break;
    }
    if (!zip)
        return "its header is not that of a worksheet";
    QFile bytes(file);
    // A zip archive begins with the letters PK. With them present, the failure is put down to
    // info.json instead.
    if (!bytes.open(QIODevice::ReadOnly) || !bytes.read(2).startsWith("PK"))
        return "it is not a zip archive";
    return "it holds no readable info.json naming its preview";
}

// Prints the single error line, with the domain and raw code in brackets after the words, and
// returns exit code 1 for the caller to pass on.
int failed(const QString& file, const JxvShared::DocumentError& error)
{
    std::cerr << "No picture from " << file.toStdString() << ": " << problemOf(file, error) << " (" << error.domain.toStdString()
              << ' ' << error.code << ")\n";
    return 1;
}

// Encoded in memory and written whole, or not at all with the cause.
int save(const QImage& image, const QString& output)
{
    if (const auto written = JXV::FileSystem::writeImage(output, image, "PNG"); !written) {
        std::cerr << written.message().toStdString() << '\n';
        return 1;
    }
    return 0;
}

int thumbnail(const Arguments& arguments)
{
    // Starts as failure. The handler captures this by reference and runs before provideThumbnail
    // returns, so the value is settled by the return below.
    int result = 1;
    // The path is made absolute because QUrl::fromLocalFile keeps a relative path relative.
    Iconette::ThumbnailLogic().provideThumbnail(
        {QUrl::fromLocalFile(QFileInfo(arguments.file).absoluteFilePath()), QSizeF(arguments.size)},
        [&](std::optional<Iconette::ThumbnailReply> reply, std::optional<JxvShared::DocumentError> error) {
            // The logic passes either a reply or an error, so without a reply the error can be
            // dereferenced.
            if (!reply) {
                result = failed(arguments.file, *error);
                return;
            }
            // Whole pixels, at least 1 a side: a 1000x1 picture limited to 256x256 scales to
            // 256x0.256, whose height would round to 0 and give a null canvas.
            const QSize pixels(std::max(1, qRound(reply->contextSize.width())), std::max(1, qRound(reply->contextSize.height())));
            QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so they are cleared before anything is drawn.
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            reply->drawingBlock(painter);
            // The painter lets go of the canvas before the canvas is encoded.
            painter.end();
            result = save(canvas, arguments.output);
        });
    return result;
}

// The controller's view: a canvas of the requested size, the image fitted into its frame.
class CanvasView : public Glancer::PreviewViewSink
{
public:
    // The white fill shows wherever the fitted image leaves a margin.
    explicit CanvasView(QSize size) : m_canvas(size, QImage::Format_ARGB32_Premultiplied) { m_canvas.fill(Qt::white); }

    QRectF bounds() const override { return QRectF(QPointF(0, 0), QSizeF(m_canvas.size())); }

    void addSubview(const Glancer::ImageViewSettings& view) override
    {
        // Fits and centres the image: 800x600 in a 320x320 frame becomes 320x240 at (0, 40),
        // leaving 40 white rows above and below.
        const QSizeF fitted = QSizeF(view.image.size()).scaled(view.frame.size(), Qt::KeepAspectRatio);
        const QRectF target(view.frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, view.image);
    }

    const QImage& canvas() const { return m_canvas; }

private:
    QImage m_canvas;
};

int preview(const Arguments& arguments)
{
    CanvasView view(arguments.size);
    int result = 1;
    Glancer::PreviewLogic().preparePreview(QUrl::fromLocalFile(QFileInfo(arguments.file).absoluteFilePath()), view,
                                           [&](std::optional<JxvShared::DocumentError> error) {
                                               // On success the image is already drawn on the
                                               // canvas when this runs. On failure nothing is
                                               // saved, so no blank picture is written.
                                               result = error ? failed(arguments.file, *error) : save(view.canvas(), arguments.output);
                                           });
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList list = application.arguments();
    // The first argument is the program's own name, while parse expects the mode at index 0.
    list.removeFirst();
    const auto arguments = parse(list);
    if (!arguments) {
        std::cerr << "Usage: jxv-quicklook thumbnail FILE --max WxH -o OUT.png\n"
                     "       jxv-quicklook preview FILE [--size WxH] -o OUT.png\n";
        return 2;
    }
    // Compared before either mode runs, since both end by writing the output. Exit code 2 thus
    // means that no picture was read.
    if (JXV::FileSystem::isSameFile(arguments->file, arguments->output)) {
        std::cerr << "The output '" << arguments->output.toStdString() << "' is the input '"
                  << arguments->file.toStdString() << "': an input is never overwritten, name another file\n";
        return 2;
    }
    return arguments->mode == QLatin1String("thumbnail") ? thumbnail(*arguments) : preview(*arguments);
}
