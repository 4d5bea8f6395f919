#include "PackageJob.h"

#include <Trovia/impl/AssetPackage.h>

#include <Core/FileSystem/IPathFactory.h>

#include <QDate>

namespace JXV::Host {

namespace {

std::string shown(const QVariant& value)
{
    if (value.type() == QVariant::Date)
        return value.toDate().isValid() ? value.toDate().toString(Qt::ISODate).toStdString() : std::string("(invalid date)");
    return value.toString().toStdString();
}

} // namespace

int describePackage(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err)
{
    const auto paths = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const auto factory = registry.getObject<content::IContentFactory>("ASSET_PACKAGE_FACTORY_ID");
    const auto package = std::dynamic_pointer_cast<trovia::AssetPackage>(
        factory->createContent(paths->createPath(file), nullptr, true, std::string()));
    if (!package) {
        err << "Not an asset package: " << file.toStdString() << '\n';
        return 1;
    }
    package->init();
    out << "Package \"" << package->getName().toStdString() << "\" #" << package->productID() << ", version "
        << package->version().text().toStdString() << (package->previewFlag() ? " (preview)" : "") << '\n';
    const QVariantMap metaData = package->metaData();
    out << "Metadata:\n";
    for (auto it = metaData.constBegin(); it != metaData.constEnd(); ++it)
        out << "  " << it.key().toStdString() << ": " << shown(it.value()) << '\n';
    out << "Filters: " << package->filterList().size() << '\n';
    for (const auto& filter : package->filterList())
        out << "  " << filter.name.toStdString() << ": " << filter.values.join(QStringLiteral(", ")).toStdString() << '\n';
    out << "Contents: " << package->contents().size() << '\n';
    for (const auto& item : package->contents()) {
        out << "  " << item->getName().toStdString() << " (" << item->getType() << ")";
        if (item->hasMetaData(QStringLiteral("Category")))
            out << " in \"" << item->getMetaDataValue(QStringLiteral("Category")).toString().toStdString() << '"';
        out << '\n';
    }
    return 0;
}

} // namespace JXV::Host
