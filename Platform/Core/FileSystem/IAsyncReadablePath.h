// IAsyncReadablePath, a path whose content is read in the background, as a download is.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/FileSystem/IPath.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace JXV::FileSystem {

// A path whose content is read in the background, as a download is.
class IAsyncReadablePath
{
public:
    virtual ~IAsyncReadablePath() = default;

    // The returned request is started; received gets the bytes (an empty pointer when unreadable)
    // before the request ends, on the GUI thread. The time-out is in seconds, none when empty; the
    // mode is passed to the read.
    virtual std::shared_ptr<IAsyncRequest> readAllAsync(std::function<void(std::shared_ptr<QByteArray>)> received,
                                                        std::optional<double> timeoutSeconds,
                                                        const QString& mode) const = 0;
};

// The path's asynchronous read: its own when it has one, else the bytes are read at once and handed
// over on the next event-loop turn, as a download would hand them over.
JXV_CORE_EXPORT std::shared_ptr<IAsyncRequest>
readAllAsync(const IPath& path, std::function<void(std::shared_ptr<QByteArray>)> received,
             std::optional<double> timeoutSeconds = std::nullopt, const QString& mode = {});

} // namespace JXV::FileSystem
