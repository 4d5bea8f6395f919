// The exception for contents of an online source that this computer cannot supply, with their paths.
#pragma once

#include <Core/BaseException.h>
#include <Core/FileSystem/IPath.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::content {

// Content of an online source that this computer cannot supply, carrying the missing contents' paths.
class OnlineContentDeserializationException : public BaseException
{
public:
    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;

    explicit OnlineContentDeserializationException(PathList paths = {})
        : BaseException("Failed to copy/paste online content between instances."), m_paths(std::move(paths))
    {
    }

    const PathList& paths() const { return m_paths; }

private:
    PathList m_paths;
};

} // namespace JXV::content
