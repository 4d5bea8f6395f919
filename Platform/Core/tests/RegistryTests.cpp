/*
 * Checks how objects are registered under a text ID and fetched again by interface type, and how
 * failures are reported. A lookup either throws or, in its optional form, returns null without
 * logging. Throwing goes together with one logged warning that carries file, line, function and
 * message, and the last tests check that format on its own. LogCapture objects are created right
 * before the step whose log entries are counted.
 */
#include <Core/BaseException.h>
#include <Core/IApplicationMemory.h>
#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

using namespace JXV;

namespace {

class IGreeter
{
public:
    virtual ~IGreeter() = default;
    virtual std::string greet() const = 0;
};

// IGreeter and AbstractRegisteredObject are unrelated bases, so finding one from a pointer to the
// other takes a cast at run time through the whole object.
class Greeter : public IGreeter, public AbstractRegisteredObject
{
public:
    std::string greet() const override { return "hello"; }
};

class Other : public AbstractRegisteredObject
{
};

} // namespace

TEST(ObjectRegistry, TypedLookupSharesTheRegisteredObject)
{
    ObjectRegistry registry;
    auto greeter = std::make_shared<Greeter>();
    registry.addRegisteredObject("GREETER", greeter);
    EXPECT_EQ(greeter->objectID(), "GREETER");

    // Taken after registration, so the checks below measure only what the lookup adds: one owner
    // while found lives, none afterwards.
    const long before = greeter.use_count();
    {
        auto found = registry.getObject<IGreeter>("GREETER");
        EXPECT_EQ(found->greet(), "hello");
        EXPECT_EQ(greeter.use_count(), before + 1);
    }
    EXPECT_EQ(greeter.use_count(), before);
}

TEST(ObjectRegistry, LookupFailuresThrowWithTheThrowSiteWarning)
{
    ObjectRegistry registry;
    registry.addRegisteredObject("OTHER", std::make_shared<Other>());
    // A null object may be registered; the lookup is what fails later.
    registry.addRegisteredObject("EMPTY", nullptr);

    struct Case
    {
        std::string id;
        std::string message;
        std::string line;
    };
    // An empty ID, an unknown ID and a null object give the same message, so a caller cannot tell
    // them apart. The type names come from typeid because their spelling differs between
    // compilers.
    const std::vector<Case> cases = {
        {"", "Object '' is registered but empty", "81"},
        {"UNKNOWN", "Object 'UNKNOWN' is registered but empty", "81"},
        {"EMPTY", "Object 'EMPTY' is registered but empty", "81"},
        {"OTHER",
         std::string("Object 'OTHER' is registered but not of the requested type. Expected: '") +
             typeid(IApplicationMemory).name() + "' - Actual: '" + typeid(Other).name() + "'",
         "88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh capture for each case keeps the count at one warning.
        LogCapture capture;
        try {
            registry.getObject<IApplicationMemory>(c.id);
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.sourceFile(), "Core/IObjectRegistry.h");
            EXPECT_EQ(e.sourceLine(), c.line);
            EXPECT_EQ(e.functionName(), "getObject");
        }
        ASSERT_EQ(capture.warnings().size(), 1u);
        EXPECT_EQ(capture.warnings()[0],
                  "Core/IObjectRegistry.h(" + c.line + "): [getObject] Exception thrown! " + c.message);
    }
}

TEST(ObjectRegistry, OptionalLookupTreatsWrongTypeAsAbsent)
{
    ObjectRegistry registry;
    registry.addRegisteredObject("OTHER", std::make_shared<Other>());
    registry.addRegisteredObject("GREETER", std::make_shared<Greeter>());
    LogCapture capture;
    EXPECT_EQ(registry.getObjectIfAvailable<IGreeter>("OTHER"), nullptr);
    EXPECT_EQ(registry.getObjectIfAvailable<IGreeter>("MISSING"), nullptr);
    EXPECT_NE(registry.getObjectIfAvailable<IGreeter>("GREETER"), nullptr);
    // Not even the wrong type leaves a log entry of any level.
    EXPECT_TRUE(capture.entries().empty());
}

TEST(ObjectRegistry, LaterRegistrationReplacesAndReleaseDropsAll)
{
    ObjectRegistry registry;
    auto first = std::make_shared<Greeter>();
    auto second = std::make_shared<Greeter>();
    registry.addRegisteredObject("GREETER", first);
    registry.addRegisteredObject("GREETER", second);
    EXPECT_EQ(registry.getObject<IGreeter>("GREETER").get(), static_cast<IGreeter*>(second.get()));
    // Only the local pointer is left, so the registry let go of the replaced object.
    EXPECT_EQ(first.use_count(), 1);

    registry.releaseRegisteredObjects();
    EXPECT_EQ(second.use_count(), 1);
    EXPECT_EQ(registry.findRegisteredObject("GREETER"), nullptr);
}

TEST(BaseException, ThrowSiteConventionLogsOnceBeforeThrowing)
{
    LogCapture capture;
    bool loggedBeforeCatch = false;
    try {
        throwAt("Some/File.h", "12", "doIt", "it failed");
    } catch (const BaseException& e) {
        // Read inside the handler, this shows that the warning was written before the exception
        // arrived and not by catching it.
        loggedBeforeCatch = capture.warnings().size() == 1;
        // Exceptions may be copied while being thrown or stored, so a copy must keep the message
        // and all three parts of the throw site.
        const BaseException copy(e);
        for (const BaseException* ex : {&e, &copy}) {
            EXPECT_STREQ(ex->what(), "it failed");
            EXPECT_EQ(ex->sourceFile(), "Some/File.h");
            EXPECT_EQ(ex->sourceLine(), "12");
            EXPECT_EQ(ex->functionName(), "doIt");
        }
    }
    EXPECT_TRUE(loggedBeforeCatch);
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_EQ(capture.warnings()[0], "Some/File.h(12): [doIt] Exception thrown! it failed");
}

TEST(BaseException, WarningWithoutThrowHasNoThrownMarker)
{
    LogCapture capture;
    warnAt("A.cpp", "3", "f", "careful");
    ASSERT_EQ(capture.warnings().size(), 1u);
    // The same format as for a throw, only without "Exception thrown!", so the log tells a mere
    // warning from a failure.
    EXPECT_EQ(capture.warnings()[0], "A.cpp(3): [f] careful");
}
