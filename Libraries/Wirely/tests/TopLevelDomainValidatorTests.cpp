/*
 * Checks whether a host ends in a listed public suffix, and that the suffix context behind the
 * check is shared by all threads. One test races eight first calls, the other runs a table of
 * hosts.
 */
#include <Wirely/TopLevelDomainValidator.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using JXV::network::utils::TopLevelDomainValidator;

namespace {

// The context is made once, whichever thread asks first.
TEST(TopLevelDomainValidatorTest, FirstCallFromEightThreads)
{
    std::atomic<int> waiting = 8;
    std::vector<const psl_ctx_st*> contexts(8);
    // Holds int because vector<bool> packs its elements into shared words, which threads could not
    // write at the same time without a race.
    std::vector<int> results(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // Each thread counts itself in and spins until all eight have arrived, so that their
            // calls start close together.
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            results[i] = TopLevelDomainValidator::hasValidTLD("example.com");
            contexts[i] = TopLevelDomainValidator::pslContext();
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(contexts[0], nullptr);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(contexts[i], contexts[0]);
        EXPECT_TRUE(results[i]);
    }
}

TEST(TopLevelDomainValidatorTest, Table)
{
    // Letter case and a trailing dot make no difference, and a bare suffix such as "com" passes.
    // Malformed UTF-8 fails even before a valid ".de".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"example.com", true},
        {"foo.co.uk", true},   // a listed second-level suffix
        {"x.github.io", true}, // the list's private section
        {"EXAMPLE.DE", true},
        {"com", true},
        {"EXAMPLE.COM.", true},
        {"localhost", false},
        {"a.zzzz", false}, // public only by the implicit wildcard rule
        {"x.example.local", false},
        {"", false},
        {"\xff\xfe.de", false},
        {"\xc3\x28.de", false},     // a broken two-byte sequence
        {"\xed\xa0\x80.de", false}, // a surrogate
        {"m\xc3\xbcnchen.de", true},
    };
    for (const auto& [host, valid] : cases)
        EXPECT_EQ(TopLevelDomainValidator::hasValidTLD(host), valid) << host;
}

} // namespace
