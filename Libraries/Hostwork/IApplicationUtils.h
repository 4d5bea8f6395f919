// IApplicationUtils, the per-user data folder <application data>/[subFolder/]name, created when missing.
#pragma once

#include <Core/FileSystem/IPath.h>

#include <QString>

#include <memory>
#include <optional>

namespace JXV::Hostwork {

class IApplicationUtils
{
public:
    static constexpr const char* ID = "APPLICATION_UTILS";

    virtual ~IApplicationUtils() = default;
    // The per-user data folder <application data>/[subFolder/]name, created when missing.
    virtual std::shared_ptr<FileSystem::IPath> userAppDataDir(const QString& name,
                                                              const std::optional<QString>& subFolder) const = 0;
};

} // namespace JXV::Hostwork
