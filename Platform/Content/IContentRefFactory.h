// IContentRefFactory ("CONTENT_REF_FACTORY"), which makes content references from path texts.
#pragma once

#include <Content/IBasicContent.h>
#include <Content/IContentRef.h>
#include <Core/IRegisteredObject.h>

#include <QString>

#include <nod/nod.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace JXV::content {

// Makes content references ("CONTENT_REF_FACTORY").
class IContentRefFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_REF_FACTORY";

    virtual std::shared_ptr<IContentRef> createContentRef(const std::shared_ptr<IContent>& content) const = 0;
    virtual std::shared_ptr<IContentRef> createContentRef(const QString& path, const void* context) const = 0;
    // References for the path texts of one read (a file's), in their order, each as createContentRef
    // makes it (empty where it gives none); a factory may make them together.
    virtual std::vector<std::shared_ptr<IContentRef>> createContentRefs(std::vector<QString> paths,
                                                                        const void* context) const
    {
        std::vector<std::shared_ptr<IContentRef>> refs;
        refs.reserve(paths.size());
        for (const QString& path : paths)
            refs.push_back(createContentRef(path, context));
        return refs;
    }
    // A reference that holds the content itself, so it stays available while the reference lives.
    virtual std::shared_ptr<IContentRef> createBasicContentRef(const std::shared_ptr<IBasicContent>& content) const = 0;
    // Whether references made now resolve (every source they may name is known); a factory that
    // is not ready yet tells its readiness once through the ready signal.
    virtual bool isReady() const { return true; }
    virtual nod::connection connectReady(std::function<void()>) const { return {}; }
};

} // namespace JXV::content
