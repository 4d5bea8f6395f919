// ZadozudevDataModel, a document container on its way through a migration.
#pragma once

#include <Transfold/AbstractDataModel.h>

#include <Core/FileSystem/IPath.h>

#include <QJsonObject>

#include <memory>

namespace JXV::Zadozudev::Migration {

// A document container on its way through a migration; the content is carried unread. The folder
// and the preview are paths into the source container; Structure is what the generation keeps as
// its structure.
template <class Structure>
class ZadozudevDataModel : public JXV::Migration::AbstractDataModel
{
public:
    explicit ZadozudevDataModel(Version version) : AbstractDataModel(std::move(version)) {}

    std::shared_ptr<FileSystem::IPath> fallbackContentFolder;
    std::shared_ptr<QJsonObject> fallbackContent;
    std::shared_ptr<QJsonObject> infoHeader;
    std::shared_ptr<FileSystem::IPath> preview;
    std::shared_ptr<Structure> structure;
};

} // namespace JXV::Zadozudev::Migration
