/*
 * Turns a description into a content source. createObject picks the kind by "Type": the preview
 * package kind goes through an overload of the base class, while a Metacom source is put together
 * here. Whichever way the source was made, it passes through initContentSource before it is handed
 * out. The object registry supplies the other objects the sources need.
 */
#include <Trovia/impl/TroviaSourceFactory.h>

#include <Trovia/impl/AssetPreviewPackageSource.h>
#include <Trovia/impl/MetacomContentSource.h>

#include <Content/LocalFileSystemContentSource.h>

#include <Core/FileSystem/IPathFactory.h>

namespace JXV::trovia {

TroviaSourceFactory::TroviaSourceFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : ContentSourceFactory(registry)
{
}

std::shared_ptr<IRegisteredObject> TroviaSourceFactory::createObject(const Description& description)
{
    const QString name = description.value(QStringLiteral("Name")).toString();
    // Only a missing "Type" selects the default. One that is present but empty matches neither
    // branch below and ends in null.
    const QString type = description.contains(QStringLiteral("Type")) ? description.value(QStringLiteral("Type")).toString()
                                                                       : QString::fromLatin1(PREVIEW_PACKAGE_SOURCE_TYPE);
    std::shared_ptr<content::AbstractContentSource> source;
    if (type == QLatin1String(PREVIEW_PACKAGE_SOURCE_TYPE))
        source = ContentSourceFactory::createRegularSource(objectRegistry(), description, name);
    else if (type == QLatin1String(METACOM_SOURCE_TYPE))
        source = createMetacomSource(name);
    // Tested here so that initContentSource is not given a null source.
    if (!source)
        return nullptr;
    initContentSource(source, description);
    return source;
}

std::shared_ptr<content::AbstractContentSource> TroviaSourceFactory::createRegularSource(
    const Description& description, const QString& name, const std::shared_ptr<FileSystem::IPath>& rootPath,
    bool recursive, bool initChildSources, const std::vector<std::shared_ptr<content::IContentFactory>>& factories,
    const std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>& postProcessors) const
{
    const std::string counterpartId = description.value(QStringLiteral("AntagonisticSource")).toString().toStdString();
    // The counterpart is looked up as a folder source and handed to the new source as a
    // constructor argument.
    const auto counterpart = objectRegistry()->getObject<content::LocalFileSystemContentSource>(counterpartId);
    return std::make_shared<AssetPreviewPackageSource>(name, rootPath, recursive, initChildSources, factories,
                                                       postProcessors, counterpart);
}

std::shared_ptr<content::AbstractContentSource> TroviaSourceFactory::createMetacomSource(const QString& name) const
{
    const auto registry = objectRegistry();
    const auto imageFactory = registry->getObject<content::IContentFactory>("IMAGE_CONTENT_FACTORY_ID");
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    // For an application id "abc" the text is "$(MetacomStorage)/abc.metacom-directory-data.json";
    // the placeholder is left to the path factory.
    const auto dataFile = paths->createPath(QStringLiteral("$(MetacomStorage)/") +
                                            QLatin1String(MetacomContentSource::METACOM_APPLICATION_ID) +
                                            QStringLiteral(".metacom-directory-data.json"));
    return std::make_shared<MetacomContentSource>(name, dataFile, paths,
                                                  std::vector<std::shared_ptr<content::IContentFactory>>{imageFactory});
}

} // namespace JXV::trovia
