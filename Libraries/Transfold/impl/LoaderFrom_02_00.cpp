/*
 * Loads containers of generation 2.0 on top of the older loader. load names the 2.0 model for
 * loadAs, and loadStructure reads the structure through the inherited readJsonEntry, so the size
 * limit and the check for an object root hold here too. Unlike in the older generations, a missing
 * structure ends the load with an exception.
 */
#include <Transfold/ContainerEntries.h>
#include <Transfold/LoaderFrom_02_00.h>
#include <Transfold/ZadozudevDataModel_02_00.h>

#include <Hostwork/DocumentSuffixes.h>

#include <Core/Migration/MigrationException.h>

namespace JXV::Zadozudev::Migration {

using JXV::Migration::MigrationException;
namespace Suffixes = JXV::uibase::DocumentSuffixes;

LoaderFrom_02_00::LoaderFrom_02_00()
    : LoaderFrom_01_06({Version(QStringLiteral("2.0"))},
                       {QString::fromLatin1(Suffixes::JXVDOC), QString::fromLatin1(Suffixes::API_JXVDOC)})
{
}

std::shared_ptr<JXV::Migration::IDataModel> LoaderFrom_02_00::load(const std::shared_ptr<const FileSystem::IPath>& folder,
                                                                   std::optional<Version>& version) const
{
    return loadAs<ZadozudevDataModel_02_00>(folder, version);
}

void LoaderFrom_02_00::loadStructure(const std::shared_ptr<const FileSystem::IPath>& folder,
                                     const std::shared_ptr<JXV::Migration::IDataModel>& model) const
{
    const auto entry = folder->child(QLatin1String(ContainerEntries::STRUCTURE_JSON));
    if (!entry->exists())
        JXV_THROW_MIGRATION("No structure.json file found!", MigrationException::MissingEntry);
    // Read before the model's type is looked at, so a faulty structure is refused whatever model
    // was passed.
    auto structure = readJsonEntry(entry, ContainerEntries::MAX_STRUCTURE_JSON_BYTES);
    if (const auto own = std::dynamic_pointer_cast<ZadozudevDataModel_02_00>(model))
        own->structure = std::move(structure);
}

} // namespace JXV::Zadozudev::Migration
