/*
 * Tests application-state parameters from creation by the factory to storage, signals and the
 * visibility filter. The fixture supplies a registry with in-memory storage and a fake filter that
 * logs its calls, and record turns each emission into a line of text. The tests compare those logs
 * whole, so a missing, extra or reordered call fails them. A small integer parameter covers the
 * base class with a type other than bool.
 */
#include "TestSupport.h"

#include <Hostwork/impl/Params/AppStateParamFactory.h>
#include <Hostwork/impl/Params/GloballyShowLimitedlyVisibleContent.h>

#include <Content/IContentSearchFilterCompare.h>
#include <Core/AbstractAppStateParam.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Hostwork;
using Params::AppStateParamFactory;
using Params::GloballyShowLimitedlyVisibleContent;

namespace {

class FakeVisibilityFilter : public content::IContentSearchFilterCompare, public AbstractRegisteredObject
{
public:
    // Keeps the whole history, so tests can check how often the filter was set as well as its last
    // state.
    void setAcceptedValues(const QStringList& values) override { calls.push_back(values); }
    QStringList acceptedValues() const override { return calls.empty() ? QStringList{} : calls.back(); }

    std::vector<QStringList> calls;
};

const QStringList kOnlyVisible{"0"};
const QStringList kAll{"0", "1"};

// Registry with in-memory application memory and a fake visibility filter; records every emission.
class AppStateParamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before a factory is used, because createParam throws for the visibility
        // parameter when the filter is missing.
        m_registry->addRegisteredObject(content::IContentSearchFilterCompare::ID, m_filter);
        m_memory = m_registry->getObject<IApplicationMemory>(IApplicationMemory::ID);
    }

    // Subscribes to both signals of one parameter. A change to true logs "value true" and then
    // "generic bool true", so the log also fixes the order of typed before generic.
    template <class T>
    void record(const IAppStateParam<T>& param)
    {
        m_connections.emplace_back(param.connectValueChanged(
            [this](const T& value) { m_events.push_back("value " + QVariant::fromValue(value).toString().toStdString()); }));
        m_connections.emplace_back(param.connectGenericValueChanged([this](const QVariant& value) {
            m_events.push_back(std::string("generic ") + value.typeName() + " " + value.toString().toStdString());
        }));
    }

    std::shared_ptr<IAppStateParam<bool>> createBool(const std::string& id, const QString& key)
    {
        // Recording begins after createParam has returned, so m_events holds only changes made
        // after loading.
        auto param = std::dynamic_pointer_cast<IAppStateParam<bool>>(AppStateParamFactory(m_registry).createParam(id, key));
        if (param)
            record(*param);
        return param;
    }

    // Must stay ahead of m_registry, whose initializer reads it.
    LibraryHandler m_handler{Testing::inMemoryConfiguration()};
    std::shared_ptr<IObjectRegistry> m_registry = m_handler.getObjectRegistry();
    std::shared_ptr<FakeVisibilityFilter> m_filter = std::make_shared<FakeVisibilityFilter>();
    std::shared_ptr<IApplicationMemory> m_memory;
    std::vector<std::string> m_events;
    // Declared after m_events and so destroyed before it: the callbacks are disconnected before
    // the log they write to goes away.
    std::vector<nod::scoped_connection> m_connections;
};

} // namespace

TEST_F(AppStateParamTest, PlainParameterWithoutStorage)
{
    const auto param = createBool("SomethingElse", "");
    ASSERT_TRUE(param);
    EXPECT_FALSE(std::dynamic_pointer_cast<GloballyShowLimitedlyVisibleContent>(param));
    EXPECT_FALSE(std::dynamic_pointer_cast<AbstractGenericAppStateParam>(param)->storage());
    EXPECT_FALSE(param->value());
    EXPECT_EQ(param->genericValue(), QVariant(false));

    param->setValue(true);
    EXPECT_EQ(m_events, (std::vector<std::string>{"value true", "generic bool true"}));
    EXPECT_FALSE(m_memory->hasValue(""));

    // Setting the value it already has emits nothing, so the log stays at two lines.
    param->setValue(true);
    EXPECT_EQ(m_events.size(), 2u);
    EXPECT_TRUE(m_filter->calls.empty());
}

TEST_F(AppStateParamTest, StoredValueIsLoadedSilently)
{
    // Written before the parameters are created, because createParam is what reads them.
    m_memory->writeBool("App.Plain", true);
    m_memory->writeBool("App.ShowLimited", true);

    const auto plain = createBool("SomethingElse", "App.Plain");
    EXPECT_TRUE(plain->value());
    const auto show = createBool(GloballyShowLimitedlyVisibleContent::s_paramID, "App.ShowLimited");
    EXPECT_TRUE(std::dynamic_pointer_cast<GloballyShowLimitedlyVisibleContent>(show));
    EXPECT_TRUE(show->value());
    // Loading a stored true runs executeSetValue once, which brings the filter in line with the
    // value without a setValue call.
    EXPECT_EQ(m_filter->calls, (std::vector<QStringList>{kOnlyVisible}));
    EXPECT_TRUE(m_events.empty());
}

TEST_F(AppStateParamTest, NothingStoredLeavesTheFilterAlone)
{
    const auto show = createBool(GloballyShowLimitedlyVisibleContent::s_paramID, "App.ShowLimited");
    EXPECT_FALSE(show->value());
    // With nothing stored, loading neither runs the hook nor writes the default back.
    EXPECT_TRUE(m_filter->calls.empty());
    EXPECT_FALSE(m_memory->hasValue("App.ShowLimited"));
}

TEST_F(AppStateParamTest, SwitchingConfiguresFilterWritesAndSignals)
{
    // Starting from true makes the later setValue(false) a real change.
    m_memory->writeBool("App.ShowLimited", true);
    const auto show = createBool(GloballyShowLimitedlyVisibleContent::s_paramID, "App.ShowLimited");
    // Drops the call made while loading, so the counts below cover setValue alone.
    m_filter->calls.clear();

    show->setValue(false);
    EXPECT_EQ(m_filter->calls, (std::vector<QStringList>{kAll}));
    EXPECT_TRUE(m_memory->hasValue("App.ShowLimited"));
    // The fallback is true, so a false result can only come from storage.
    EXPECT_FALSE(m_memory->readBool("App.ShowLimited", true));
    EXPECT_EQ(m_events, (std::vector<std::string>{"value false", "generic bool false"}));

    show->setValue(false);
    EXPECT_EQ(m_filter->calls.size(), 1u);
    EXPECT_EQ(m_events.size(), 2u);

    // The text "true" is converted to a bool before it is stored.
    show->setGenericValue(QVariant(QString("true")));
    EXPECT_TRUE(show->value());
    EXPECT_EQ(m_filter->calls.back(), kOnlyVisible);
    EXPECT_TRUE(m_memory->readBool("App.ShowLimited", false));

    show->resetToDefault();
    EXPECT_FALSE(show->value());
    // Three real changes with two signals each give six lines; the repeated false added none.
    EXPECT_EQ(m_events, (std::vector<std::string>{"value false", "generic bool false", "value true",
                                                  "generic bool true", "value false", "generic bool false"}));
}

TEST_F(AppStateParamTest, GenericCallbacksRunInConnectionOrder)
{
    const auto param = createBool("SomethingElse", "");
    std::vector<int> order;
    auto first = param->connectGenericValueChanged([&](const QVariant&) { order.push_back(1); });
    auto second = param->connectGenericValueChanged([&](const QVariant&) { order.push_back(2); });
    param->setValue(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    first.disconnect();
    param->setValue(false);
    // The first change logs 1 and 2; after the disconnect the second change adds only another 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(AppStateParamTest, MissingServicesThrow)
{
    const auto bare = std::make_shared<ObjectRegistry>();
    // The braces matter: with parentheses this statement would declare a variable named bare.
    EXPECT_THROW(AppStateParamFactory{bare}, BaseException);

    bare->addRegisteredObject(IApplicationMemory::ID, m_memory);
    const AppStateParamFactory factory(bare);
    // The memory is there now but the filter is not, and only the visibility id asks for the
    // filter; the plain id below still succeeds.
    EXPECT_THROW(factory.createParam(GloballyShowLimitedlyVisibleContent::s_paramID, "App.ShowLimited"),
                 BaseException);
    EXPECT_TRUE(factory.createParam("SomethingElse", "App.Plain"));
}

TEST_F(AppStateParamTest, GoneFilterAndMemoryAreSkipped)
{
    // This filter is not in the registry, so the reset below destroys its last owner.
    auto filter = std::make_shared<FakeVisibilityFilter>();
    GloballyShowLimitedlyVisibleContent show(filter);
    record<bool>(show);
    auto memory = m_memory;
    show.setStorageInfo(memory, "App.ShowLimited");
    filter.reset();
    show.setValue(true);
    EXPECT_TRUE(show.value());
    EXPECT_TRUE(m_memory->readBool("App.ShowLimited", false));

    // Test member, local copy and registry each own the memory; all three must let go before it is
    // destroyed. That storage() is then empty shows that the parameter does not keep it alive.
    m_memory.reset();
    memory.reset();
    m_registry->releaseRegisteredObjects();
    EXPECT_FALSE(show.storage());
    // Without filter and memory the value still changes and both signals still fire.
    show.setValue(false);
    EXPECT_FALSE(show.value());
    EXPECT_EQ(m_events, (std::vector<std::string>{"value true", "generic bool true", "value false",
                                                  "generic bool false"}));
}

namespace {

// Refuses every value above its limit: the hook keeps the old value.
class LimitedParam : public AbstractAppStateParam<int>
{
public:
    LimitedParam() : AbstractAppStateParam<int>(10) {}

protected:
    void executeSetValue(const int& value) override
    {
        // The limit itself is accepted: 100 is stored, 101 is not.
        if (value <= 100)
            AbstractAppStateParam<int>::executeSetValue(value);
    }
};

} // namespace

TEST_F(AppStateParamTest, IntegerParameterStoresIntegers)
{
    LimitedParam param;
    param.setStorageInfo(m_memory, "App.PenThicknessLP");
    param.loadFromStorage();
    // The default 10 comes from the constructor, and loading does not write it to the memory.
    EXPECT_EQ(param.value(), 10);
    EXPECT_FALSE(m_memory->hasValue("App.PenThicknessLP"));

    // The parameter lives on the stack, so the deleter does nothing; the default one would delete
    // an object that was not allocated with new.
    std::shared_ptr<IGenericAppStateParam> generic(&param, [](IGenericAppStateParam*) {});
    const auto typed = std::dynamic_pointer_cast<IAppStateParam<int>>(generic);
    ASSERT_TRUE(typed);
    record(*typed);

    typed->setValue(25);
    EXPECT_EQ(m_memory->readInt("App.PenThicknessLP", 0), 25);
    EXPECT_EQ(m_memory->readValue("App.PenThicknessLP").toInt(), 25);
    generic->setGenericValue(QVariant(QString("30")));
    EXPECT_EQ(typed->value(), 30);
    // The text "30" was converted on the way in, so the generic value is an int and not a string.
    EXPECT_EQ(generic->genericValue(), QVariant(30));

    // Refused by the hook: no write, no signal.
    typed->setValue(500);
    EXPECT_EQ(typed->value(), 30);
    EXPECT_EQ(m_memory->readInt("App.PenThicknessLP", 0), 30);
    EXPECT_EQ(m_events, (std::vector<std::string>{"value 25", "generic int 25", "value 30", "generic int 30"}));

    LimitedParam reloaded;
    reloaded.setStorageInfo(m_memory, "App.PenThicknessLP");
    reloaded.loadFromStorage();
    // A fresh parameter reads 30 and not its default 10, so the last accepted value is what was
    // stored.
    EXPECT_EQ(reloaded.value(), 30);
}
