// IContentServerWrapper ("CONTENT_SERVER_WRAPPER_ID"), the client of the content server.
#pragma once

#include <Trovia/PackageInfo.h>

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <functional>
#include <map>
#include <memory>

namespace JXV::trovia {

// The content server's address; the configuration value of the same name replaces it, and an empty
// value there means no server at all.
inline constexpr const char* ASSET_PACKAGE_LIBRARY_URL = "https://content.invalid/API/api.php";

// The client of the content server: the asset packages it offers ("CONTENT_SERVER_WRAPPER_ID").
class IContentServerWrapper : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_SERVER_WRAPPER_ID";

    ~IContentServerWrapper() override = default;

    // True once a product list has been read.
    virtual bool isConnected() const = 0;
    // The products by id; the reference stays valid for the client's life.
    virtual const std::map<int, PackageInfo>& availablePackages() const = 0;
    // Called after each product list that was read.
    virtual nod::connection connectAvailablePackagesChanged(const std::function<void()>& slot) = 0;
    // The package's (or its preview package's) address; throws for an id not in the list.
    virtual std::shared_ptr<FileSystem::IPath> downloadUrl(int id, bool preview) const = 0;
    // Asks the server for the list, in the background or blocking until the reply.
    virtual void updateAvailablePackageInfo(bool async) = 0;
};

} // namespace JXV::trovia
