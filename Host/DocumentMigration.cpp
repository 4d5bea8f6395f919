/*
 * Reads the version a document container names, compares it with the current one, and migrates a
 * container through a copy in a temporary folder. Only a file with one of the two container
 * suffixes reaches the loader that reads the version. The migration reads the version before and
 * after the migrator runs, prints both and lists the entries of the result; an exception thrown on
 * that path becomes a message on err and a return code.
 */
#include <Host/DocumentMigration.h>

#include <Host/InputFile.h>
#include <Transfold/LoaderFrom_01_06.h>

#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/Migration/IMigrator.h>
#include <Core/MessageLine.h>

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

std::optional<Version> containerGeneration(const QString& file)
{
    // The suffix is the text after the last dot, so "a.b.jxvdoc" gives "jxvdoc". The comparison is
    // case sensitive: "A.JXVDOC" counts as another kind of file.
    const QString suffix = QFileInfo(file).suffix();
    if (suffix != QLatin1String("jxvdoc") && suffix != QLatin1String("api-jxvdoc"))
        return std::nullopt;
    return versionOf(pathOf(file));
}

Version currentGeneration()
{
    return Version(QStringLiteral("2.0"));
}

bool isOlderDocument(const QString& file)
{
    // The test is for difference, not for order: "1.6" gives true, and so would "3.0". A file
    // without a version gives false.
    const auto generation = containerGeneration(file);
    return generation && *generation != currentGeneration();
}

int migrateOlderDocument(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err)
{
    // The folder is removed when this object goes out of scope. It is declared outside the try
    // block, so the paths made inside are released first.
    QTemporaryDir copies;
    const QString copy = copies.path() + QLatin1Char('/') + QFileInfo(file).fileName();
    const auto copied = copies.isValid() ? FileSystem::copyFile(file, copy)
                                         : FileSystem::WriteResult::failed(copy, copies.errorString());
    if (!copied) {
        printMessageLine(err, copied.message().toStdString());
        return 1;
    }
    try {
        const auto migrator = registry.getObject<Migration::IMigrator>("ZADOZUDEV_MIGRATOR");
        const auto factory = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
        const auto source = factory->createPath(copy);
        const auto found = versionOf(source);
        const auto written = migrator->migrate(source, factory->createPath(copies.path() + QStringLiteral("/migrated")),
                                               std::nullopt, std::nullopt, std::nullopt);
        const auto migrated = versionOf(written);
        const auto shown = [](const std::optional<Version>& version) {
            return version ? escapeControlCharacters(version->text().toStdString()) : std::string("none");
        };
        out << "Document version: " << shown(found) << '\n'
            << "Migrated version: " << shown(migrated) << '\n'
            << "Migrated entries:";
        for (const auto& entry : written->entries(false))
            out << ' ' << escapeControlCharacters(entry->name().toStdString());
        out << '\n';
        return 0;
    } catch (const std::exception& error) {
        // What the migration refuses is the file's fault. The libraries name the copy the host made;
        // the user knows the file.
        const QString cause = QString::fromStdString(readFailureCause(error)).replace(copy, file);
        MessageLine(err) << "Cannot migrate " << file.toStdString() << ": " << cause.toStdString();
        return 2;
    }
}

} // namespace JXV::Host
