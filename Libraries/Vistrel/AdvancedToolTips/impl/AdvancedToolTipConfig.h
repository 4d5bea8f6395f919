#pragma once

#include <Vistrel/VistrelExport.h>

#include <QString>

#include <memory>

namespace JXV {

namespace FileSystem {
class IPath;
}

// The one configuration of the advanced tooltips: delay, largest preview and a colour per kind.
struct JXV_VISTREL_EXPORT AdvancedToolTipConfig
{
    int delayInSec = 0;
    int maxPreviewWidth = 64;
    int maxPreviewHeight = 36;
    QString previewOnlyColor = QStringLiteral("red");
    QString videoColor = QStringLiteral("yellow");
    QString videoWithPreviewColor = QStringLiteral("orange");
    QString webLinkColor = QStringLiteral("blue");
    QString webLinkWithPreviewColor = QStringLiteral("purple");

    bool operator==(const AdvancedToolTipConfig&) const = default;

    // The configuration file's values over the defaults; a missing file gives the defaults. An
    // unreadable file or a newer "SyntaxVersion" throws FileLoadException.
    static AdvancedToolTipConfig read(const std::shared_ptr<FileSystem::IPath>& file);
};

} // namespace JXV
