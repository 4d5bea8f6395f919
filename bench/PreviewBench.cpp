// The companion preview's export: 200 contents of 1 MB written into the content repository (MD5
// de-duplication) and out as one chunk container, beside hashing the same bytes with
// QCryptographicHash and copying them into one buffer.

#include "BenchSupport.h"

#include <Conveya/ContentExportRepository.h>

#include <QCryptographicHash>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace JXV::conveya;

// Together 200 × 1,048,576 = 209,715,200 bytes. The copying benchmark casts that sum to int for
// its buffer, so the product of the two constants has to stay under 2^31.
constexpr int kBlobCount = 200;
constexpr int kBlobSize = 1 << 20;

// The contents are made once, on the first call, and then shared by reference, so both benchmarks
// work on identical bytes. Both call this before their timing loop, which keeps the filling out of
// the measured time.
const std::vector<std::shared_ptr<QByteArray>>& blobs()
{
    static const std::vector<std::shared_ptr<QByteArray>> contents = [] {
        std::vector<std::shared_ptr<QByteArray>> result;
        std::minstd_rand engine(56);
        for (int i = 0; i < kBlobCount; ++i) {
            auto blob = std::make_shared<QByteArray>(kBlobSize, Qt::Uninitialized);
            // The engine is not reseeded between blobs. The 209,715,200 draws stay inside its
            // period of 2^31 - 2, so no blob replays the stretch of another, and de-duplication
            // gets no repeated content to drop.
            for (char& c : *blob)
                c = static_cast<char>(engine());
            result.push_back(std::move(blob));
        }
        return result;
    }();
    return contents;
}

void BM_RepositoryContainer(benchmark::State& state)
{
    const auto& contents = blobs();
    for (auto _ : state) {
        // A fresh repository per iteration keeps the de-duplication honest: one that outlived the
        // iteration would already hold these contents the second time round.
        ContentExportRepository repository({ExportContentType::Image});
        for (const auto& blob : contents)
            repository.addData(ExportContentType::Image, blob, JXV::FileSystem::MimeType::PngImage);
        auto container = repository.allDataAsBinaryChunkContainerByType(ExportContentType::Image);
        benchmark::DoNotOptimize(container->constData());
    }
}
BENCHMARK(BM_RepositoryContainer)->Apply(bench::measure);

void BM_RawHashAndCopy(benchmark::State& state)
{
    const auto& contents = blobs();
    for (auto _ : state) {
        std::vector<QString> keys;
        keys.reserve(contents.size());
        qsizetype total = 0;
        for (const auto& blob : contents) {
            // The key is the hash as text, 32 hexadecimal digits for the 16 bytes of an MD5.
            keys.push_back(QString::fromLatin1(QCryptographicHash::hash(*blob, QCryptographicHash::Md5).toHex()));
            total += blob->size();
        }
        // Sized in one go from the sum above and left uninitialized, since the loop below
        // overwrites every byte; the baseline pays for one allocation and one pass of copying.
        QByteArray copy(static_cast<int>(total), Qt::Uninitialized);
        char* at = copy.data();
        for (const auto& blob : contents) {
            std::memcpy(at, blob->constData(), static_cast<std::size_t>(blob->size()));
            at += blob->size();
        }
        benchmark::DoNotOptimize(copy.constData());
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_RawHashAndCopy)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] { std::printf("%d contents of %d bytes: repository and container beside MD5 plus one copy\n", kBlobCount, kBlobSize); },
        [](const bench::RatioReporter& reporter) {
            // Each pair is measured side first, baseline second, and refers to the benchmarks by
            // the names that BENCHMARK registers. Renaming a function means changing these strings
            // too.
            reporter.printMedianRatios("Median CPU time (target: within 1.5x)",
                                       {{"BM_RepositoryContainer", "BM_RawHashAndCopy"}});
            reporter.printRatios("Repository container over hashing and copying", {{"BM_RepositoryContainer", "BM_RawHashAndCopy"}});
        });
}
