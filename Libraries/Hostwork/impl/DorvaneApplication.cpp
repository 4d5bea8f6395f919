/*
 * Keeps the program's names and command line and takes the application through start-up and
 * shut-down. The constructor copies the arguments as NFC text, so later lookups do not touch argv.
 * initApplication builds the library handler, registers this object and fires the two start-up
 * signals around internalInit; finalCleanup runs the pre-close callbacks and internalCleanup first
 * and drops the handler last. Subclasses add their own work in internalInit and internalCleanup,
 * which do nothing here. The lookups by parameter name share one search, commandLineParam.
 */
#include <Hostwork/DorvaneApplication.h>

#include <Hostwork/impl/ApplicationWrapper.h>

#include <Core/BaseException.h>
#include <Core/LibraryHandler.h>

#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace JXV::Hostwork {

namespace {

// NFC form of a command-line text; text that is not valid UTF-8 keeps its bytes.
std::string normalizedToNfc(const char* text)
{
    // A null pointer gives empty text, so argc 0 with the standard null at argv[0] leaves the path
    // empty.
    if (!text)
        return {};
    utf8proc_uint8_t* normalized = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text));
    if (!normalized)
        return text;
    // utf8proc allocates its result with malloc, so the text is copied first and the buffer then
    // released with free.
    std::string result(reinterpret_cast<const char*>(normalized));
    std::free(normalized);
    return result;
}

// Byte-wise equality with ASCII letters folded by the C library (bytes as unsigned char,
// since char is signed here).
bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test must come first because std::equal reads b for the whole length of a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A whole decimal 32-bit integer: an optional minus sign and at least one digit, nothing else.
std::optional<std::int32_t> parseInt32(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and stops at the first non-digit. "12a"
    // yields 12 with position short of end, so it is refused; "+5", empty text and the
    // out-of-range 2147483648 fail through error.
    const auto [position, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || position != end)
        return std::nullopt;
    return value;
}

} // namespace

DorvaneApplication::DorvaneApplication(int& argc, char** argv, const std::string& applicationName,
                                       const std::string& companyName, const std::string& companyShortName)
    : m_argc(argc),
      m_argv(argv),
      m_applicationName(applicationName),
      m_companyName(companyName),
      m_companyShortName(companyShortName)
{
    if (!m_argv)
        return;
    m_applicationPath = normalizedToNfc(m_argv[0]);
    if (m_argc > 1)
        m_commandLineArgs.reserve(static_cast<std::size_t>(m_argc - 1));
    // Starts at 1 because argv[0] is the program path: argc 3 stores two arguments, with argv[1]
    // at index 0.
    for (int i = 1; i < m_argc; ++i)
        m_commandLineArgs.push_back(normalizedToNfc(m_argv[i]));
}

// Holds a library handler from the start, whereas the other constructor leaves objectRegistry
// empty until initApplication.
DorvaneApplication::DorvaneApplication() : m_libraryHandler(std::make_shared<LibraryHandler>(QString())) {}

DorvaneApplication::~DorvaneApplication() = default;

std::optional<std::int32_t> DorvaneApplication::initApplication(const QStringList& libraries)
{
    m_libraryHandler = std::make_shared<LibraryHandler>(QString());
    m_libraryHandler->loadConfiguration(libraries);

    const std::shared_ptr<IObjectRegistry> registry = objectRegistry();
    if (!registry)
        JXV_THROW(BaseException, "The application has no object registry");
    // Registered before the signals and internalInit, so code run by them can already fetch the
    // application from the registry.
    registry->addRegisteredObject(IApplicationWrapper::ID, std::make_shared<ApplicationWrapper>(this));

    m_postInitLibraryHandlerSignal();
    const std::optional<std::int32_t> result = internalInit();
    m_postInitApplicationSignal();
    return result;
}

nod::connection DorvaneApplication::connectPostInitApplication(Callback callback) const
{
    return m_postInitApplicationSignal.connect(std::move(callback));
}

void DorvaneApplication::finalCleanup()
{
    // Callbacks and internalCleanup run while the registry still holds its services, so they can
    // use them one last time.
    m_preCloseApplicationSignal();
    internalCleanup();
    if (!m_libraryHandler)
        return;
    // objectRegistry hands out shared pointers, so a caller may keep the registry alive beyond the
    // handler; releasing the services explicitly does not depend on that.
    if (const auto registry = m_libraryHandler->getObjectRegistry())
        registry->releaseRegisteredObjects();
    m_libraryHandler.reset();
}

nod::connection DorvaneApplication::connectPreCloseApplication(Callback callback) const
{
    return m_preCloseApplicationSignal.connect(std::move(callback));
}

const std::string& DorvaneApplication::applicationName() const { return m_applicationName; }
const std::string& DorvaneApplication::applicationPath() const { return m_applicationPath; }
const std::string& DorvaneApplication::companyName() const { return m_companyName; }
const std::string& DorvaneApplication::companyShortName() const { return m_companyShortName; }

std::shared_ptr<IObjectRegistry> DorvaneApplication::objectRegistry() const
{
    return m_libraryHandler ? m_libraryHandler->getObjectRegistry() : nullptr;
}

nod::connection DorvaneApplication::connectPostInitLibraryHandler(Callback callback) const
{
    return m_postInitLibraryHandlerSignal.connect(std::move(callback));
}

std::size_t DorvaneApplication::commandLineArgCount() const { return m_commandLineArgs.size(); }

std::optional<std::string> DorvaneApplication::commandLineArgAt(std::size_t index) const
{
    if (index >= m_commandLineArgs.size())
        return std::nullopt;
    return m_commandLineArgs[index];
}

bool DorvaneApplication::hasCommandLineParam(const std::string& name) const
{
    return commandLineParam(name) != m_commandLineArgs.end();
}

std::optional<std::string> DorvaneApplication::commandLineParamValueAsString(const std::string& name) const
{
    auto param = commandLineParam(name);
    // The increment relies on the first test having ruled out end. With arguments "-lang" and
    // "de", asking for "-LANG" gives "de"; with "-lang" as the last argument there is no value.
    if (param == m_commandLineArgs.end() || ++param == m_commandLineArgs.end())
        return std::nullopt;
    return *param;
}

std::optional<std::int32_t> DorvaneApplication::commandLineParamValueAsInt(const std::string& name) const
{
    const std::optional<std::string> text = commandLineParamValueAsString(name);
    if (!text)
        return std::nullopt;
    const std::optional<std::int32_t> value = parseInt32(*text);
    // A missing value has already returned without a message; the warning is for text that is
    // there but is not an integer.
    if (!value)
        JXV_WARN("Failed to convert '" + *text + "' to int.");
    return value;
}

std::shared_ptr<LibraryHandler> DorvaneApplication::libraryHandler() const { return m_libraryHandler; }

const std::vector<std::string>& DorvaneApplication::commandLineArgs() const { return m_commandLineArgs; }

std::vector<std::string>::const_iterator DorvaneApplication::commandLineParam(const std::string& name) const
{
    // When a parameter is repeated, the first occurrence wins.
    return std::find_if(m_commandLineArgs.begin(), m_commandLineArgs.end(),
                        [&name](const std::string& argument) { return equalIgnoringCase(argument, name); });
}

std::optional<std::int32_t> DorvaneApplication::internalInit() { return std::nullopt; }

void DorvaneApplication::internalCleanup() {}

} // namespace JXV::Hostwork
