/*
 * Writes containers of generation 2.0 with the helpers of the older saver. save names the 2.0
 * model for saveAs, and saveStructure turns the JSON object into text and stores it as one entry.
 * A failed write throws from writeEntry, as in the older generations.
 */
#include <Transfold/ContainerEntries.h>
#include <Transfold/SaverFrom_02_00.h>
#include <Transfold/ZadozudevDataModel_02_00.h>

#include <Hostwork/DocumentSuffixes.h>

#include <QJsonDocument>

namespace JXV::Zadozudev::Migration {

namespace Suffixes = JXV::uibase::DocumentSuffixes;

SaverFrom_02_00::SaverFrom_02_00()
    : SaverFrom_01_06({Version(QStringLiteral("2.0"))}, {QString::fromLatin1(Suffixes::JXVDOC)})
{
}

std::shared_ptr<FileSystem::IPath> SaverFrom_02_00::save(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                                         const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                         const QString& baseName) const
{
    return saveAs<ZadozudevDataModel_02_00>(model, targetFolder, baseName);
}

void SaverFrom_02_00::saveStructure(const std::shared_ptr<const JXV::Migration::IDataModel>& model,
                                    const std::shared_ptr<FileSystem::IPath>& container) const
{
    const auto own = std::dynamic_pointer_cast<const ZadozudevDataModel_02_00>(model);
    // writeEntry is used because writeJsonObjectToFile would write the text indented. Models
    // filled by LoaderFrom_02_00 have a structure, since that loader throws without one.
    if (own && own->structure)
        writeEntry(container, QLatin1String(ContainerEntries::STRUCTURE_JSON),
                   QJsonDocument(*own->structure).toJson(QJsonDocument::Compact));
}

} // namespace JXV::Zadozudev::Migration
