/*
 * Builds content sources that read a folder of the local file system, driven by a key/value
 * description. createObject locks the object registry, and the first createRegularSource overload
 * turns the description into a root path, switches and service objects found in that registry. The
 * second overload does nothing but construct the source from these values. initContentSource then
 * applies the "Enabled" and "Init" switches to the result.
 */
#include <Content/ContentSourceFactory.h>
#include <Content/LocalFileSystemContentSource.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPathFactory.h>

namespace JXV::content {

namespace {

// A missing key gives the fallback, while a present value goes through QVariant's own conversion:
// the text "false" or "0" gives false, the text "yes" gives true.
bool flag(const ContentSourceFactory::Description& description, const char* key, bool fallback)
{
    const QVariant value = description.value(QLatin1String(key));
    return value.isValid() ? value.toBool() : fallback;
}

template <class T>
std::vector<std::shared_ptr<T>> servicesNamed(const IObjectRegistry& registry, const QVariant& ids)
{
    std::vector<std::shared_ptr<T>> services;
    // A missing list converts to an empty one, so no service is looked up. The order of the ids is
    // kept and matters for factories, because the source stops at the first one that accepts a
    // file.
    for (const QString& id : ids.toStringList())
        services.push_back(registry.getObject<T>(id.toStdString()));
    return services;
}

} // namespace

std::shared_ptr<IObjectRegistry> ContentSourceFactory::objectRegistry() const
{
    // The locked pointer keeps the registry alive until the creation that asked for it has
    // finished.
    auto registry = m_registry.lock();
    if (!registry)
        JXV_THROW(BaseException, "The object registry of the content source factory is gone");
    return registry;
}

std::shared_ptr<IRegisteredObject> ContentSourceFactory::createObject(const Description& description)
{
    auto source = createRegularSource(objectRegistry(), description, description.value(QStringLiteral("Name")).toString());
    if (source)
        initContentSource(source, description);
    return source;
}

std::shared_ptr<AbstractContentSource> ContentSourceFactory::createRegularSource(
    const std::shared_ptr<IObjectRegistry>& registry, const Description& description, const QString& name) const
{
    const QString rootText = description.value(QStringLiteral("RootPath")).toString();
    if (rootText.isEmpty())
        JXV_THROW(BaseException, "The description of source '" + name.toStdString() + "' has no \"RootPath\"");
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    return createRegularSource(description, name, paths->createPath(rootText), flag(description, "Recursive", true),
                               flag(description, "InitChildSources", true),
                               servicesNamed<IContentFactory>(*registry, description.value(QStringLiteral("ContentFactories"))),
                               servicesNamed<IContentSourcePostProcessor>(*registry,
                                                                          description.value(QStringLiteral("PostProcessors"))));
}

std::shared_ptr<AbstractContentSource> ContentSourceFactory::createRegularSource(
    const Description&, const QString& name, const std::shared_ptr<FileSystem::IPath>& rootPath, bool recursive,
    bool initChildSources, const std::vector<std::shared_ptr<IContentFactory>>& factories,
    const std::vector<std::shared_ptr<IContentSourcePostProcessor>>& postProcessors) const
{
    return std::make_shared<LocalFileSystemContentSource>(name, rootPath, recursive, initChildSources, factories,
                                                          postProcessors);
}

void ContentSourceFactory::initContentSource(const std::shared_ptr<AbstractContentSource>& source,
                                             const Description& description) const
{
    if (!source)
        return;
    // The enabled state is set before init, so loading already runs with the final state. With
    // "Init" false the source is handed out without having been initialised here.
    source->setEnabled(flag(description, "Enabled", true));
    if (flag(description, "Init", true))
        source->init();
}

} // namespace JXV::content
