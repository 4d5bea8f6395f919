// ContentSourceFactory, which makes content sources from descriptions.
#pragma once

#include <Content/AbstractContentSource.h>
#include <Content/ContentExport.h>
#include <Content/IContentFactory.h>

#include <Core/IObjectRegistry.h>
#include <Core/ObjectPrototypeFactory.h>

#include <QMap>
#include <QVariant>

#include <memory>
#include <vector>

namespace JXV::content {

// Makes content sources from descriptions. The common keys it reads:
//   "Name" (text), "RootPath" (path text, "$(Name)" allowed), "Recursive" (bool, default true),
//   "InitChildSources" (bool, default true), "ContentFactories" and "PostProcessors" (lists of
//   registry ids), and for initContentSource "Enabled" (bool, default true) and "Init" (bool, default
//   true: load the contents at once).
// Subclasses make sources of their own kinds by replacing the second createRegularSource or createObject.
class JXV_CONTENT_EXPORT ContentSourceFactory : public IRegisteredObjectFactory, public AbstractRegisteredObject
{
public:
    using Description = QMap<QString, QVariant>;

    explicit ContentSourceFactory(std::weak_ptr<IObjectRegistry> registry) : m_registry(std::move(registry)) {}

    // A folder source from the description, initialised; throws BaseException for a description
    // it cannot use (no root path, a factory id not served).
    virtual std::shared_ptr<IRegisteredObject> createObject(const Description& description);
    std::shared_ptr<IRegisteredObject> createRegisteredObject(const Description& description) override
    {
        return createObject(description);
    }

    // Reads the common keys and hands them to the second form.
    virtual std::shared_ptr<AbstractContentSource> createRegularSource(const std::shared_ptr<IObjectRegistry>& registry,
                                                                       const Description& description,
                                                                       const QString& name) const;
    virtual std::shared_ptr<AbstractContentSource>
    createRegularSource(const Description& description, const QString& name,
                        const std::shared_ptr<FileSystem::IPath>& rootPath, bool recursive, bool initChildSources,
                        const std::vector<std::shared_ptr<IContentFactory>>& factories,
                        const std::vector<std::shared_ptr<IContentSourcePostProcessor>>& postProcessors) const;
    // Switches the source as described and loads it.
    virtual void initContentSource(const std::shared_ptr<AbstractContentSource>& source, const Description& description) const;

    std::shared_ptr<IObjectRegistry> objectRegistry() const;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV::content
