// IAsyncRequestFactory, which makes the Core asynchronous requests (FileSystem::AsyncRequest).
#pragma once

#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/IRegisteredObject.h>

#include <QString>

#include <memory>

namespace JXV {

// Makes the Core asynchronous requests (FileSystem::AsyncRequest).
class IAsyncRequestFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ASYNC_REQUEST_FACTORY";

    // A request named name, not started, aborted when it has not ended timeoutSeconds after its start.
    virtual std::shared_ptr<FileSystem::IAsyncRequest> createRequest(const QString& name, float timeoutSeconds) = 0;
};

} // namespace JXV
