#pragma once

#include <Agora/AgoraExport.h>
#include <Agora/LocalMarketplaceAL.h>

#include <Core/FileSystem/IAsyncReadablePath.h>
#include <Core/FileSystem/Path.h>

namespace JXV::marketplace {

// A catalogue worksheet's file as the local client lets it be downloaded: read like a server
// answers, after the client's download delay, failing or never answering as the client's script says.
class JXV_AGORA_EXPORT CatalogueDownloadPath : public FileSystem::Path, public FileSystem::IAsyncReadablePath
{
public:
    CatalogueDownloadPath(const QString& file, std::weak_ptr<const LocalMarketplaceAL::TransferScript> script,
                          int delayMs);

    std::shared_ptr<FileSystem::IAsyncRequest> readAllAsync(std::function<void(std::shared_ptr<QByteArray>)> received,
                                                            std::optional<double> timeoutSeconds,
                                                            const QString& mode) const override;

private:
    std::weak_ptr<const LocalMarketplaceAL::TransferScript> m_script;
    int m_delayMs;
};

// The error codes and HTTP statuses of the local client's failed transfers, as a network client
// reports them.
namespace transferError {
inline constexpr int contentNotFound = 203;
inline constexpr int serviceUnavailable = 403;
inline constexpr unsigned notFoundStatus = 404;
inline constexpr unsigned unavailableStatus = 503;
} // namespace transferError

} // namespace JXV::marketplace
