/*
 * Checks that JXV::getCollator gives one collator per case mode to the whole process. Addresses
 * are compared between the test binary, two probe libraries that JXV::LibraryHandler loads, and
 * eight threads that ask at once. The strengths, normalization mode and root locale are pinned as
 * well, since the results of comparing and searching rest on them.
 */
#include <Core/LibraryHandler.h>
#include <Lexica/Collation.h>
#include <Lexica/UniString.h>

#include <gtest/gtest.h>
#include <unicode/coll.h>

#include <dlfcn.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace {

using ProbeFunction = const void* (*)(bool);

// The probe of a library that the library handler loaded.
ProbeFunction loadedProbe(const char* path)
{
    // RTLD_NOLOAD finds the library only if it is already in the process, so null here means that
    // the handler did not load it.
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return nullptr;
    // The handler keeps the library loaded; this handle only looks it up.
    const auto probe = reinterpret_cast<ProbeFunction>(dlsym(handle, "lexicaProbeCollator"));
    dlclose(handle);
    return probe;
}

} // namespace

TEST(LexicaSharedCollators, AreOneInstanceAcrossSeparatelyLoadedLibraries)
{
    // Loaded by the library handler, as every library of the process is.
    JXV::LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(LEXICA_PROBE_DIR);
    configuration.applicationMemoryFile = QString();
    JXV::LibraryHandler handler(configuration);
    handler.loadConfiguration({"LexicaProbeA", "LexicaProbeB"});
    const ProbeFunction probeA = loadedProbe(LEXICA_PROBE_A);
    const ProbeFunction probeB = loadedProbe(LEXICA_PROBE_B);
    ASSERT_NE(probeA, nullptr) << dlerror();
    ASSERT_NE(probeB, nullptr) << dlerror();
    // Different addresses show that two copies of the probe are loaded; with a single copy the
    // loop below would ask the same module twice.
    ASSERT_NE(probeA, probeB);

    for (const bool caseSensitive : {true, false}) {
        const void* own = JXV::getCollator(caseSensitive);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(probeA(caseSensitive), own);
        EXPECT_EQ(probeB(caseSensitive), own);
    }
    EXPECT_NE(JXV::getCollator(true), JXV::getCollator(false));
}

TEST(LexicaSharedCollators, HaveRootStrengthsAndNormalize)
{
    // ICU calls do nothing once the status holds a failure, so one check at the end covers the
    // whole chain.
    UErrorCode status = U_ZERO_ERROR;
    // Tertiary strength tells a from A; secondary strength drops case but still tells a from á.
    EXPECT_EQ(JXV::getCollator(true)->getAttribute(UCOL_STRENGTH, status), UCOL_TERTIARY);
    EXPECT_EQ(JXV::getCollator(false)->getAttribute(UCOL_STRENGTH, status), UCOL_SECONDARY);
    for (const bool caseSensitive : {true, false})
        EXPECT_EQ(JXV::getCollator(caseSensitive)->getAttribute(UCOL_NORMALIZATION_MODE, status), UCOL_ON);
    EXPECT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(JXV::getLocale(), icu::Locale::getRoot());
}

// Each test runs in its own process, so this is the collators' first use, from many threads.
TEST(LexicaSharedCollators, FirstUseFromManyThreadsCreatesOneOfEach)
{
    constexpr size_t kThreads = 8;
    // Each thread writes only its own elements, and they are read after the joins, so no lock is
    // needed.
    std::array<const void*, kThreads> seen{};
    std::array<int, kThreads> comparisons{};
    const JXV::UniString precomposed("caf\xC3\xA9 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    const JXV::UniString decomposed("cafe\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const bool caseSensitive = i % 2 == 0;
            seen[i] = JXV::getCollator(caseSensitive);
            for (int round = 0; round < 50; ++round) {
                comparisons[i] += precomposed.compare(decomposed, caseSensitive) == 0 ? 1 : 0;
                comparisons[i] += decomposed.symbolCount() == 6 ? 1 : 0;
                comparisons[i] += decomposed.firstIndexOf("\xC3\x89", false) == 3u ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[i], JXV::getCollator(i % 2 == 0));
        // 50 rounds of three checks that each add 1.
        EXPECT_EQ(comparisons[i], 150);
    }
}
