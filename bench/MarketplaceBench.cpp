// Unframing a compressed marketplace download: a 200 MiB document beside a plain zlib inflate of the
// same stream into a buffer made beforehand, the peak memory one unframing takes, and how soon a
// stream that inflates to a gibibyte is refused when its frame declares one byte.

#include "BenchSupport.h"

#include <Bazaro/DocumentFraming.h>

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>

using JXV::marketplace::ui::inflateDocument;
using JXV::marketplace::ui::readFrameHeader;

namespace {

constexpr int documentSize = 200 * 1024 * 1024;
constexpr int chunkSize = 1024 * 1024;

QByteArray sizeField(quint32 size)
{
    QByteArray field(4, Qt::Uninitialized);
    qToLittleEndian(size, field.data());
    return field;
}

// Deflates what next() hands out chunk by chunk, so the plain document is never held whole.
template <class Next>
QByteArray deflateChunks(int level, int windowBits, int chunks, Next&& next, int flush)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    std::string chunk;
    const auto pump = [&](int mode) {
        char buffer[1 << 16];
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, mode);
            out.append(buffer, static_cast<int>(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (int i = 0; i < chunks; ++i) {
        next(chunk);
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(chunk.size());
        pump(flush);
    }
    if (windowBits > 0)
        pump(Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A worksheet-like document: JSON lines with varying numbers and words, compressed as zlib's default.
QByteArray documentFrame()
{
    std::minstd_rand engine(86);
    const char* words[] = {"Aufgabe", "Bruch", "Rechnen", "Lesen", "Seite", "Bild", "Text", "Tabelle"};
    const auto next = [&](std::string& chunk) {
        chunk.clear();
        while (chunk.size() < chunkSize) {
            chunk += "{\"item\": " + std::to_string(engine() % 100000) + ", \"text\": \"" + words[engine() % 8] + " " +
                     words[engine() % 8] + " " + std::to_string(engine() % 1000) + "\"},\n";
        }
        chunk.resize(chunkSize);
    };
    return sizeField(documentSize) + deflateChunks(Z_DEFAULT_COMPRESSION, 15, documentSize / chunkSize, next, Z_NO_FLUSH);
}

// One byte declared, a gibibyte of zeros in the stream: one compressed mebibyte repeated (each ends
// with a full flush, so all but the first come out alike), closed by hand with zeros' Adler-32.
QByteArray bombFrame()
{
    constexpr quint64 length = 1024ull * 1024 * 1024;
    const auto zeros = [](std::string& chunk) { chunk.assign(chunkSize, '\0'); };
    const QByteArray first = deflateChunks(9, -15, 1, zeros, Z_FULL_FLUSH);
    const QByteArray blocks = deflateChunks(9, -15, 2, zeros, Z_FULL_FLUSH);
    const QByteArray repeated = blocks.mid(first.size());
    QByteArray stream = sizeField(1) + QByteArray("\x78\xda", 2) + first;
    for (quint64 done = chunkSize; done < length; done += chunkSize)
        stream += repeated;
    stream += QByteArray("\x03\x00", 2); // a final empty block
    QByteArray checksum(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(((length % 65521) << 16) | 1), checksum.data());
    return stream + checksum;
}

QByteArray streamOf(const QByteArray& frame)
{
    return QByteArray::fromRawData(frame.constData() + 4, frame.size() - 4);
}

QByteArray unframe(const QByteArray& frame)
{
    const auto header = readFrameHeader(frame);
    return header.accepted ? inflateDocument(streamOf(frame), header.declaredSize) : QByteArray();
}

// zlib alone: the stream inflated into a buffer made once, outside the timing.
bool rawInflate(const QByteArray& stream, QByteArray& target)
{
    z_stream inflater{};
    inflateInit(&inflater);
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = reinterpret_cast<Bytef*>(target.data());
    inflater.avail_out = static_cast<uInt>(target.size());
    int status = Z_OK;
    while (status == Z_OK)
        status = inflate(&inflater, Z_FINISH);
    inflateEnd(&inflater);
    return status == Z_STREAM_END && inflater.total_out == static_cast<uLong>(target.size());
}

// Lets VmHWM start again from the present resident memory (Linux 4.0 and later), so that it reads
// as the resident memory until something grows.
void resetPeak()
{
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// What the resident memory peaks at during work, beyond where it stood before.
template <class Work>
long peakGrowthKilobytes(Work&& work)
{
    resetPeak();
    const long before = bench::ownPeakKilobytes();
    work();
    return bench::ownPeakKilobytes() - before;
}

const QByteArray& frame()
{
    static const QByteArray made = documentFrame();
    return made;
}

void Unframe200MiB(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray document = unframe(frame());
        if (document.size() != documentSize)
            state.SkipWithError("the document did not unpack");
        benchmark::DoNotOptimize(document.constData());
    }
}
BENCHMARK(Unframe200MiB)->Apply(bench::measure)->Iterations(1);

void RawInflate200MiB(benchmark::State& state)
{
    QByteArray target(documentSize, '\0');
    for (auto _ : state) {
        if (!rawInflate(streamOf(frame()), target))
            state.SkipWithError("zlib did not inflate the document");
        benchmark::DoNotOptimize(target.constData());
    }
}
BENCHMARK(RawInflate200MiB)->Apply(bench::measure)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Memory first, before the warm heap keeps freed blocks: what one unframing adds to the
    // resident memory beyond the compressed frame it reads.
    const QByteArray& document = frame();
    bool unpacked = false;
    const long peakGrowth = peakGrowthKilobytes([&] { unpacked = unframe(document).size() == documentSize; });

    const QByteArray bomb = bombFrame();
    std::vector<double> bombMilliseconds;
    bool bombRefused = true;
    const long bombGrowth = peakGrowthKilobytes([&] {
        for (int i = 0; i < 21; ++i) {
            const double start = bench::threadMilliseconds();
            bombRefused = unframe(bomb).isEmpty() && bombRefused;
            bombMilliseconds.push_back(bench::threadMilliseconds() - start);
        }
    });
    std::sort(bombMilliseconds.begin(), bombMilliseconds.end());

    return bench::runOnWarmHeap(
        argc, argv,
        [&] {
            std::printf("Unframing a compressed download of %d MiB (frame %.1f MiB) beside zlib's inflate into a "
                        "buffer made beforehand\n",
                        documentSize >> 20, frame().size() / 1048576.0);
        },
        [&](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Unframing over zlib alone, median CPU time (target: within 1.20x):",
                                       {{"Unframe200MiB", "RawInflate200MiB"}});
            reporter.printRatios("Unframing over zlib alone:",
                                 {{"Unframe200MiB", "RawInflate200MiB"}});
            std::printf("Unframing 200 MiB: median CPU %.0f ms, fastest real %.0f ms (target: under 2000 ms)\n",
                        reporter.median("Unframe200MiB"), reporter.fastest("Unframe200MiB"));
            std::printf("Peak memory growth of one unframing: %.1f MiB for a %d MiB document = %.2fx the output "
                        "(target: about 1x)%s\n",
                        peakGrowth / 1024.0, documentSize >> 20, peakGrowth / 1024.0 / (documentSize >> 20),
                        unpacked ? "" : " - NOT UNPACKED");
            std::printf("1 GiB stream declared as 1 byte: %s, median CPU %.3f ms, slowest %.3f ms of 21 "
                        "(target: under 50 ms), peak memory growth %ld KiB; output stops at 1 spare byte\n",
                        bombRefused ? "refused" : "NOT REFUSED", bombMilliseconds[bombMilliseconds.size() / 2],
                        bombMilliseconds.back(), bombGrowth);
        });
}
