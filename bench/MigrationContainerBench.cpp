// Converting a 50 MB document container (a large structure and a 500-file fallback folder) through
// the loader and the saver, beside a KZip copy of the same entries made in the same run.
#include "BenchSupport.h"

#include <Transfold/LoaderFrom_01_06.h>
#include <Transfold/SaverFrom_01_06.h>

#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/Logger.h>

#include <KZip>
#include <KZipFileEntry>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <random>

namespace {

using namespace JXV;

// Before compression the structure, the 500 files and the 200 KB preview come to 41,943,040 +
// 10,240,000 + 204,800 = 52,387,840 bytes, about 50 MB.
constexpr int kStructureBytes = 40 * 1024 * 1024;
constexpr int kFallbackFiles = 500;
constexpr int kFallbackFileBytes = 20 * 1024;

// Made on the first call and shared by the source, the converted output and the copy; the
// directory is deleted when the static is destroyed at exit.
QTemporaryDir& work()
{
    static QTemporaryDir dir;
    return dir;
}

QString sourceFile() { return work().path() + QStringLiteral("/Source.jxvdoc"); }

// Bytes that deflate about as well as a document's: a small alphabet drawn at random.
QByteArray documentBytes(int size, std::minstd_rand& engine)
{
    // Left uninitialised because the loop overwrites every byte. Sixteen letters carry about 4
    // bits each, so deflate gets to roughly half the size and not much below.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>('a' + engine() % 16);
    return bytes;
}

void writeSource()
{
    // The fixed seed gives the same container on every run. One engine serves the entries in turn,
    // so each continues the sequence instead of repeating the bytes before it.
    std::minstd_rand engine(7);
    KZip zip(sourceFile());
    zip.open(QIODevice::WriteOnly);
    zip.writeFile(QStringLiteral("1.6.version"), QByteArray());
    const QJsonObject info{{"SyntaxVersion", "1.0"}, {"title", "Big"}};
    zip.writeFile(QStringLiteral("info.json"), QJsonDocument(info).toJson());
    zip.writeFile(QStringLiteral("FallbackContentSource.json"), QJsonDocument(info).toJson());
    zip.writeFile(QStringLiteral("preview.jpg"), documentBytes(200 * 1024, engine));
    zip.writeFile(QStringLiteral("qv2.mvd"), documentBytes(kStructureBytes, engine));
    for (int i = 0; i < kFallbackFiles; ++i)
        zip.writeFile(QStringLiteral("FallbackContentSource/file%1.png").arg(i), documentBytes(kFallbackFileBytes, engine));
    // Closing writes the zip's central directory; until then the file can't be read as an archive.
    zip.close();
}

// Both totals run on over all calls of ConvertContainer, the framework's trial runs included, and
// main divides one by the other.
std::int64_t s_commits = 0;
std::int64_t s_saves = 0;

void ConvertContainer(benchmark::State& state)
{
    const auto provider = std::make_shared<FileSystem::PathProvider>();
    const FileSystem::PathFactory factory(provider);
    const Zadozudev::Migration::LoaderFrom_01_06 loader;
    const Zadozudev::Migration::SaverFrom_01_06 saver;
    const auto out = factory.createPath(work().path() + QStringLiteral("/out"));
    for (auto _ : state) {
        state.PauseTiming();
        // Each save starts on an empty output folder, and the emptying stays out of the measured
        // time.
        QDir(out->toString()).removeRecursively();
        QDir().mkpath(out->toString());
        // Clearing the cache keeps an iteration from profiting from archives held since the last
        // one. The counter is read afterwards, so a commit made by the clearing wouldn't count as
        // the save's.
        FileSystem::ArchiveCacheProvider::defaultProvider()->clear();
        const auto before = FileSystem::ArchiveCacheProvider::commitCount();
        state.ResumeTiming();
        std::optional<Version> version;
        auto model = loader.load(factory.createPath(sourceFile()), version);
        model->setVersion(Version(QStringLiteral("1.19")));
        saver.save(model, out, QStringLiteral("Converted"));
        // Only the bookkeeping is left out: model goes out of scope after ResumeTiming, so letting
        // go of it is measured with the conversion.
        state.PauseTiming();
        s_commits += FileSystem::ArchiveCacheProvider::commitCount() - before;
        ++s_saves;
        state.ResumeTiming();
    }
}
BENCHMARK(ConvertContainer)->Apply(bench::measure);

void KZipCopy(benchmark::State& state)
{
    const QString target = work().path() + QStringLiteral("/copy.jxvdoc");
    for (auto _ : state) {
        KZip source(sourceFile());
        source.open(QIODevice::ReadOnly);
        KZip copy(target);
        copy.open(QIODevice::WriteOnly);
        // A std::function, because the lambda has to capture its own name to call itself. For
        // FallbackContentSource/file0.png the outer call writes the folder and the inner one gets
        // the prefix FallbackContentSource/.
        const std::function<void(const KArchiveDirectory*, const QString&)> walk = [&](const KArchiveDirectory* folder,
                                                                                     const QString& prefix) {
            for (const QString& name : folder->entries()) {
                const KArchiveEntry* entry = folder->entry(name);
                if (entry->isDirectory()) {
                    copy.writeDir(prefix + name);
                    walk(static_cast<const KArchiveDirectory*>(entry), prefix + name + QLatin1Char('/'));
                } else {
                    // The cast relies on KZip making its file entries KZipFileEntry objects;
                    // data() unpacks the whole file into memory.
                    copy.writeFile(prefix + name, static_cast<const KZipFileEntry*>(entry)->data());
                }
            }
        };
        walk(source.directory(), QString());
        copy.close();
    }
}
BENCHMARK(KZipCopy)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    Logger::setSink([](LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            writeSource();
            std::printf("Container of %.1f MB: a %d MB structure and %d fallback files of %d KB\n",
                        QFileInfo(sourceFile()).size() / 1048576.0, kStructureBytes / 1048576, kFallbackFiles,
                        kFallbackFileBytes / 1024);
        },
        [](const bench::RatioReporter& reporter) {
            const double convert = reporter.fastest("ConvertContainer");
            const double copy = reporter.fastest("KZipCopy");
            // Nothing is printed unless both times are positive, which keeps the division defined.
            if (convert > 0 && copy > 0)
                std::printf("\nconversion / KZip copy = %.2fx fastest real time, %.2fx median CPU time (target within "
                            "2x); conversion %.0f ms (target under 5000 ms)\n",
                            convert / copy, reporter.median("ConvertContainer") / reporter.median("KZipCopy"), convert);
            if (s_saves > 0)
                std::printf("archive writes per save: %.2f (target 1)\n", double(s_commits) / double(s_saves));
        });
}
