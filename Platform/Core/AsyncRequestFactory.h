// AsyncRequestFactory, which makes the Core asynchronous requests.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IAsyncRequestFactory.h>

namespace JXV {

// Makes FileSystem::AsyncRequest objects.
class JXV_CORE_EXPORT AsyncRequestFactory : public IAsyncRequestFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<FileSystem::IAsyncRequest> createRequest(const QString& name, float timeoutSeconds) override;
};

} // namespace JXV
