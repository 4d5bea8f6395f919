/*
 * Builds a package object from the metadata inside a package file and fetches its preview picture
 * separately. Creation prefers package.json and uses asset.xml only when the former is absent;
 * both ways end in one metadata map and one list of translation files. These are written to the
 * package, name and visibility are derived from the map, and enablePackage() then registers the
 * translations and switches the package on. Metadata that cannot be used gives a null result, not
 * an exception. Metadata and picture files are read through readCapped() with a size limit for
 * each kind.
 */
#include <Trovia/impl/AssetPackageFactory.h>

#include <Trovia/impl/PackageMetadata.h>
#include <Trovia/impl/PackagePaths.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

#include <set>

namespace JXV::trovia {

namespace {

constexpr const char* kFactorySource = "Libraries/Trovia/impl/AssetPackageFactory";

LogStreamPtr factoryLog(LogStreamPtr stream, int line, const char* function)
{
    return logAt(std::move(stream), kFactorySource, line, function);
}

// Each key of the "filter" object becomes one filter with the texts of its array. For example
// {"filter": {"Type": ["A", "B"]}} gives a single filter "Type" with the values A and B. A missing
// "filter" or one that is no object gives an empty set.
std::set<content::ContentFilter> filtersOf(const QJsonObject& root)
{
    std::set<content::ContentFilter> filters;
    const QJsonObject filter = root.value(QLatin1String("filter")).toObject();
    for (auto it = filter.begin(); it != filter.end(); ++it) {
        QStringList values;
        for (const QJsonValue& value : it.value().toArray())
            values.push_back(value.toString());
        filters.insert(content::ContentFilter(it.key(), values));
    }
    return filters;
}

// Why a metadata file gave no JSON document: unreadable, empty or the parser's reason and place.
QString unparsedJsonCause(const QByteArray* bytes, const QJsonParseError& error)
{
    if (!bytes)
        return QStringLiteral("the file cannot be read or is too large");
    // Trimming makes a file of blanks and line breaks count as empty too, which tells more than a
    // parser error would.
    if (bytes->trimmed().isEmpty())
        return QStringLiteral("the file is empty");
    return QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset);
}

// The picture of the file, or a null one when it is missing, no picture or too large to decode.
QImage galleryPicture(const std::shared_ptr<FileSystem::IPath>& file)
{
    auto bytes = readCapped(file, PackageLimits::MAX_PICTURE_BYTES, "extractPreview");
    if (!bytes)
        return {};
    // The buffer works on the byte array without copying it, so bytes must outlive both the buffer
    // and the reader.
    QBuffer buffer(bytes.get());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size comes from the picture's header, so the limit is tested before read() reserves
    // memory for the pixels. A format that does not tell its size in advance gives an invalid size
    // and goes straight on to read(), which returns a null image on failure.
    if (size.isValid() && content::exceedsPictureLimits(size)) {
        factoryLog(Logger::warning(), __LINE__, "extractPreview")
            << "The gallery picture '" << file->toString() << "' declares " << size.width() << " x " << size.height()
            << " pixels, more than a preview may decode";
        return {};
    }
    return reader.read();
}

} // namespace

AssetPackageFactory::AssetPackageFactory(const std::shared_ptr<IApplicationConfiguration>& configuration,
                                         const std::shared_ptr<ILanguageManager>& languageManager,
                                         const std::shared_ptr<ILocalization>& localization,
                                         const std::vector<std::shared_ptr<content::IContentFactory>>& contentFactories,
                                         const std::shared_ptr<content::IContentSourcePostProcessor>& postProcessor)
    : AbstractContentFactory(AssetPackage::CONTENT_TYPE, configuration, {QStringLiteral("jxap"), QStringLiteral("jxap-preview")},
                             true, BASE_PREVIEW_SIZE)
    , m_configuration(configuration)
    , m_contentFactories(contentFactories.begin(), contentFactories.end())
    , m_postProcessor(postProcessor)
    , m_languageManager(languageManager)
    , m_localization(localization)
{
}

std::shared_ptr<content::IContent> AssetPackageFactory::createContentInternally(
    const QString& name, const std::shared_ptr<FileSystem::IPath>& path, const std::shared_ptr<FileSystem::IPath>&,
    const std::shared_ptr<content::VariableData<std::vector<unsigned char>>>& data,
    const std::shared_ptr<content::VariableData<QImage>>& preview, bool) const
{
    if (!path)
        return nullptr;
    const auto packageJson = path->child(QStringLiteral("package.json"));
    const auto assetXml = path->child(QStringLiteral("asset.xml"));
    // When both files exist, package.json alone counts. If it turns out to be unusable the method
    // returns null and does not fall back to asset.xml.
    const bool hasPackageJson = packageJson->exists();
    if (!hasPackageJson && !assetXml->exists()) {
        factoryLog(Logger::warning(), __LINE__, "createContentInternally")
            << "No meta-data found for package " << path->unresolvedPath() << " = " << path->toString();
        return nullptr;
    }

    auto package = std::make_shared<AssetPackage>(name, data, preview, path, m_contentFactories, m_postProcessor);
    // The suffix is the only thing that marks a preview package here; the metadata has no say in
    // it.
    if (path->suffix() == QLatin1String("jxap-preview"))
        package->setPreviewFlag();

    QVariantMap metaData;
    std::vector<std::shared_ptr<FileSystem::IPath>> translations;
    const auto translationFolder = path->child(QStringLiteral("translations"));
    if (hasPackageJson) {
        const auto bytes = readCapped(packageJson, PackageLimits::MAX_METADATA_BYTES, "createContentInternally");
        QJsonParseError error{};
        // A file that could not be read leaves the document null just as a parse error does, so
        // one test covers both. The error object then still holds its initial values, which is why
        // the cause is looked up from the bytes first.
        const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes, &error) : QJsonDocument();
        if (document.isNull()) {
            factoryLog(Logger::warning(), __LINE__, "createContentInternally")
                << "Empty package-inventory found in " << packageJson->toString() << ": " << unparsedJsonCause(bytes.get(), error);
            return nullptr;
        }
        const QJsonObject root = document.object();
        // A package that names no syntax version is taken as 1.0, which is also the highest one
        // accepted. So "1.1" is refused before anything else is read from the file.
        const Version syntaxVersion = root.contains(QLatin1String("SyntaxVersion"))
                                          ? Version(root.value(QLatin1String("SyntaxVersion")).toString())
                                          : Version(QStringLiteral("1.0"));
        if (syntaxVersion > Version(QStringLiteral("1.0"))) {
            factoryLog(Logger::warning(), __LINE__, "createContentInternally") << "Package with unsupported Version found";
            return nullptr;
        }
        metaData = readPackageJson(root);
        package->setFilters(filtersOf(root));
        for (const QJsonValue& element : root.value(QLatin1String("translations")).toArray())
            if (!element.isNull())
                translations.push_back(
                    packageChild(translationFolder, element.toObject().value(QLatin1String("filePath")).toString()));
    } else {
        const auto bytes = readCapped(assetXml, PackageLimits::MAX_METADATA_BYTES, "createContentInternally");
        // Unreadable bytes are handed on as an empty text, so the null document below is the
        // single sign of failure for this branch.
        const auto document = parseAssetXml(bytes ? *bytes : QByteArray(), assetXml->toString(), kFactorySource,
                                            "createContentInternally");
        if (!document)
            return nullptr;
        const QDomElement root = document->documentElement();
        if (root.tagName() != QLatin1String("assetPackage")) {
            factoryLog(Logger::warning(), __LINE__, "createContentInternally")
                << "Failed to get 'assetPackage' root node in package file";
            return nullptr;
        }
        metaData = readAssetXml(root);
        // Walks over all sibling nodes and not just elements, because comments and text between
        // the entries are nodes as well; the element test in the loop drops them.
        for (QDomNode node = root.firstChildElement(QStringLiteral("translations")).firstChild(); !node.isNull();
             node = node.nextSibling())
            if (node.isElement())
                translations.push_back(packageChild(translationFolder, node.toElement().attribute(QStringLiteral("filePath"))));
    }

    // Set after the metadata was read, so the real file size replaces any value the file gives
    // under this key. The lower bound matters because of the unsigned cast: a size of -1 would
    // otherwise become 18446744073709551615 instead of 0.
    metaData.insert(IAssetPackage::METADATA_KEY_PRODUCT_FILESIZE, static_cast<qulonglong>(std::max<std::int64_t>(0, path->size())));
    for (auto it = metaData.constBegin(); it != metaData.constEnd(); ++it)
        package->setMetaData(it.key(), it.value());
    package->setTranslationPaths(std::move(translations));

    // The short title comes first, then the title. With neither, the package keeps the name passed
    // to this method.
    const QString shortTitle = metaData.value(IAssetPackage::METADATA_KEY_SHORT_TITLE).toString();
    if (!shortTitle.isEmpty())
        package->setName(shortTitle);
    else if (metaData.contains(IAssetPackage::METADATA_KEY_TITLE))
        package->setName(metaData.value(IAssetPackage::METADATA_KEY_TITLE).toString());
    if (metaData.contains(IAssetPackage::METADATA_KEY_PRODUCT_VISIBILITY))
        package->setVisibility(
            static_cast<content::ContentVisibility>(metaData.value(IAssetPackage::METADATA_KEY_PRODUCT_VISIBILITY).toInt()));

    // Has to come after setTranslationPaths(), because enablePackage() takes the files to register
    // from the package. Either service may be gone by now; the package is switched on all the
    // same.
    enablePackage(package, m_languageManager.lock(), m_localization.lock());
    return package;
}

void AssetPackageFactory::extractData(const std::shared_ptr<FileSystem::IPath>&, const DataCallback&) const {}

// Works from asset.xml alone, so a package that has only package.json gets no preview here. The
// callback is not called when the metadata or the gallery entry is missing or unusable. It is
// called with a null image when an entry is there but its picture cannot be used.
void AssetPackageFactory::extractPreview(const std::shared_ptr<FileSystem::IPath>& path, const PreviewCallback& callback) const
{
    if (!path)
        return;
    // Takes the line as an argument so that the log shows which of the callers below gave up, and
    // not the line of this lambda.
    const auto noPreview = [&path](int line) {
        factoryLog(Logger::info(), line, "extractPreview")
            << "No preview available for package '" << path->unresolvedPath() << "'";
    };
    const auto assetXml = path->child(QStringLiteral("asset.xml"));
    if (!assetXml->exists()) {
        noPreview(__LINE__);
        return;
    }
    const auto bytes = readCapped(assetXml, PackageLimits::MAX_METADATA_BYTES, "extractPreview");
    const auto document = parseAssetXml(bytes ? *bytes : QByteArray(), assetXml->toString(), kFactorySource, "extractPreview");
    if (!document)
        return;
    const QDomElement root = document->documentElement();
    if (root.tagName() != QLatin1String("assetPackage")) {
        factoryLog(Logger::warning(), __LINE__, "extractPreview") << "Failed to get 'assetPackage' root node in package file";
        return;
    }
    const QDomNode first = root.firstChildElement(QStringLiteral("gallery")).firstChild();
    if (first.isNull() || !first.isElement()) {
        noPreview(__LINE__);
        return;
    }
    const QString fileName = first.toElement().attribute(QStringLiteral("filePath"));
    const QImage picture = galleryPicture(packageChild(path->child(QStringLiteral("gallery")), fileName));
    // The smaller of the two limits is taken as a 64-bit number, and the result fits an int again.
    // With an edge of 400, a picture of 1600 x 800 becomes 400 x 200; a smaller one of 100 x 50 is
    // enlarged to the same 400 x 200.
    const int edge = static_cast<int>(std::min<std::int64_t>(previewSize(), PackageLimits::MAX_PICTURE_SIDE));
    callback(picture.isNull() ? picture : picture.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void enablePackage(const std::shared_ptr<AssetPackage>& package, const std::shared_ptr<ILanguageManager>& languageManager,
                   const std::shared_ptr<ILocalization>& localization)
{
    if (!package)
        return;
    if (languageManager && localization) {
        for (const auto& file : package->translationPaths()) {
            // The try block sits inside the loop so that one bad file costs only its own
            // translations and the rest are still registered.
            try {
                languageManager->registerTranslationFile(file);
            } catch (...) {
                factoryLog(Logger::warning(), __LINE__, "enablePackage")
                    << "Exception thrown while trying to register translation file '" << (file ? file->toString() : QString())
                    << "'";
            }
        }
        package->setLocalization(localization);
    }
    package->setEnabled(true);
}

} // namespace JXV::trovia
