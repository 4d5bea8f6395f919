/*
 * Makes a new request on each call, handing name and timeout through unchanged.
 */
#include <Core/AsyncRequestFactory.h>

#include <Core/FileSystem/AsyncRequest.h>

namespace JXV {

std::shared_ptr<FileSystem::IAsyncRequest> AsyncRequestFactory::createRequest(const QString& name, float timeoutSeconds)
{
    return std::make_shared<FileSystem::AsyncRequest>(name, timeoutSeconds);
}

} // namespace JXV
