/*
 * Answers questions about content files by passing them on to other factories, found by id in an
 * object registry. The public methods fetch the current list through factories(), walk it in the
 * order of the ids and stop at the first factory that accepts, so the order of the ids decides
 * between two that accept the same file. Once the registry is gone the list is empty, and callers
 * get the undefined type, false or null.
 */
#include <Content/impl/GenericContentFactory.h>

namespace JXV::content {

const std::vector<std::string>& GenericContentFactory::defaultFactoryIds()
{
    static const std::vector<std::string> ids = {"IMAGE_CONTENT_FACTORY_ID", "AUDIO_CONTENT_FACTORY_ID"};
    return ids;
}

GenericContentFactory::GenericContentFactory(std::weak_ptr<IObjectRegistry> registry, std::vector<std::string> factoryIds)
    : m_registry(std::move(registry)), m_factoryIds(std::move(factoryIds))
{
}

std::vector<std::shared_ptr<IContentFactory>> GenericContentFactory::factories() const
{
    std::vector<std::shared_ptr<IContentFactory>> result;
    const auto registry = m_registry.lock();
    if (!registry)
        return result;
    for (const auto& id : m_factoryIds) {
        // An id with nothing registered under it yields null and is left out, so callers can use
        // the entries of the result unchecked.
        auto factory = registry->getObjectIfAvailable<IContentFactory>(id);
        // Never itself, should someone list the generic id among the kinds.
        if (factory && factory.get() != this)
            result.push_back(std::move(factory));
    }
    return result;
}

std::string GenericContentFactory::contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const
{
    // A factory is asked for the type only after it has accepted the file with the same
    // strictness; a refusal moves on to the next.
    for (const auto& factory : factories())
        if (factory->canCreateContent(path, strict))
            return factory->contentType(path, strict);
    return UNDEFINED_CONTENT_TYPE;
}

bool GenericContentFactory::canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const
{
    // A null path is answered here and doesn't reach the kind factories.
    if (!path)
        return false;
    for (const auto& factory : factories())
        if (factory->canCreateContent(path, strict))
            return true;
    return false;
}

std::shared_ptr<IContent> GenericContentFactory::createContent(const std::shared_ptr<FileSystem::IPath>& path,
                                                               const std::shared_ptr<FileSystem::IPath>& previewPath,
                                                               bool flag, const std::string& contentType) const
{
    // There is no canCreateContent check first: a null result is itself the refusal that lets the
    // next factory try.
    for (const auto& factory : factories())
        if (auto content = factory->createContent(path, previewPath, flag, contentType))
            return content;
    return nullptr;
}

bool GenericContentFactory::createContent(ContentList& contents, const std::shared_ptr<FileSystem::IPath>& path,
                                          const std::shared_ptr<FileSystem::IPath>& previewPath) const
{
    for (const auto& factory : factories())
        if (factory->createContent(contents, path, previewPath))
            return true;
    return false;
}

} // namespace JXV::content
