// IContentOnlineSearchAL, the content browser's keyword search extended to the online picture service.
#pragma once
// The content browser's keyword search extended to the online picture service, page by page
// ("CONTENT_ONLINE_SEARCH_AL_ID").

#include <Content/IOnlineContentSource.h>

#include <Core/IRegisteredObject.h>
#include <Core/ISwitchable.h>

#include <functional>
#include <memory>

namespace JXV::content::AL {

class IContentOnlineSearchAL : public virtual IRegisteredObject, public virtual ISwitchable
{
public:
    static constexpr const char* ID = "CONTENT_ONLINE_SEARCH_AL_ID";

    virtual bool isActive() const = 0;
    virtual nod::connection connectStateChanged(std::function<void(bool)> slot) = 0;
    virtual void fetchMore() = 0;
    virtual nod::connection connectMoreAvailableChanged(std::function<void(bool)> slot) = 0;
    virtual nod::connection connectFirstFetchMoreResultsReceived(std::function<void()> slot) = 0;
    virtual nod::connection
    connectErrorOccured(std::function<void(std::shared_ptr<IOnlineContentSource>, int)> slot) = 0;
};

} // namespace JXV::content::AL
