#pragma once

#include <Hostwork/HostworkExport.h>
#include <Hostwork/IApplicationUtils.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IRegisteredObject.h>

namespace JXV::Hostwork {

class JXV_HOSTWORK_EXPORT ApplicationUtils : public virtual IApplicationUtils, public AbstractRegisteredObject
{
public:
    explicit ApplicationUtils(const std::shared_ptr<const FileSystem::IPathFactory>& pathFactory);

    // Empty once the path factory is gone; a folder that cannot be created throws BaseException.
    std::shared_ptr<FileSystem::IPath> userAppDataDir(const QString& name,
                                                      const std::optional<QString>& subFolder) const override;

private:
    std::weak_ptr<const FileSystem::IPathFactory> m_pathFactory;
};

} // namespace JXV::Hostwork
