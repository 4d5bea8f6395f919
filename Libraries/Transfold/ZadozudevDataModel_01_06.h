#pragma once

#include <Transfold/AbstractDataModel.h>

#include <Core/FileSystem/IPath.h>

#include <QByteArray>
#include <QJsonObject>

#include <memory>

namespace JXV::Zadozudev::Migration {

// A document container of the generations 1.6 to 1.19 on its way through a migration; the content
// is carried unread. The folder and the preview are paths into the source container.
class ZadozudevDataModel_01_06 : public JXV::Migration::AbstractDataModel
{
public:
    explicit ZadozudevDataModel_01_06(Version version) : AbstractDataModel(std::move(version)) {}

    std::shared_ptr<FileSystem::IPath> fallbackContentFolder;
    std::shared_ptr<QJsonObject> fallbackContent;
    std::shared_ptr<QJsonObject> infoHeader;
    std::shared_ptr<FileSystem::IPath> preview;
    std::shared_ptr<QByteArray> structure;
};

} // namespace JXV::Zadozudev::Migration
