/*
 * Prints readable descriptions of package files and of single content files. Both jobs let a
 * content factory read the file while HeldWarnings collects what the libraries say, and on a
 * refusal they put those reasons into one line on err and return 2. Otherwise the description goes
 * to out and the result is 0. Text taken from the file passes through escapeControlCharacters
 * before it reaches out.
 */
#include "PackageJob.h"

#include <Host/HeldWarnings.h>
#include <Host/InputFile.h>

#include <Trovia/AssetPackage.h>
#include <Trovia/QvDocumentContent.h>
#include <Trovia/QvDocumentContentFactory.h>
#include <Trovia/QvStoryContentFactory.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/JsonUtils.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/MessageLine.h>

#include <QDate>
#include <QFileInfo>

namespace JXV::Host {

namespace {

// Dates are printed in ISO form, such as 2024-03-05. An invalid date would turn into an empty
// string, so it is named in words. Other values use Qt's string conversion, which is empty for
// types it cannot convert, such as a map.
std::string shown(const QVariant& value)
{
    if (value.type() == QVariant::Date)
        return value.toDate().isValid() ? value.toDate().toString(Qt::ISODate).toStdString() : std::string("(invalid date)");
    return value.toString().toStdString();
}

// A refusal's line ends with what the libraries said about the file.
std::string withReasons(const std::string& reasons) { return reasons.empty() ? std::string() : ": " + reasons; }

} // namespace

int describePackage(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err)
{
    const auto paths = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const auto factory = registry.getObject<content::IContentFactory>("ASSET_PACKAGE_FACTORY_ID");
    std::shared_ptr<trovia::AssetPackage> package;
    {
        // The warnings are held just for the opening; the reasons must be taken before this scope
        // ends.
        HeldWarnings held;
        package = std::dynamic_pointer_cast<trovia::AssetPackage>(
            factory->createContent(paths->createPath(file), nullptr, true, std::string()));
        if (!package) {
            MessageLine(err) << "Not an asset package: " << file.toStdString() << withReasons(held.takeReasons());
            return 2;
        }
    }
    package->init();
    out << "Package \"" << escapeControlCharacters(package->getName().toStdString()) << "\" #"
        << package->productID() << ", version " << escapeControlCharacters(package->version().text().toStdString())
        << (package->previewFlag() ? " (preview)" : "") << '\n';
    // A QVariantMap iterates in ascending key order, so the listing does not depend on the order
    // in the file. The local copy also keeps both iterators on the same map.
    const QVariantMap metaData = package->metaData();
    out << "Metadata:\n";
    for (auto it = metaData.constBegin(); it != metaData.constEnd(); ++it)
        out << "  " << escapeControlCharacters(it.key().toStdString()) << ": "
            << escapeControlCharacters(shown(it.value())) << '\n';
    out << "Filters: " << package->filterList().size() << '\n';
    for (const auto& filter : package->filterList())
        out << "  " << escapeControlCharacters(filter.name.toStdString()) << ": "
            << escapeControlCharacters(filter.values.join(QStringLiteral(", ")).toStdString()) << '\n';
    out << "Contents: " << package->contents().size() << '\n';
    for (const auto& item : package->contents()) {
        out << "  " << escapeControlCharacters(item->getName().toStdString()) << " ("
            << escapeControlCharacters(item->getType()) << ")";
        // The category is optional; without it the line ends after the type.
        if (item->hasMetaData(QStringLiteral("Category")))
            out << " in \""
                << escapeControlCharacters(item->getMetaDataValue(QStringLiteral("Category")).toString().toStdString()) << '"';
        out << '\n';
    }
    return 0;
}

// Only the part after the last dot counts, and case matters: "a.b.xml" is accepted, "a.XML" is
// not.
bool isContentFile(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix();
    return suffix == QLatin1String("mvd") || suffix == QLatin1String("qvt") || suffix == QLatin1String("xml");
}

int describeContents(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err)
{
    requireInputFile(file);
    const auto paths = registry.getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const auto configuration = registry.getObjectIfAvailable<IApplicationConfiguration>(IApplicationConfiguration::ID);
    const auto path = paths->createPath(file);
    // Every suffix but "xml" goes to the document factory. The suffix is not checked against
    // isContentFile here, so that is up to the caller.
    std::shared_ptr<content::IContentFactory> factory;
    if (path->suffix() == QLatin1String("xml"))
        factory = std::make_shared<trovia::QvStoryContentFactory>(configuration);
    else
        factory = std::make_shared<trovia::QvDocumentContentFactory>(configuration);
    content::ContentList contents;
    try {
        // Declared outside the inner scope because the text is still needed after the held
        // warnings are gone.
        std::string reasons;
        {
            HeldWarnings held;
            // The factory fills the list it is given; a list that is still empty afterwards is
            // treated as the refusal.
            factory->createContent(contents, path, nullptr);
            if (contents.empty())
                reasons = held.takeReasons();
        }
        if (contents.empty()) {
            // The story factory names every cause but one: a file of another kind, which it passes over
            // without a word because package walks offer it every XML file.
            if (reasons.empty() && path->suffix() == QLatin1String("xml"))
                reasons = "it is not a story collection (its first element is not <stories>)";
            MessageLine(err) << "No content in " << file.toStdString() << withReasons(reasons);
            return 2;
        }
        out << "Contents: " << contents.size() << '\n';
        for (const auto& item : contents) {
            out << "  \"" << escapeControlCharacters(item->getName().toStdString()) << "\" ("
                << escapeControlCharacters(item->getType()) << ")";
            const auto* basic = dynamic_cast<const content::AbstractBasicContent*>(item.get());
            // The separator carries the inner quotes and the outer pair is added around the
            // result, so tags a and b print as "a", "b". Items without tags, or of a type that has
            // none, skip this part.
            if (basic && !basic->tags().isEmpty())
                out << " tags \""
                    << escapeControlCharacters(basic->tags().join(QStringLiteral("\", \"")).toStdString()) << '"';
            if (const auto document = std::dynamic_pointer_cast<trovia::QvDocumentContent>(item)) {
                // Qt reports a null image as 0 x 0, so a missing preview still prints. Items that
                // are neither documents nor texts get no preview part.
                const QImage preview = document->previewHolder()->getValue();
                out << ", " << document->pageCount() << " pages, preview " << preview.width() << " x "
                    << preview.height();
            } else if (const auto story = std::dynamic_pointer_cast<content::TextContent>(item)) {
                out << ", preview " << story->previewHolder()->getValue().size() << " characters";
            }
            out << '\n';
        }
    } catch (const FileLoadException& error) {
        // The try block spans the printing loop as well, so a load failure while an item is
        // described also ends here with 2. Lines already written to out stay there.
        MessageLine(err) << cannotRead(file, readFailureCause(error));
        return 2;
    }
    return 0;
}

} // namespace JXV::Host
