// The legacy binary archive: 100,000 small objects, each with two integers and a reference to an
// earlier object (a back-reference, or null), written and read, beside a plain QDataStream writing and
// reading the same values (the reference as the earlier object's index). The read's target is set
// beside a plain read that makes and links the same objects, the job the archive's read does; the
// plain read of the integers alone is printed for scale. Then the hostile archives
// of the tests, each read to its error, with the slowest of them.
// Package archives: a 200 MB archive of 5,000 entries opened afresh and its 1 KB "package.json"
// read through the path layer, beside the same 1 KB read as a plain file, and the same for a 20 MB
// archive of as many entries.

#include "BenchSupport.h"

#include <Strata/BinaryArchive.h>
#include <Strata/ObjectFactory.h>
#include <Strata/SerializableObject.h>

#include <Content/impl/VariableData.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/Logger.h>

#include <KZip>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class CBenchItem : public CSerializableObject
{
    Q_OBJECT

public:
    void serialize(CBinaryArchive& archive) override
    {
        if (archive.operationMode() == CBinaryArchive::Write) {
            archive << m_nA << m_nB;
            archive.writeObject(m_pEarlier);
        } else {
            archive >> m_nA >> m_nB;
            m_pEarlier = archive.readObject(QStringLiteral("CBenchItem"));
        }
    }

    qint32 m_nA = 0;
    qint32 m_nB = 0;
    CSerializableObject* m_pEarlier = nullptr;
};

// Reads forever nothing but fails.
class CBenchThrowing : public CSerializableObject
{
    Q_OBJECT

public:
    void serialize(CBinaryArchive&) override { throw std::runtime_error("serialize failed"); }
};

// Owns the object it refers to.
class CBenchChain : public CSerializableObject
{
    Q_OBJECT

public:
    void serialize(CBinaryArchive& archive) override
    {
        m_pNext.reset(archive.readObject(QStringLiteral("CSerializableObject")));
    }

    std::unique_ptr<CSerializableObject> m_pNext;
};

static const CObjectFactory::Registrator<CBenchItem> _ObjFactoryInstance_CBenchItem("CBenchItem", 1);
static const CObjectFactory::Registrator<CBenchThrowing> _ObjFactoryInstance_CBenchThrowing("CBenchThrowing", 0);
static const CObjectFactory::Registrator<CBenchChain> _ObjFactoryInstance_CBenchChain("CBenchChain", 0);

namespace bench {
namespace {

constexpr int kObjects = 100000;

struct PlainItem
{
    qint32 a = 0;
    qint32 b = 0;
    qint32 earlier = -1;
};

// The same values twice: as archive objects and as plain records.
struct Values
{
    std::vector<std::unique_ptr<CBenchItem>> objects;
    std::vector<PlainItem> plain;
};

const Values& values()
{
    static const Values made = [] {
        Values values;
        std::mt19937 random(42);
        for (int i = 0; i < kObjects; ++i) {
            auto object = std::make_unique<CBenchItem>();
            object->m_nA = static_cast<qint32>(random());
            object->m_nB = static_cast<qint32>(random());
            const int earlier = i > 0 && random() % 4 != 0 ? static_cast<int>(random() % i) : -1;
            object->m_pEarlier = earlier < 0 ? nullptr : values.objects[earlier].get();
            values.plain.push_back({object->m_nA, object->m_nB, earlier});
            values.objects.push_back(std::move(object));
        }
        return values;
    }();
    return made;
}

QByteArray archiveBytes()
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    CBinaryArchive archive(device, CBinaryArchive::Write, 0, 0, 0);
    for (const auto& object : values().objects)
        archive << object.get();
    return device.data();
}

QByteArray plainBytes()
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QDataStream stream(&device);
    stream.setByteOrder(QDataStream::LittleEndian);
    for (const PlainItem& item : values().plain)
        stream << item.a << item.b << item.earlier;
    return device.data();
}

void setObjectsCounter(benchmark::State& state)
{
    state.counters["objects/s"] = benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
}

void ArchiveWrite(benchmark::State& state)
{
    values();
    for (auto _ : state)
        benchmark::DoNotOptimize(archiveBytes());
    setObjectsCounter(state);
}
BENCHMARK(ArchiveWrite)->Apply(measure);

void RawDataStreamWrite(benchmark::State& state)
{
    values();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainBytes());
    setObjectsCounter(state);
}
BENCHMARK(RawDataStreamWrite)->Apply(measure);

// Reads all objects from bytes into read once per round; dropping them again is not counted, nor is
// the C library's merging of what the drop freed.
template <class Container, class ReadAll>
void timeReads(benchmark::State& state, QByteArray bytes, Container& read, ReadAll&& readAll)
{
    read.reserve(kObjects);
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        readAll(device);
        state.PauseTiming();
        read.clear();
        // The C library holds the small chunks just freed back unmerged and merges them all at the
        // next large request (here the archive's growing load table; the plain reads make none):
        // setting the heap's options again merges them now, so no side pays in its timed part for
        // the drop.
        warmHeap();
        state.ResumeTiming();
    }
    setObjectsCounter(state);
}

// Reading makes the objects.
void ArchiveRead(benchmark::State& state)
{
    std::vector<std::unique_ptr<CSerializableObject>> read;
    timeReads(state, archiveBytes(), read, [&read](QIODevice& device) {
        CBinaryArchive archive(device, CBinaryArchive::Read, 0, 0, 0);
        for (int i = 0; i < kObjects; ++i)
            read.emplace_back(archive.readObject(QStringLiteral("CBenchItem")));
    });
}
BENCHMARK(ArchiveRead)->Apply(measure);

void RawDataStreamRead(benchmark::State& state)
{
    std::vector<PlainItem> read;
    timeReads(state, plainBytes(), read, [&read](QIODevice& device) {
        QDataStream stream(&device);
        stream.setByteOrder(QDataStream::LittleEndian);
        for (int i = 0; i < kObjects; ++i) {
            PlainItem item;
            stream >> item.a >> item.b >> item.earlier;
            read.push_back(item);
        }
    });
}
BENCHMARK(RawDataStreamRead)->Apply(measure);

// The same job as the archive's read: the plain values read, each made into a new object of the same
// class and linked to its earlier object, which the archive must make and link too.
void RawDataStreamReadObjects(benchmark::State& state)
{
    std::vector<std::unique_ptr<CBenchItem>> read;
    timeReads(state, plainBytes(), read, [&read](QIODevice& device) {
        QDataStream stream(&device);
        stream.setByteOrder(QDataStream::LittleEndian);
        for (int i = 0; i < kObjects; ++i) {
            auto object = std::make_unique<CBenchItem>();
            qint32 earlier = -1;
            stream >> object->m_nA >> object->m_nB >> earlier;
            object->m_pEarlier =
                earlier >= 0 && earlier < i ? read[static_cast<std::size_t>(earlier)].get() : nullptr;
            read.push_back(std::move(object));
        }
    });
}
BENCHMARK(RawDataStreamReadObjects)->Apply(measure);

// The hostile archives of the tests.
struct Hostile
{
    const char* name;
    QByteArray bytes;
};

std::vector<Hostile> hostileArchives()
{
    QByteArray chain = QByteArray::fromHex("FFFF 0000 0B00 4342656E6368436861696E");
    for (int level = 1; level < 100000; ++level)
        chain.append(QByteArray::fromHex("0180"));
    chain.append(QByteArray::fromHex("0000"));
    QByteArray longName = QByteArray::fromHex("FFFF 0000 FFFF");
    longName.append(QByteArray(65535, 'N'));
    const QByteArray item = QByteArray::fromHex("FFFF 0100 0A00 4342656E63684974656D 0A000000 14000000 0000");
    QByteArray truncated = archiveBytes();
    truncated.chop(1);
    return {
        {"chain 100,000 deep", chain},
        {"65,535-byte class name", longName},
        {"512-byte class name", QByteArray::fromHex("FFFF 0000 0002") + QByteArray(512, 'N')},
        {"escaped object 2^31-1", QByteArray::fromHex("FF7F FFFFFF7F")},
        {"class tag for an object", item + QByteArray::fromHex("0100")},
        {"object tag for a class", item + QByteArray::fromHex("0280")},
        {"throwing serialize", QByteArray::fromHex("FFFF 0000 0E00 4342656E63685468726F77696E67")},
        {"100,000 objects cut short", truncated},
    };
}

// Reads objects until the archive's error; the milliseconds of CPU time it took.
double readToError(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    const double start = threadMilliseconds();
    {
        CBinaryArchive archive(device, CBinaryArchive::Read, 0, 0, 0);
        std::vector<std::unique_ptr<CSerializableObject>> read;
        try {
            for (;;)
                read.emplace_back(archive.readObject(QStringLiteral("CSerializableObject")));
        } catch (const std::exception&) {
        }
    }
    return threadMilliseconds() - start;
}

void reportHostile()
{
    std::printf("\nHostile archives read to their error, CPU time (median of 5; target: slowest within 100 ms):\n");
    double slowest = 0;
    const char* slowestName = "";
    for (const Hostile& hostile : hostileArchives()) {
        std::vector<double> times;
        for (int run = 0; run < 5; ++run)
            times.push_back(readToError(hostile.bytes));
        std::sort(times.begin(), times.end());
        std::printf("  %-28s %8.3f ms\n", hostile.name, times[2]);
        if (times[2] > slowest) {
            slowest = times[2];
            slowestName = hostile.name;
        }
    }
    std::printf("Slowest: %s, %.3f ms (target: within 100 ms)\n", slowestName, slowest);
}

// Package archives of 5,000 entries: "package.json" (1 KB) and incompressible filler, stored.
constexpr int kPackageEntries = 5000;

struct PackageFixtures
{
    QTemporaryDir dir;
    QByteArray packageJson;
    QString large;
    QString small;
    QString plain;

    PackageFixtures()
    {
        packageJson = "{\"SyntaxVersion\": \"1.0\", \"Title\": \"" + QByteArray(1000, 'p') + "\"}";
        large = writePackage("large.jxap", 200 * 1000 * 1000);
        small = writePackage("small.jxap", 20 * 1000 * 1000);
        plain = dir.filePath("package.json");
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly) || file.write(packageJson) != packageJson.size())
            throw std::runtime_error("cannot write the plain file");
    }

    QString writePackage(const char* name, qint64 totalBytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        KZip zip(path);
        if (!zip.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + path.toStdString());
        zip.setCompression(KZip::NoCompression);
        std::mt19937 engine(7);
        QByteArray filler(int(totalBytes / kPackageEntries), Qt::Uninitialized);
        for (int i = 1; i < kPackageEntries; ++i) {
            for (char& byte : filler)
                byte = char(engine());
            zip.writeFile(QStringLiteral("gallery/%1/picture%2.png").arg(i % 50).arg(i), filler);
        }
        zip.writeFile(QStringLiteral("package.json"), packageJson);
        if (!zip.close())
            throw std::runtime_error("cannot finish " + path.toStdString());
        return path;
    }
};

PackageFixtures& packages()
{
    static PackageFixtures fixtures;
    return fixtures;
}

// A new cache each time, so the archive is opened and indexed anew.
void readPackageJson(benchmark::State& state, const QString& archive)
{
    for (auto _ : state) {
        const JXV::FileSystem::PathFactory factory(std::make_shared<JXV::FileSystem::ArchiveCacheProvider>(),
                                                   std::make_shared<JXV::FileSystem::PathProvider>());
        const auto bytes = factory.createPath(archive)->child(QStringLiteral("package.json"))->readAll();
        if (!bytes || *bytes != packages().packageJson)
            state.SkipWithError("package.json was not read");
        benchmark::DoNotOptimize(bytes);
    }
}

void PackageArchive200MB(benchmark::State& state) { readPackageJson(state, packages().large); }
BENCHMARK(PackageArchive200MB)->Apply(measure);

void PackageArchive20MB(benchmark::State& state) { readPackageJson(state, packages().small); }
BENCHMARK(PackageArchive20MB)->Apply(measure);

void PlainPackageJson(benchmark::State& state)
{
    const JXV::FileSystem::PathFactory factory(std::make_shared<JXV::FileSystem::PathProvider>());
    for (auto _ : state) {
        const auto bytes = factory.createPath(packages().plain)->readAll();
        if (!bytes || *bytes != packages().packageJson)
            state.SkipWithError("package.json was not read");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(PlainPackageJson)->Apply(measure);

void reportPackages(const RatioReporter& reporter)
{
    const double large = reporter.median("PackageArchive200MB");
    const double small = reporter.median("PackageArchive20MB");
    const double plain = reporter.median("PlainPackageJson");
    if (large <= 0 || small <= 0 || plain <= 0)
        return;
    std::printf("\n\"package.json\" of a 5,000-entry package archive opened afresh, median CPU time:\n");
    std::printf("  200 MB archive  %8.3f ms (target: under 50 ms), %.0fx a plain file read\n", large,
                large / plain);
    std::printf("   20 MB archive  %8.3f ms, %.0fx a plain file read\n", small, small / plain);
    std::printf("  plain file      %8.3f ms\n", plain);
    std::printf("200 MB over 20 MB: %.2fx (target: within 1.5x)\n", large / small);
}

// Reading a loaded holder's value, through its interface as contents do, with no slot on its signals,
// beside a read of the same value under a mutex.
void nanoseconds(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void LoadedHolderGetValue(benchmark::State& state)
{
    using Bytes = std::vector<unsigned char>;
    auto holder = std::make_shared<JXV::content::VariableData<Bytes>>(Bytes());
    holder->setSynchronousMethod([](const std::function<void(const Bytes&)>& deliver) { deliver(Bytes(1024, 7)); });
    std::shared_ptr<JXV::content::IVariableData<Bytes>> data = holder;
    data->getValue();
    // Called through the interface as contents call it, not inlined into the loop.
    benchmark::DoNotOptimize(data);
    for (auto _ : state)
        benchmark::DoNotOptimize(data->getValue().data());
}
BENCHMARK(LoadedHolderGetValue)->Apply(nanoseconds);

void MutexGuardedRead(benchmark::State& state)
{
    std::mutex mutex;
    const std::vector<unsigned char> value(1024, 7);
    for (auto _ : state) {
        std::lock_guard<std::mutex> lock(mutex);
        benchmark::DoNotOptimize(value.data());
    }
}
BENCHMARK(MutexGuardedRead)->Apply(nanoseconds);

void reportHolder(const RatioReporter& reporter)
{
    const double holder = reporter.median("LoadedHolderGetValue");
    const double guarded = reporter.median("MutexGuardedRead");
    if (holder <= 0 || guarded <= 0)
        return;
    std::printf("\ngetValue on a loaded holder with no slot, median CPU time:\n");
    std::printf("  holder              %8.1f ns (target: under 1,000 ns)\n", holder);
    std::printf("  mutex-guarded read  %8.1f ns; holder / guarded read = %.2fx\n", guarded, holder / guarded);
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // The thrown errors' warnings would only slow the hostile runs down.
    JXV::Logger::setSink([](JXV::LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("%d objects with back-references through the archive, beside a plain QDataStream of "
                        "the same values; package.json read from package archives beside a plain file; getValue of a "
                        "loaded content holder beside a mutex-guarded read\n",
                        bench::kObjects);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Archive write over plain QDataStream, median CPU time (target: within 3x):",
                                       {{"ArchiveWrite", "RawDataStreamWrite"}});
            reporter.printMedianRatios("Archive read over a plain read that makes and links the same objects, median "
                                       "CPU time (target: within 3x):",
                                       {{"ArchiveRead", "RawDataStreamReadObjects"}});
            reporter.printMedianRatios("Archive read over a plain read of the integers only, median CPU time (for "
                                       "scale: it makes no objects):",
                                       {{"ArchiveRead", "RawDataStreamRead"}});
            for (const char* name : {"ArchiveWrite", "ArchiveRead"})
                if (reporter.median(name) > 0)
                    std::printf("%-12s %.0f objects/s (median CPU time)\n", name,
                                bench::kObjects / (reporter.median(name) / 1e3));
            bench::reportHostile();
            bench::reportPackages(reporter);
            bench::reportHolder(reporter);
        });
}

#include "ArchiveBench.moc"
