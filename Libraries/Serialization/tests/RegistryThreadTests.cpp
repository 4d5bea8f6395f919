#include "TestObjects.h"

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace JXV::serialization::test {
namespace {

// Makes styles for every type text that starts with its prefix, so each new text is a new cache entry.
class PrefixFactory : public DefaultSerializationFactory<Style>
{
public:
    explicit PrefixFactory(std::string prefix) : m_prefix(std::move(prefix)) {}
    bool isTypeSupported(const std::string& typeKey) const override { return typeKey.starts_with(m_prefix); }

private:
    std::string m_prefix;
};

// Runs body on count threads that start together.
template <class Body>
void runTogether(int count, const Body& body)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index)
        threads.emplace_back([&go, &body, index] {
            while (!go)
                std::this_thread::yield();
            body(index);
        });
    go = true;
    for (auto& thread : threads)
        thread.join();
}

TEST(FactoryRegistry, ThreadsAskingAFreshManagerTogetherCollectItsFactoriesOnce)
{
    static std::atomic<bool> counting{false};
    static std::atomic<int> collected{0};
    SerializationFactoryRegistry::instance().addCreator([](std::shared_ptr<IObjectRegistry>) {
        if (counting) {
            ++collected;
            // A slow creator: the other threads ask while it runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::make_shared<PrefixFactory>("Collected");
    });
    const SerializationFactoryManager manager(nullptr);
    std::atomic<int> found{0};

    counting = true;
    runTogether(3, [&](int) {
        if (manager.getFactory(typeid(IStyle), {{"$(type)", "CollectedStyle"}}))
            ++found;
    });
    counting = false;

    EXPECT_EQ(collected, 1);
    EXPECT_EQ(found, 3);
}

TEST(FactoryRegistry, RegistryAndManagerServeSeveralThreadsAtOnce)
{
    constexpr int kRounds = 3000;
    auto& registry = SerializationFactoryRegistry::instance();
    registry.addCreator([](std::shared_ptr<IObjectRegistry>) { return std::make_shared<PrefixFactory>("Threaded"); });
    const SerializationFactoryManager manager(nullptr);
    std::atomic<int> missing{0};

    // Two threads ask for new type texts while a third adds creators and reads the list.
    runTogether(3, [&](int index) {
        for (int i = 0; i < kRounds; ++i) {
            if (index == 2) {
                registry.addCreator([](std::shared_ptr<IObjectRegistry>) { return std::shared_ptr<ISerializationFactory>(); });
                if (i % 10 == 0)
                    (void)registry.creators();
                continue;
            }
            const Json json = {{"$(type)", "Threaded" + std::to_string(index) + "-" + std::to_string(i)}};
            if (!manager.getFactory(typeid(IStyle), json))
                ++missing;
        }
    });

    EXPECT_EQ(missing, 0);
}

} // namespace
} // namespace JXV::serialization::test
