// The free disk space of a path and lockers kept as lock files in one folder.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IDiskSpace.h>
#include <Core/ILockerFactory.h>

namespace JXV {

namespace FileSystem {

class JXV_CORE_EXPORT DiskSpace : public IDiskSpace, public AbstractRegisteredObject
{
public:
    std::uint64_t freeBytes(const std::shared_ptr<IPath>& path) const override;
};

} // namespace FileSystem

// Lockers as lock files in one folder (stale ones of crashed processes are taken over).
class JXV_CORE_EXPORT LockerFactory : public ILockerFactory, public AbstractRegisteredObject
{
public:
    explicit LockerFactory(QString folder);
    std::unique_ptr<ILocker> createLocker(const QString& name) const override;

private:
    QString m_folder;
};

} // namespace JXV
