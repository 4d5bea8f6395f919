// IDiskSpace ("SPACE_ID"), the free space of the volume a path lies on.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <cstdint>
#include <memory>

namespace JXV::FileSystem {

// The free space of the volume a path lies on ("SPACE_ID").
class IDiskSpace : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "SPACE_ID";

    // Bytes available to this user at the path (or, for a path that does not exist yet, at its
    // nearest existing parent); 0 when unknown.
    virtual std::uint64_t freeBytes(const std::shared_ptr<IPath>& path) const = 0;
};

} // namespace JXV::FileSystem
