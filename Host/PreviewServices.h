// The services the companion preview needs of the host: exporters, a recording browser, the instance check.
#pragma once

#include <Host/HostServicesExport.h>

#include <Core/IObjectRegistry.h>
#include <Core/IWebBrowserWrapper.h>

#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace JXV::Host {

// The host's browser: it never starts one, it records each address it was asked to open.
class JXV_HOSTSERVICES_EXPORT RecordingWebBrowserWrapper : public IWebBrowserWrapper, public AbstractRegisteredObject
{
public:
    bool isBrowserAvailable(int browserKind) const override;
    bool openUrl(const QString& url, const std::vector<int>& browserKinds) override;

    std::vector<QString> openedAddresses() const;

private:
    mutable std::mutex m_mutex;
    std::vector<QString> m_opened;
};

// Registers the services the companion preview needs of the host: the tablet and board exporters, the
// browser and the primary-instance checker. False for any other id.
bool registerPreviewService(const std::string& id, IObjectRegistry& registry);

} // namespace JXV::Host
