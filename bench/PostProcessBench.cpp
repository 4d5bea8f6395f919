// Package post-processing and legacy document contents: processContent on a generated package of
// 1,500 and 3,000 cliparts in three drawing styles with a category file (the growth from the two sizes
// in turns), beside a loop that only reads each content's path and file name; and 500 document contents made from 5 MB files (sparse), beside
// reading their first 4 KiB.

#include "BenchSupport.h"

#include <Trovia/QvDocumentContentFactory.h>
#include <Trovia/impl/TroviaPostProcessor.h>

#include <Content/AbstractContents.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/Logger.h>
#include <Core/ApplicationConfiguration.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace JXV;

namespace {

constexpr int kDocuments = 500;
constexpr qint64 kDocumentBytes = qint64(5) * 1024 * 1024;
const char* const kStyles[] = {"colored", "blackwhite", "contour"};

std::shared_ptr<FileSystem::IPathFactory> paths()
{
    static const auto factory =
        std::make_shared<FileSystem::PathFactory>(std::shared_ptr<const FileSystem::PathProvider>());
    return factory;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString packageFolder(int cliparts) { return scratch().path() + QStringLiteral("/package-%1").arg(cliparts); }

// The category file of a package of that many cliparts, written once.
void writePackage(int cliparts)
{
    QDir().mkpath(packageFolder(cliparts));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<category name_en=\"Generated\">\n<cliparts>\n";
    for (int index = 0; index < cliparts; ++index)
        xml += "<clipart file=\"Picture" + QByteArray::number(index) + ".png\" width=\"2\" name_en=\"Picture " +
               QByteArray::number(index) + "\" tags_en=\"one,two\" pixelWidth=\"400\" pixelHeight=\"300\"/>\n";
    xml += "</cliparts>\n</category>\n";
    QFile file(packageFolder(cliparts) + QStringLiteral("/category.xml"));
    file.open(QIODevice::WriteOnly);
    file.write(xml);
}

// The contents a folder source would hand over: one picture per file and style.
content::ContentList packageContents(int cliparts)
{
    content::ContentList contents;
    contents.reserve(static_cast<std::size_t>(cliparts) * 3);
    for (const char* style : kStyles)
        for (int index = 0; index < cliparts; ++index) {
            auto item = std::make_shared<content::AbstractDataContent<QImage, QImage>>(
                content::IMAGE_CONTENT_TYPE, QStringLiteral("Picture%1").arg(index), nullptr, nullptr);
            item->setDataPath(paths()->createPath(packageFolder(cliparts) + QLatin1Char('/') + QLatin1String(style) +
                                                  QStringLiteral("/Picture%1.png").arg(index)));
            contents.push_back(std::move(item));
        }
    return contents;
}

void ProcessContent(benchmark::State& state)
{
    const int cliparts = static_cast<int>(state.range(0));
    trovia::TroviaPostProcessor processor({}, {}, nullptr);
    const auto folder = paths()->createPath(packageFolder(cliparts));
    std::size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        content::ContentList contents = packageContents(cliparts);
        state.ResumeTiming();
        processor.processContent(folder, contents);
        made = contents.size();
    }
    state.counters["contents"] = static_cast<double>(made);
}

// The growth from 1,500 to 3,000 cliparts, from single runs of the two sizes in turns (each on
// contents made untimed, processed and dropped as in ProcessContent): repetitions of one size at a
// time met different stretches of the host and moved the growth from 1.6x to 3x between runs.
double growthInTurns(int rounds)
{
    trovia::TroviaPostProcessor processor({}, {}, nullptr);
    const auto timed = [&processor](int cliparts) {
        return [&processor, cliparts, folder = paths()->createPath(packageFolder(cliparts))] {
            content::ContentList contents = packageContents(cliparts);
            const double start = bench::threadMilliseconds();
            processor.processContent(folder, contents);
            contents.clear();
            return bench::threadMilliseconds() - start;
        };
    };
    const std::vector<double> medians = bench::medianOfTimedInTurns(rounds, {timed(1500), timed(3000)});
    return medians[0] > 0 ? medians[1] / medians[0] : 0.0;
}

// The least any processing does: each content's file and its name once.
void ReadPathsAndNames(benchmark::State& state)
{
    const int cliparts = static_cast<int>(state.range(0));
    std::size_t characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        content::ContentList contents = packageContents(cliparts);
        state.ResumeTiming();
        for (const auto& item : contents) {
            const auto file = item->path() ? item->path() : item->dataPath();
            characters += static_cast<std::size_t>(file->name().size());
        }
    }
    benchmark::DoNotOptimize(characters);
}

QString documentFile(int index) { return scratch().path() + QStringLiteral("/documents/sheet%1.mvd").arg(index); }

// Headers with three categories and a small preview, then a hole up to 5 MB.
void writeDocuments()
{
    QDir().mkpath(scratch().path() + QStringLiteral("/documents"));
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    const QByteArray categories = "Maths,Class 2,Fractions";
    stream << qint32(-45) << qint64(0x000A0D56584AB1FA) << qint32(1) << qint32(3) << qint32(categories.size());
    stream.writeRawData(categories.constData(), categories.size());
    stream << qint32(6) << qint32(0);
    for (int index = 0; index < kDocuments; ++index) {
        QFile file(documentFile(index));
        file.open(QIODevice::WriteOnly);
        file.write(header);
        file.resize(kDocumentBytes);
    }
}

void CreateDocumentContents(benchmark::State& state)
{
    const auto factory = std::make_shared<trovia::QvDocumentContentFactory>(std::make_shared<ApplicationConfiguration>());
    std::vector<std::shared_ptr<FileSystem::IPath>> files;
    for (int index = 0; index < kDocuments; ++index)
        files.push_back(paths()->createPath(documentFile(index)));
    for (auto _ : state) {
        content::ContentList contents;
        for (const auto& file : files)
            factory->createContent(contents, file, nullptr);
        benchmark::DoNotOptimize(contents.data());
    }
}

void ReadFirst4KiB(benchmark::State& state)
{
    std::vector<std::shared_ptr<FileSystem::IPath>> files;
    for (int index = 0; index < kDocuments; ++index)
        files.push_back(paths()->createPath(documentFile(index)));
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const auto& file : files)
            bytes += file->readFirstBytes(4096)->size();
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(ProcessContent)->Arg(3000)->Apply(bench::measure);
BENCHMARK(ReadPathsAndNames)->Arg(3000)->Apply(bench::measure);
BENCHMARK(CreateDocumentContents)->Apply(bench::measure);
BENCHMARK(ReadFirst4KiB)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    // The post-processor's warnings would drown the figures.
    Logger::setSink([](LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            writePackage(1500);
            writePackage(3000);
            writeDocuments();
            std::printf("Post-processing packages of 1,500 and 3,000 cliparts in 3 styles; %d document contents of "
                        "5 MB files\n",
                        kDocuments);
        },
        [](const bench::RatioReporter& reporter) {
            const double large = reporter.median("ProcessContent/3000");
            const double names = reporter.median("ReadPathsAndNames/3000");
            std::printf("\nprocessContent of 3,000 cliparts x 3 styles: %.1f ms median CPU (target under 500 ms)\n", large);
            if (names > 0)
                std::printf("processContent / path and name loop = %.1fx (same run, median CPU)\n", large / names);
            std::printf("growth from 1,500 to 3,000 cliparts, the two sizes in turns = %.2fx (target under 2.5x)\n",
                        growthInTurns(31));
            const double create = reporter.median("CreateDocumentContents");
            const double read = reporter.median("ReadFirst4KiB");
            if (read > 0)
                std::printf("%d document contents / reading their first 4 KiB = %.2fx (target within 3x)\n", kDocuments,
                            create / read);
        });
}
