// PackageInfo, one product of the content server's package list.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/Version.h>

#include <QDate>
#include <QString>

#include <memory>

namespace JXV::trovia {

// One product of the content server's package list.
struct PackageInfo
{
    int id = -1;
    Version version;
    Version minJxvVersion;
    QString title;
    QString shortDescription;
    QString updateDescription;
    QString publisherName;
    QDate creationDate;
    std::shared_ptr<FileSystem::IPath> descriptionUrl;
    bool legacyContent = false;
    int visibility = 2;
    std::shared_ptr<FileSystem::IPath> installUrl;
    QString md5hash;
    qint64 fileSize = 0;
    std::shared_ptr<FileSystem::IPath> previewPackageUrl;
    QString previewChecksum;
};

} // namespace JXV::trovia
