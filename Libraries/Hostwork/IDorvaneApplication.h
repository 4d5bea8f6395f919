// IDorvaneApplication, the application object: names, command line, library loading, start and shut-down.
#pragma once

#include <nod/nod.hpp>

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Hostwork {

// The application object the host creates first: names, command line, library loading
// and the start-up and shut-down notifications.
class IDorvaneApplication
{
public:
    using Callback = std::function<void()>;

    virtual ~IDorvaneApplication() = default;

    // Loads the configured libraries, registers "APPLICATION" and runs the start-up
    // callbacks; returns what internalInit returned.
    virtual std::optional<std::int32_t> initApplication(const QStringList& libraries) = 0;
    virtual nod::connection connectPostInitApplication(Callback callback) const = 0;
    // Runs the pre-close callbacks, then releases every registered service.
    virtual void finalCleanup() = 0;
    virtual nod::connection connectPreCloseApplication(Callback callback) const = 0;

    virtual const std::string& applicationName() const = 0;
    virtual const std::string& applicationPath() const = 0;
    virtual const std::string& companyName() const = 0;
    virtual const std::string& companyShortName() const = 0;

    // Empty while the application holds no library handler.
    virtual std::shared_ptr<IObjectRegistry> objectRegistry() const = 0;
    virtual nod::connection connectPostInitLibraryHandler(Callback callback) const = 0;

    // The arguments after the program path; index 0 is the first of them.
    virtual std::size_t commandLineArgCount() const = 0;
    virtual std::optional<std::string> commandLineArgAt(std::size_t index) const = 0;
    // A parameter is a whole argument, matched with ASCII letters in either case.
    virtual bool hasCommandLineParam(const std::string& name) const = 0;
    // The argument right after the first match of the parameter.
    virtual std::optional<std::string> commandLineParamValueAsString(const std::string& name) const = 0;
    // As commandLineParamValueAsString, when that text is a whole 32-bit decimal integer.
    virtual std::optional<std::int32_t> commandLineParamValueAsInt(const std::string& name) const = 0;
};

} // namespace JXV::Hostwork
