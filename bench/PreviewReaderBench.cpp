// Worksheet previews for file managers: the thumbnail of a 100 MB ".jxvdoc" whose preview is a 2 MB
// JPEG, and the preview bytes alone through the reader, beside a KZip read of that one entry (the
// archive opened afresh each time on both sides); the thumbnail also beside that entry decoded and
// drawn by hand. Then 100,000 older limit records read from one
// archive beside a plain QDataStream reading the same integers.

#include "BenchSupport.h"

#include <Drillplan/GraphBasedLimitConfig.h>
#include <Iconette/ThumbnailLogic.h>
#include <Shared/PreviewImageReader.h>

#include <Strata/BinaryArchive.h>

#include <QIODevice>

#include <KZip>
#include <KArchiveDirectory>
#include <KArchiveFile>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

namespace bench {

constexpr qint64 kDocumentBytes = 100ll << 20;
constexpr int kLimitRecords = 100000;
// version, min, max, node count, three node pairs, three rules, margin count, three text lengths
constexpr int kIntsPerRecord = 17;

// The temporary folder owns the archive on disk and deletes it when the struct is destroyed, so
// path is usable just as long as the Document lives.
struct Document
{
    QTemporaryDir folder;
    QString path;
    qint64 previewBytes = 0;
    qint64 fileBytes = 0;
};

// A noisy picture: JPEG keeps noise large, so a 2 MB preview stays a picture of modest size.
QByteArray noisyJpeg()
{
    // A fixed seed gives the same picture, and so the same preview size, on each run with the same
    // JPEG encoder. Red and green are noise, while blue is a smooth diagonal ramp.
    std::minstd_rand engine(7);
    QImage image(1700, 1300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(engine() & 0xff, engine() & 0xff, (x + y) & 0xff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

// The archive is built on the first call and kept for the rest of the process. The benchmarks
// compare what they read with previewBytes, so that value must come from the very bytes written
// into the archive.
const Document& document()
{
    static const std::unique_ptr<Document> made = [] {
        auto doc = std::make_unique<Document>();
        doc->path = doc->folder.filePath(QStringLiteral("Large.jxvdoc"));
        const QByteArray preview = noisyJpeg();
        doc->previewBytes = preview.size();
        KZip zip(doc->path);
        zip.open(QIODevice::WriteOnly);
        // This has to precede the writeFile calls, as it applies to entries written afterwards.
        // Stored entries keep the file near its nominal size and leave inflating out of the reads.
        zip.setCompression(KZip::NoCompression);
        // The path listed under Previews must match the name of the entry written at the end,
        // because info.json is where the archive says which entry is its preview.
        const QJsonObject info{{"SyntaxVersion", "1.19"},
                               {"Previews", QJsonArray{"Previews/preview.jpg"}},
                               {"Statistics", QJsonObject{{"PageCount", 40}}}};
        zip.writeFile(QStringLiteral("info.json"), QJsonDocument(info).toJson());
        std::minstd_rand engine(3);
        QByteArray block(1 << 20, '\0');
        const qint64 contentBytes = kDocumentBytes - preview.size();
        // Whole 1 MiB pages are written until the target is reached, so the file overshoots by
        // less than one page plus the zip's own records. With a preview of 2,000,000 bytes,
        // 102,857,600 remain: page 98 still starts below that and page 99 does not, which makes 99
        // pages.
        for (int i = 0; qint64(i) << 20 < contentBytes; ++i) {
            for (char& byte : block)
                byte = static_cast<char>(engine());
            zip.writeFile(QStringLiteral("Pages/page%1.bin").arg(i), block);
        }
        zip.writeFile(QStringLiteral("Previews/preview.jpg"), preview);
        // Closing writes the zip's central directory. The file size is taken after it, since
        // before that the file is incomplete.
        zip.close();
        doc->fileBytes = QFile(doc->path).size();
        return doc;
    }();
    return *made;
}

void Thumbnail(benchmark::State& state)
{
    // Asking for the document here, ahead of the loop, keeps the writing of the large archive out
    // of the timing.
    const QUrl url = QUrl::fromLocalFile(document().path);
    for (auto _ : state) {
        QImage canvas;
        // The callback draws into the local canvas by reference, so the reply has to arrive before
        // provideThumbnail returns. Without a reply the canvas stays null, and the check below
        // reports the run as an error instead of timing nothing.
        Iconette::ThumbnailLogic().provideThumbnail(
            {url, QSizeF(256, 256)}, [&canvas](std::optional<Iconette::ThumbnailReply> reply, auto) {
                if (!reply)
                    return;
                canvas = QImage(reply->contextSize.toSize(), QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&canvas);
                reply->drawingBlock(painter);
            });
        if (canvas.isNull())
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(canvas);
    }
}

void PreviewBytes(benchmark::State& state)
{
    const QUrl url = QUrl::fromLocalFile(document().path);
    for (auto _ : state) {
        const auto bytes = JxvShared::PreviewImageReader().readPreviewImageData(JxvShared::DocumentType::jxvdoc, url);
        // The size is compared with the entry as it was written, so a reader that returned some
        // other or shortened image would not pass as a fast one. value() is reached only after
        // isSuccess().
        if (!bytes.isSuccess() || bytes.value().size() != document().previewBytes)
            state.SkipWithError("no preview");
        benchmark::DoNotOptimize(bytes);
    }
}

void KZipEntryAlone(benchmark::State& state)
{
    for (auto _ : state) {
        KZip zip(document().path);
        zip.open(QIODevice::ReadOnly);
        // A missing entry, or one that is a directory, makes the cast yield null. The bytes are
        // then empty and the size check below stops the benchmark.
        const auto* entry = dynamic_cast<const KArchiveFile*>(zip.directory()->entry(QStringLiteral("Previews/preview.jpg")));
        const QByteArray bytes = entry ? entry->data() : QByteArray();
        if (bytes.size() != document().previewBytes)
            state.SkipWithError("no entry");
        benchmark::DoNotOptimize(bytes);
    }
}

// The thumbnail's job done by hand: the entry read as above, decoded, and drawn at the size a
// 256 x 256 thumbnail gives it. Reading the entry alone leaves out the decoding that any thumbnail
// of a JPEG pays.
void KZipEntryDecodedAndDrawn(benchmark::State& state)
{
    for (auto _ : state) {
        KZip zip(document().path);
        zip.open(QIODevice::ReadOnly);
        const auto* entry = dynamic_cast<const KArchiveFile*>(zip.directory()->entry(QStringLiteral("Previews/preview.jpg")));
        const QImage picture = QImage::fromData(entry ? entry->data() : QByteArray(), "JPEG");
        if (picture.isNull()) {
            state.SkipWithError("no picture");
            break;
        }
        // QSize scales in whole numbers: 1700 x 1300 fitted into 256 x 256 becomes 256 x 195,
        // since 256 * 1300 / 1700 is 195.76 and the fraction is dropped.
        const QSizeF drawn = picture.size().scaled(QSize(256, 256), Qt::KeepAspectRatio);
        QImage canvas(drawn.toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        painter.drawImage(QRectF(QPointF(0, 0), drawn), picture);
        // Ending the painter finishes the drawing while the canvas is still being timed, before
        // the result is handed on.
        painter.end();
        benchmark::DoNotOptimize(canvas);
    }
}

// The records are written by the same serialize() that LimitConfigRead measures, with the archive
// in Write mode, so the bytes follow the format by themselves when it changes. kIntsPerRecord does
// not and has to be adjusted by hand.
const QByteArray& limitRecords()
{
    static const QByteArray bytes = [] {
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        CBinaryArchive archive(buffer, CBinaryArchive::Write, 0, 0, 0);
        for (int i = 0; i < kLimitRecords; ++i) {
            JXV::drillforge::model::GraphBasedGenerator::LimitConfig config;
            // A different min in each record gives the reader's sum something to depend on; the
            // other fields keep their defaults, on which the count of 17 integers per record
            // rests.
            config.min = i;
            config.serialize(archive);
        }
        return written;
    }();
    return bytes;
}

void LimitConfigRead(benchmark::State& state)
{
    for (auto _ : state) {
        // QBuffer wants a pointer to a non-const QByteArray, hence the local copy. It shares its
        // data with the static one, so the records themselves are not duplicated for reading.
        QByteArray bytes = limitRecords();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CBinaryArchive archive(buffer, CBinaryArchive::Read, 0, 0, 0);
        JXV::drillforge::model::GraphBasedGenerator::LimitConfig config;
        // The sum needs 64 bits: 0 + 1 + ... + 99,999 is 4,999,950,000, more than a 32-bit integer
        // holds.
        qint64 sum = 0;
        for (int i = 0; i < kLimitRecords; ++i) {
            config.serialize(archive);
            sum += config.min;
        }
        if (archive.status() != QDataStream::Ok)
            state.SkipWithError("damaged");
        benchmark::DoNotOptimize(sum);
    }
}

void RawDataStreamRead(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray bytes = limitRecords();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        // QDataStream reads big-endian unless told otherwise. A wrong order would go unnoticed by
        // the status check, since four bytes are consumed either way and just the values change.
        stream.setByteOrder(QDataStream::LittleEndian);
        qint64 sum = 0;
        // 100,000 records of 17 integers make 1,700,000 reads, or 6,800,000 bytes. If the constant
        // were too high, the stream would run past its end and the check below would report it; if
        // too low, the baseline would quietly read less than the archive does.
        for (int i = 0; i < kLimitRecords * kIntsPerRecord; ++i) {
            qint32 value = 0;
            stream >> value;
            sum += value;
        }
        // One check after the loop is enough, because a QDataStream keeps its first error until it
        // is reset.
        if (stream.status() != QDataStream::Ok)
            state.SkipWithError("damaged");
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(Thumbnail)->Apply(measure);
BENCHMARK(PreviewBytes)->Apply(measure);
BENCHMARK(KZipEntryAlone)->Apply(measure);
BENCHMARK(KZipEntryDecodedAndDrawn)->Apply(measure);
BENCHMARK(LimitConfigRead)->Apply(measure);
BENCHMARK(RawDataStreamRead)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    // Created first, so that it exists for the whole time that images are decoded and painted.
    QGuiApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            // Both sizes are the real ones of the generated archive, and calling document() here
            // builds it if nothing has done so yet. 1048576 turns bytes into MB.
            std::printf("Thumbnail and preview bytes of a %.0f MB .jxvdoc with a %.2f MB JPEG preview beside a KZip read of "
                        "that entry; %d limit records read beside a plain QDataStream of the same integers\n",
                        bench::document().fileBytes / 1048576.0, bench::document().previewBytes / 1048576.0,
                        bench::kLimitRecords);
        },
        [](const bench::RatioReporter& reporter) {
            // The same baseline serves both pairs, but the thumbnail also decodes and draws. Its
            // ratio here is therefore expected to be higher, and its target is set against the job
            // done by hand further down.
            const std::vector<std::pair<const char*, const char*>> preview{{"PreviewBytes", "KZipEntryAlone"},
                                                                           {"Thumbnail", "KZipEntryAlone"}};
            reporter.printMedianRatios("Preview over the entry alone, median CPU time (target: preview bytes within 1.5x):",
                                       preview);
            reporter.printRatios("Preview over the entry alone:", preview);
            reporter.printMedianRatios("Thumbnail over the same job by hand (entry read, decoded, drawn), median CPU "
                                       "time (target: within 1.5x):",
                                       {{"Thumbnail", "KZipEntryDecodedAndDrawn"}});
            std::printf("Thumbnail: %.1f ms median CPU time, %.1f ms fastest real time (target: under 100 ms)\n",
                        reporter.median("Thumbnail"), reporter.fastest("Thumbnail"));
            const std::vector<std::pair<const char*, const char*>> records{{"LimitConfigRead", "RawDataStreamRead"}};
            reporter.printMedianRatios("Limit records over plain QDataStream, median CPU time (target: within 3x):", records);
            reporter.printRatios("Limit records over plain QDataStream (target: within 3x):", records);
        });
}
