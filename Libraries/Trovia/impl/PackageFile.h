#pragma once

#include <Trovia/IAssetPackage.h>

namespace JXV::trovia {

// The file a package was made from: its content path, else the data path its factory gave it.
inline std::shared_ptr<FileSystem::IPath> packageFileOf(const IAssetPackage& package)
{
    auto file = package.path();
    return file ? file : package.dataPath();
}

} // namespace JXV::trovia
