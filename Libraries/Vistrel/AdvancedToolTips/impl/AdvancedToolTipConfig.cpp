/*
 * Loads the tooltip configuration by starting from the struct's defaults and overwriting just
 * those members that the file's JSON root contains.
 */
#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipConfig.h>

#include <Core/FileSystem/IPath.h>
#include <Core/JsonUtils.h>

#include <QJsonObject>

namespace JXV {

AdvancedToolTipConfig AdvancedToolTipConfig::read(const std::shared_ptr<FileSystem::IPath>& file)
{
    AdvancedToolTipConfig config;
    // A null path counts as a missing file, so a caller without a configuration still gets usable
    // values.
    if (!file || !file->exists())
        return config;
    const QJsonObject root = rootNodeOfJsonFile(file, Version(QStringLiteral("1.0")));
    // A member of the wrong type gives 0 or an empty text, not the default.
    const auto readInt = [&root](const char* key, int& field) {
        // Presence is tested first because an absent key would otherwise read as 0. A file holding
        // only maxPreviewWidth 128 gives a 128 by 36 preview.
        if (root.contains(QLatin1String(key)))
            field = root.value(QLatin1String(key)).toInt(0);
    };
    const auto readText = [&root](const char* key, QString& field) {
        if (root.contains(QLatin1String(key)))
            field = root.value(QLatin1String(key)).toString();
    };
    readInt("delayInSec", config.delayInSec);
    readInt("maxPreviewWidth", config.maxPreviewWidth);
    readInt("maxPreviewHeight", config.maxPreviewHeight);
    readText("previewOnlyColor", config.previewOnlyColor);
    readText("videoColor", config.videoColor);
    readText("videoWithPreviewColor", config.videoWithPreviewColor);
    readText("webLinkColor", config.webLinkColor);
    readText("webLinkWithPreviewColor", config.webLinkWithPreviewColor);
    return config;
}

} // namespace JXV
