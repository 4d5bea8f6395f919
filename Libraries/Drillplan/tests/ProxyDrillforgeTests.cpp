/*
 * Checks how the proxy questions its configurations, how init() replaces them, and that the
 * library's entry function registers nothing. SpyConfig objects write their names into a log owned
 * by the test, so the order and the number of questions can be compared as well as the answer.
 */
#include <Drillplan/ProxyDrillforge.h>

#include <Core/IObjectRegistry.h>
#include <Core/LibraryEntry.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace JXV::drillforge::model::test {
namespace {

// Answers as told and writes its name into the shared question log.
class SpyConfig : public AbstractDrillforge
{
public:
    // The log is kept by reference, so it has to outlive the spy; the tests declare it first.
    SpyConfig(std::string name, bool allows, std::vector<std::string>& log) : m_name(std::move(name)), m_allows(allows), m_log(log) {}

    bool isRecomputationAllowed() const override
    {
        m_log.push_back(m_name);
        return m_allows;
    }

private:
    std::string m_name;
    bool m_allows;
    std::vector<std::string>& m_log;
};

TEST(ProxyDrillforge, AsksInOrderUntilOneAllows)
{
    struct Case
    {
        const char* name;
        std::vector<bool> answers;
        bool expected;
        std::vector<std::string> asked;
    };
    // The names asked show where the search ends: after a yes from "0", configuration "1" must not
    // appear.
    const Case cases[] = {
        {"empty", {}, false, {}},
        {"allows, refuses", {true, false}, true, {"0"}},
        {"refuses, allows", {false, true}, true, {"0", "1"}},
        {"all refusing", {false, false, false}, false, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // The proxy's references are weak, so without these owners the spies would be gone before
        // the question is put.
        std::vector<std::shared_ptr<IExerciseConfig>> owners;
        std::vector<std::weak_ptr<IExerciseConfig>> list;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            owners.push_back(std::make_shared<SpyConfig>(std::to_string(i), c.answers[i], log));
            list.push_back(owners.back());
        }
        const auto proxy = IProxyDrillforge::create();
        proxy->init(list);
        EXPECT_EQ(proxy->isRecomputationAllowed(), c.expected) << c.name;
        EXPECT_EQ(log, c.asked) << c.name;
    }
}

TEST(ProxyDrillforge, InitReplacesTheListAndExpiredEntriesRefuse)
{
    std::vector<std::string> log;
    auto oldAllows = std::make_shared<SpyConfig>("old", true, log);
    auto newRefuses = std::make_shared<SpyConfig>("new", false, log);
    const auto proxy = IProxyDrillforge::create();
    // Before init() there is nobody to ask, and the answer is no.
    EXPECT_FALSE(proxy->isRecomputationAllowed());

    proxy->init({oldAllows});
    EXPECT_TRUE(proxy->isRecomputationAllowed());
    proxy->init({newRefuses});
    EXPECT_FALSE(proxy->isRecomputationAllowed());
    // "old" appears once, so the second init() replaced the list and did not add to it.
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));

    // A configuration that is gone counts as refusing and is skipped.
    log.clear();
    auto gone = std::make_shared<SpyConfig>("gone", true, log);
    proxy->init({gone, newRefuses});
    gone.reset();
    EXPECT_FALSE(proxy->isRecomputationAllowed());
    EXPECT_EQ(log, std::vector<std::string>{"new"});

    // The proxy holds weak references only.
    std::weak_ptr<SpyConfig> watch = oldAllows;
    // With the test's own pointer released, the object can expire only if the proxy does not own
    // it.
    proxy->init({oldAllows});
    oldAllows.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ProxyDrillforge, ComponentIdAndAnEntryThatServesNothing)
{
    EXPECT_EQ(IProxyDrillforge::COMPONENT_TYPE_ID, "PROXY_EXERCISE_GENERATOR");
    // The address of a function inside the library serves to find that library's entry.
    const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&IProxyDrillforge::create));
    ASSERT_NE(entry, nullptr);
    const auto registry = std::make_shared<ObjectRegistry>();
    // Its own component id, a different one and an empty one must all leave the registry empty.
    for (const char* id : {"PROXY_EXERCISE_GENERATOR", "GENERIC_EXERCISE_GENERATOR_FACTORY", ""})
        entry(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());
}

} // namespace
} // namespace JXV::drillforge::model::test
