// IWebBrowserWrapper ("WEB_BROWSER_WRAPPER"), the host's way of opening an address in a web browser.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QString>

#include <vector>

namespace JXV {

// The host's way of opening an address in a web browser ("WEB_BROWSER_WRAPPER").
class IWebBrowserWrapper : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "WEB_BROWSER_WRAPPER";

    ~IWebBrowserWrapper() override = default;

    // Whether a browser of the given kind can be opened here.
    virtual bool isBrowserAvailable(int browserKind) const = 0;
    // Opens url in the first available browser of the listed kinds; false when none opened.
    virtual bool openUrl(const QString& url, const std::vector<int>& browserKinds) = 0;
};

} // namespace JXV
