#pragma once

#include <Transfold/AbstractDataModel.h>

#include <Core/FileSystem/IPath.h>

#include <QJsonObject>

#include <memory>

namespace JXV::Zadozudev::Migration {

// A document container of generation 2.0: the structure is a JSON object.
class ZadozudevDataModel_02_00 : public JXV::Migration::AbstractDataModel
{
public:
    explicit ZadozudevDataModel_02_00(Version version) : AbstractDataModel(std::move(version)) {}

    std::shared_ptr<FileSystem::IPath> fallbackContentFolder;
    std::shared_ptr<QJsonObject> fallbackContent;
    std::shared_ptr<QJsonObject> infoHeader;
    std::shared_ptr<FileSystem::IPath> preview;
    std::shared_ptr<QJsonObject> structure;
};

} // namespace JXV::Zadozudev::Migration
