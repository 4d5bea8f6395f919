#pragma once

#include <Core/IRegisteredObject.h>
#include <Trovia/PackageInfo.h>

#include <map>

namespace JXV::trovia {

// The asset packages known to the content server ("ASSET_PACKAGE_MANAGER_ID").
class IAssetPackageManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ASSET_PACKAGE_MANAGER_ID";

    // True once the package lists have been loaded.
    virtual bool isInitialized() const = 0;
    // Every known package by product id.
    virtual const std::map<int, PackageInfo>& availablePackages() const = 0;
};

} // namespace JXV::trovia
