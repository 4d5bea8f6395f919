// DorvaneApplication, the application object the host and the converter make.
#pragma once

#include <Hostwork/HostworkExport.h>
#include <Hostwork/IDorvaneApplication.h>

#include <vector>

namespace JXV {
class LibraryHandler;
}

namespace JXV::Hostwork {

class JXV_HOSTWORK_EXPORT DorvaneApplication : public virtual IDorvaneApplication
{
public:
    // The names are kept as given; the program path and the arguments after it are
    // normalised to NFC. argv is read here only and not kept beyond its pointer.
    DorvaneApplication(int& argc, char** argv, const std::string& applicationName, const std::string& companyName,
                       const std::string& companyShortName);
    // No arguments and no names, with a library handler created at once.
    DorvaneApplication();
    DorvaneApplication(const DorvaneApplication&) = delete;
    DorvaneApplication& operator=(const DorvaneApplication&) = delete;
    ~DorvaneApplication() override;

    std::optional<std::int32_t> initApplication(const QStringList& libraries) override;
    nod::connection connectPostInitApplication(Callback callback) const override;
    void finalCleanup() override;
    nod::connection connectPreCloseApplication(Callback callback) const override;

    const std::string& applicationName() const override;
    const std::string& applicationPath() const override;
    const std::string& companyName() const override;
    const std::string& companyShortName() const override;

    std::shared_ptr<IObjectRegistry> objectRegistry() const override;
    nod::connection connectPostInitLibraryHandler(Callback callback) const override;

    std::size_t commandLineArgCount() const override;
    std::optional<std::string> commandLineArgAt(std::size_t index) const override;
    bool hasCommandLineParam(const std::string& name) const override;
    std::optional<std::string> commandLineParamValueAsString(const std::string& name) const override;
    std::optional<std::int32_t> commandLineParamValueAsInt(const std::string& name) const override;

    std::shared_ptr<LibraryHandler> libraryHandler() const;
    const std::vector<std::string>& commandLineArgs() const;
    // The first argument equal to name (ASCII case ignored), or the end of commandLineArgs().
    std::vector<std::string>::const_iterator commandLineParam(const std::string& name) const;

protected:
    // Start-up work of a derived application, run after the post-init-library-handler callbacks.
    virtual std::optional<std::int32_t> internalInit();
    // Clean-up work of a derived application, run before the registry releases its services.
    virtual void internalCleanup();

private:
    std::int32_t m_argc = 0;
    char** m_argv = nullptr;
    std::vector<std::string> m_commandLineArgs;
    std::shared_ptr<LibraryHandler> m_libraryHandler;
    nod::signal<void()> m_postInitLibraryHandlerSignal;
    nod::signal<void()> m_postInitApplicationSignal;
    nod::signal<void()> m_preCloseApplicationSignal;
    std::string m_applicationName;
    std::string m_applicationPath;
    std::string m_companyName;
    std::string m_companyShortName;
};

} // namespace JXV::Hostwork
