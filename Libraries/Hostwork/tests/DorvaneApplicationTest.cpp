/*
 * Tests DorvaneApplication in three areas: command line queries, the names it is given, and its
 * life from initApplication to finalCleanup. The command line tests build an application from an
 * argument list and compare lookups and logged warnings with tables of cases. The lifecycle tests
 * first write a configuration file and point VELMORA_CONFIG at it, then let callbacks and
 * overridden hooks append to one shared event list. Comparing that list with the expected one
 * checks both the order of the phases and what the object registry holds during each of them.
 */
#include "TestSupport.h"

#include <Hostwork/IApplicationUtils.h>
#include <Hostwork/IApplicationWrapper.h>
#include <Hostwork/DorvaneApplication.h>

#include <Core/IApplicationMemory.h>
#include <Core/LogCapture.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

using namespace JXV;
using namespace JXV::Hostwork;
using Testing::Arguments;

namespace {

// expectIntWarning compares this text literally, so it has to follow the path of the source that
// logs the warning.
const std::string kIntWarningSource = "Libraries/Hostwork/impl/DorvaneApplication.cpp";

// The returned object is constructed directly in the caller's variable, so no copy or move takes
// place. The argument pointers belong to the caller's Arguments object.
DorvaneApplication makeApplication(Arguments& arguments)
{
    return DorvaneApplication(arguments.count, arguments.pointers.data(), "App", "Company", "Co");
}

// The whole warning line: "<file>(<line>): [commandLineParamValueAsInt] Failed to convert '<text>' to int."
void expectIntWarning(const std::string& line, const std::string& text)
{
    const std::string head = kIntWarningSource + "(";
    const std::string tail = "): [commandLineParamValueAsInt] Failed to convert '" + text + "' to int.";
    // The line is matched from both ends and the rest must be digits, so the check survives a
    // shifted line number in the logging source. The strict comparison keeps the substr calls
    // below in range and leaves at least one character for the number. A failure here returns from
    // this helper but does not end the calling test.
    ASSERT_GT(line.size(), head.size() + tail.size()) << line;
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    const std::string lineNumber = line.substr(head.size(), line.size() - head.size() - tail.size());
    EXPECT_FALSE(lineNumber.empty());
    EXPECT_EQ(lineNumber.find_first_not_of("0123456789"), std::string::npos) << line;
}

} // namespace

TEST(DorvaneApplicationCommandLine, ProgramPathOnly)
{
    Arguments arguments({"/usr/bin/app"});
    LogCapture log;
    DorvaneApplication application(arguments.count, arguments.pointers.data(), "App", "Company", "Co");

    // The program path is kept apart from the arguments, so a list with one entry counts as zero
    // arguments and index 0 is already out of range.
    EXPECT_EQ(application.commandLineArgCount(), 0u);
    EXPECT_FALSE(application.commandLineArgAt(0));
    EXPECT_FALSE(application.hasCommandLineParam("-n"));
    EXPECT_FALSE(application.commandLineParamValueAsString("-n"));
    EXPECT_FALSE(application.commandLineParamValueAsInt("-n"));
    // A failed search returns the end iterator of commandLineArgs, so callers must compare before
    // they dereference.
    EXPECT_EQ(application.commandLineParam("-n"), application.commandLineArgs().end());
    EXPECT_EQ(application.applicationPath(), "/usr/bin/app");
    EXPECT_TRUE(log.warnings().empty());
}

TEST(DorvaneApplicationCommandLine, Queries)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string name;
        bool found;
        // Empty both for a parameter that is not there and for one that is found as the last
        // argument; the found flag tells the two apart.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {{"-Source", "a.txt"}, "-source", true, "a.txt"},
        {{"-Source", "a.txt"}, "-SOURCE", true, "a.txt"},
        {{"-Source", "a.txt"}, "-sourc", false, std::nullopt},
        {{"-Source", "a.txt"}, "Source", false, std::nullopt},   // a leading dash is part of the name
        {{"--n", "1"}, "-n", false, std::nullopt},
        {{"-n", "5", "-n", "6"}, "-n", true, "5"},               // only the first match counts
        {{"x", "-n"}, "-n", true, std::nullopt},                 // last argument: no value
        {{"-n", "-n"}, "-n", true, "-n"},
        {{"-\xC3\x84", "v"}, "-\xC3\xA4", false, std::nullopt},  // only ASCII letters fold
        {{"-\xC3\x84", "v"}, "-\xC3\x84", true, "v"},
        {{"-A\xC3\x84", "v"}, "-a\xC3\x84", true, "v"},
    };
    for (const Case& c : cases) {
        // The first entry takes the place of the program path, so the case's own arguments start
        // at index 0.
        std::vector<std::string> texts{"app"};
        texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
        Arguments arguments(texts);
        auto application = makeApplication(arguments);
        SCOPED_TRACE(c.name + " in " + texts.back());
        EXPECT_EQ(application.hasCommandLineParam(c.name), c.found);
        EXPECT_EQ(application.commandLineParamValueAsString(c.name), c.value);
    }
}

TEST(DorvaneApplicationCommandLine, ArgumentsByIndex)
{
    Arguments arguments({"app", "first", "second"});
    auto application = makeApplication(arguments);
    EXPECT_EQ(application.commandLineArgCount(), 2u);
    EXPECT_EQ(application.commandLineArgAt(0), "first");
    EXPECT_EQ(application.commandLineArgAt(1), "second");
    EXPECT_FALSE(application.commandLineArgAt(2));
    // The largest index catches a range check that adds one to skip the program path: SIZE_MAX + 1
    // wraps to 0 and would pass as valid.
    EXPECT_FALSE(application.commandLineArgAt(SIZE_MAX));
    // The distance from the beginning gives the position: "SECOND" matches "second" without regard
    // to case at index 1.
    EXPECT_EQ(application.commandLineParam("SECOND") - application.commandLineArgs().begin(), 1);
}

TEST(DorvaneApplicationCommandLine, IntegerValues)
{
    struct Case
    {
        std::string text;
        std::optional<std::int32_t> value;
    };
    // Accepted text is an optional minus followed by digits whose value fits 32 bits. The range
    // decides, not the length: a long run of zeros before 42 still gives 42, while 2147483648, one
    // above the maximum, is refused. A plus sign, blanks and trailing characters are refused as
    // well.
    const Case cases[] = {
        {"42", 42},
        {"007", 7},
        {"-0", 0},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"0000000000000000000042", 42},
        {"+7", std::nullopt},
        {"7x", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
        {"--7", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // The parameter is stored as "-N" but asked for as "-n", so the integer query is also
        // checked for ignoring case.
        Arguments arguments({"app", "-N", c.text});
        auto application = makeApplication(arguments);
        // Capturing starts after construction, so the count below covers just the conversion.
        LogCapture log;
        EXPECT_EQ(application.commandLineParamValueAsInt("-n"), c.value);
        const auto warnings = log.warnings();
        if (c.value) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // The size must be asserted before front() is called, which is undefined on an empty
            // list. One failed conversion may log exactly one warning.
            ASSERT_EQ(warnings.size(), 1u);
            expectIntWarning(warnings.front(), c.text);
        }
    }
}

TEST(DorvaneApplicationCommandLine, MissingIntegerValueLogsNothing)
{
    // A value that is absent is not a failed conversion. "-n" is found but has nothing after it,
    // and "-m" is not found; both give an empty result without a warning, unlike an empty string
    // given as the value.
    Arguments arguments({"app", "-n"});
    auto application = makeApplication(arguments);
    LogCapture log;
    EXPECT_FALSE(application.commandLineParamValueAsInt("-n"));
    EXPECT_FALSE(application.commandLineParamValueAsInt("-m"));
    EXPECT_TRUE(log.warnings().empty());
}

TEST(DorvaneApplicationNames, ArgumentsComposedNamesUnchanged)
{
    // Both spellings look the same on screen but differ in bytes: the decomposed one ends in 65 CC
    // 81, the composed one in C3 A9. The byte comparisons below therefore show which texts were
    // normalized.
    const std::string decomposed = "Cafe\xCC\x81";   // e + combining acute accent
    const std::string composed = "Caf\xC3\xA9";
    Arguments arguments({"/opt/" + decomposed, decomposed, "-x", "\xFF\xFE"});
    DorvaneApplication application(arguments.count, arguments.pointers.data(), decomposed, decomposed + " GmbH",
                                   decomposed);

    EXPECT_EQ(application.applicationPath(), "/opt/" + composed);
    EXPECT_EQ(application.commandLineArgAt(0), composed);
    // Matches because the argument was composed beforehand and the ASCII letters fold; the
    // accented letter itself must be equal byte for byte.
    EXPECT_TRUE(application.hasCommandLineParam("CAF\xC3\xA9"));
    // Text that is not UTF-8 keeps its bytes.
    EXPECT_EQ(application.commandLineParamValueAsString("-x"), "\xFF\xFE");
    // Names handed to the constructor are returned byte for byte, so they stay decomposed although
    // the same text is composed when it arrives as an argument.
    EXPECT_EQ(application.applicationName(), decomposed);
    EXPECT_EQ(application.companyName(), decomposed + " GmbH");
    EXPECT_EQ(application.companyShortName(), decomposed);
}

namespace {

// Runs each test against a configuration file with in-memory application memory.
class DorvaneApplicationLifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        useConfiguration({}, {});
    }

    // A test may call this again to replace the empty configuration from SetUp. The same file path
    // is used, and emplace ends the previous environment setting before it makes the new one. Call
    // it before creating the application that is to use the configuration.
    void useConfiguration(const QStringList& searchPaths, const std::vector<LibraryHandler::Request>& requests)
    {
        const QString fileName = m_folder.filePath("velmora.json");
        Testing::writeConfigurationFile(fileName, searchPaths, requests);
        m_environment.emplace("VELMORA_CONFIG", fileName.toLocal8Bit());
    }

    QTemporaryDir m_folder;
    std::optional<Testing::ScopedEnvironment> m_environment;
};

// Records start-up and shut-down in one list, as the callbacks see it.
class RecordingApplication : public DorvaneApplication
{
public:
    explicit RecordingApplication(std::vector<std::string>& events, std::optional<std::int32_t> initResult = {})
        : m_events(events), m_initResult(initResult)
    {
    }

    // Tells three states apart: no registry at all, as after finalCleanup, a registry without the
    // wrapper, and one that holds it. It is public so that the callbacks in the tests can record
    // it too.
    std::string registryState() const
    {
        const auto registry = objectRegistry();
        if (!registry)
            return "no registry";
        return registry->findRegisteredObject(IApplicationWrapper::ID) ? "registered" : "unregistered";
    }

protected:
    // The value returned here is what initApplication hands back to its caller, for example 7 in
    // the order test.
    std::optional<std::int32_t> internalInit() override
    {
        m_events.push_back("internalInit " + registryState());
        return m_initResult;
    }
    void internalCleanup() override { m_events.push_back("internalCleanup " + registryState()); }

private:
    // Held by reference, so the tests declare the list before the application and it outlives the
    // hooks that write to it.
    std::vector<std::string>& m_events;
    std::optional<std::int32_t> m_initResult;
};

} // namespace

TEST_F(DorvaneApplicationLifecycle, InitApplicationOrder)
{
    std::vector<std::string> events;
    RecordingApplication application(events, 7);
    // The connections are made out of phase order on purpose. The expected list shows that the
    // phase decides first, and that callbacks of the same phase run in the order they were
    // connected.
    application.connectPostInitApplication([&] { events.push_back("postInitApplication 1"); });
    application.connectPostInitLibraryHandler([&] { events.push_back("postInitLibraryHandler " + application.registryState()); });
    application.connectPostInitApplication([&] { events.push_back("postInitApplication 2"); });
    auto skipped = application.connectPostInitApplication([&] { events.push_back("disconnected"); });
    skipped.disconnect();
    // Must not show up in the list below, because it belongs to finalCleanup and not to start-up.
    application.connectPreCloseApplication([&] { events.push_back("preClose"); });

    EXPECT_EQ(application.initApplication({}), 7);
    EXPECT_EQ(events, (std::vector<std::string>{"postInitLibraryHandler registered", "internalInit registered",
                                                "postInitApplication 1", "postInitApplication 2"}));

    const auto wrapper = application.objectRegistry()->getObject<IApplicationWrapper>(IApplicationWrapper::ID);
    EXPECT_EQ(wrapper->application(), static_cast<IDorvaneApplication*>(&application));
    EXPECT_EQ(application.objectRegistry(), application.libraryHandler()->getObjectRegistry());
    application.finalCleanup();
}

TEST_F(DorvaneApplicationLifecycle, BaseApplicationReturnsEmptyAndReplacesItsHandler)
{
    DorvaneApplication application;
    // Keeping this pointer holds the first handler alive, so its address cannot be reused and the
    // inequality below really means a new handler. It also allows its registry to be inspected
    // afterwards.
    const auto firstHandler = application.libraryHandler();
    ASSERT_TRUE(firstHandler);
    EXPECT_EQ(application.initApplication({}), std::nullopt);
    EXPECT_NE(application.libraryHandler(), firstHandler);
    EXPECT_TRUE(application.objectRegistry()->findRegisteredObject(IApplicationWrapper::ID));
    EXPECT_FALSE(firstHandler->getObjectRegistry()->findRegisteredObject(IApplicationWrapper::ID));
    application.finalCleanup();
}

TEST_F(DorvaneApplicationLifecycle, FinalCleanupReleasesAfterPreCloseCallbacks)
{
    std::vector<std::string> events;
    RecordingApplication application(events);
    application.initApplication({});
    // The registry is held here beyond the cleanup. The wrapper can then only expire because the
    // registry was emptied, not because the registry itself was destroyed.
    const auto registry = application.objectRegistry();
    // A weak pointer observes the wrapper without prolonging its life; a shared one would make the
    // expiry check fail.
    std::weak_ptr<IRegisteredObject> wrapper = registry->findRegisteredObject(IApplicationWrapper::ID);
    ASSERT_FALSE(wrapper.expired());
    events.clear();

    application.connectPreCloseApplication([&] {
        // Services are still registered here.
        const auto currentRegistry = application.objectRegistry();
        // Taken on the second cleanup, when the application has already given up its registry.
        if (!currentRegistry) {
            events.push_back("preClose without registry");
            return;
        }
        const auto stillThere = currentRegistry->getObject<IApplicationWrapper>(IApplicationWrapper::ID);
        events.push_back(stillThere->application() == &application ? "preClose with wrapper" : "preClose wrong");
    });
    application.finalCleanup();
    // The wrapper is available to the callback and still registered in internalCleanup, so the
    // release has to come after both.
    EXPECT_EQ(events, (std::vector<std::string>{"preClose with wrapper", "internalCleanup registered"}));
    EXPECT_TRUE(wrapper.expired());
    EXPECT_FALSE(registry->findRegisteredObject(IApplicationWrapper::ID));
    EXPECT_FALSE(registry->findRegisteredObject(IApplicationMemory::ID));
    EXPECT_FALSE(application.libraryHandler());
    EXPECT_FALSE(application.objectRegistry());

    // A second cleanup runs the callbacks and the hook again, and nothing more.
    events.clear();
    application.finalCleanup();
    EXPECT_EQ(events, (std::vector<std::string>{"preClose without registry", "internalCleanup no registry"}));
}

TEST_F(DorvaneApplicationLifecycle, FailedLibraryLoadPassesThrough)
{
    std::vector<std::string> events;
    RecordingApplication application(events);
    application.connectPostInitLibraryHandler([&] { events.push_back("postInitLibraryHandler"); });
    application.connectPostInitApplication([&] { events.push_back("postInitApplication"); });
    LogCapture log;
    try {
        application.initApplication({"NoSuchHostworkTestLibrary"});
        FAIL() << "no exception";
    } catch (const BaseException& exception) {
        EXPECT_NE(std::string(exception.what()).find("NoSuchHostworkTestLibrary"), std::string::npos);
    }
    // Loading fails before the first phase is announced, so neither the callbacks nor internalInit
    // have added an entry.
    EXPECT_TRUE(events.empty());
    // The new handler stays, without "APPLICATION".
    ASSERT_TRUE(application.objectRegistry());
    EXPECT_FALSE(application.objectRegistry()->findRegisteredObject(IApplicationWrapper::ID));
}

TEST_F(DorvaneApplicationLifecycle, LoadsHostworkThroughTheHandler)
{
    // The request ties the object id to the library name and the search path tells where to find
    // it. Both must be in place before the application is created.
    useConfiguration({HOSTWORK_LIBRARY_DIR}, {{"Hostwork", IApplicationUtils::ID}});
    std::vector<std::string> events;
    RecordingApplication application(events);
    application.connectPostInitLibraryHandler([&] {
        // Checked inside the callback because the library's objects have to be available as soon
        // as postInitLibraryHandler runs, ahead of internalInit.
        const bool utils = static_cast<bool>(
            application.objectRegistry()->getObjectIfAvailable<IApplicationUtils>(IApplicationUtils::ID));
        events.push_back(std::string("postInitLibraryHandler ") + (utils ? "with utils" : "without utils"));
    });
    application.connectPostInitApplication([&] { events.push_back("postInitApplication"); });

    application.initApplication({"Hostwork"});
    EXPECT_EQ(events, (std::vector<std::string>{"postInitLibraryHandler with utils", "internalInit registered",
                                                "postInitApplication"}));
    const auto registry = application.objectRegistry();
    // Weak again, so that the test's own pointer does not keep an object from the library alive
    // through finalCleanup.
    std::weak_ptr<IApplicationUtils> utils = registry->getObject<IApplicationUtils>(IApplicationUtils::ID);
    EXPECT_EQ(registry->getRegisteredObject(IApplicationUtils::ID)->objectID(), IApplicationUtils::ID);
    EXPECT_EQ(registry->getRegisteredObject(IApplicationWrapper::ID)->objectID(), IApplicationWrapper::ID);
    ASSERT_EQ(application.libraryHandler()->loadedLibraries().size(), 1);
    EXPECT_TRUE(application.libraryHandler()->loadedLibraries().front().endsWith("/libHostwork.so"));

    application.finalCleanup();
    EXPECT_TRUE(utils.expired());
    EXPECT_FALSE(registry->findRegisteredObject(IApplicationUtils::ID));
    EXPECT_FALSE(registry->findRegisteredObject(IApplicationWrapper::ID));
}
