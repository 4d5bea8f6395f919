#include <Host/DocumentMigration.h>

#include <Host/InputFile.h>
#include <Transfold/LoaderFrom_01_06.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/Migration/IMigrator.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace JXV::Host {

namespace {

std::optional<Version> versionOf(const std::shared_ptr<FileSystem::IPath>& document)
{
    return Zadozudev::Migration::LoaderFrom_01_06().documentVersion(document);
}

std::shared_ptr<FileSystem::IPath> pathOf(const QString& file)
{
    // A path of the layer without a provider: the file is named by itself, never by a location.
    return FileSystem::PathFactory(nullptr).createPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

bool isOlderDocument(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix();
    if (suffix != QLatin1String("jxvdoc") && suffix != QLatin1String("api-jxvdoc"))
        return false;
    return versionOf(pathOf(file)).has_value();
}

int migrateOlderDocument(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err)
{
    try {
        const auto migrator = registry.getObject<Migration::IMigrator>("ZADOZUDEV_MIGRATOR");
        const auto factory = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
        QTemporaryDir copies;
        const QString copy = copies.path() + QLatin1Char('/') + QFileInfo(file).fileName();
        if (!copies.isValid() || !QFile::copy(file, copy)) {
            err << "Could not copy '" << file.toStdString() << "'\n";
            return 1;
        }
        const auto source = factory->createPath(copy);
        const auto found = versionOf(source);
        const auto written = migrator->migrate(source, factory->createPath(copies.path() + QStringLiteral("/migrated")),
                                               std::nullopt, std::nullopt, std::nullopt);
        const auto migrated = versionOf(written);
        out << "Document version: " << found->text().toStdString() << '\n'
            << "Migrated version: " << (migrated ? migrated->text().toStdString() : std::string("none")) << '\n'
            << "Migrated entries:";
        for (const auto& entry : written->entries(false))
            out << ' ' << entry->name().toStdString();
        out << '\n';
        return 0;
    } catch (const std::exception& error) {
        // What the migration refuses is the file's fault.
        err << "Cannot migrate " << file.toStdString() << ": " << readFailureCause(error) << '\n';
        return 2;
    }
}

} // namespace JXV::Host
