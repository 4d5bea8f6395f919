#pragma once

#include <Content/IBasicContent.h>
#include <Content/IContentRef.h>
#include <Core/IRegisteredObject.h>

#include <QString>

#include <nod/nod.hpp>

#include <functional>

#include <memory>

namespace JXV::content {

// Makes content references ("CONTENT_REF_FACTORY").
class IContentRefFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_REF_FACTORY";

    virtual std::shared_ptr<IContentRef> createContentRef(const std::shared_ptr<IContent>& content) const = 0;
    virtual std::shared_ptr<IContentRef> createContentRef(const QString& path, const void* context) const = 0;
    // A reference that holds the content itself, so it stays available while the reference lives.
    virtual std::shared_ptr<IContentRef> createBasicContentRef(const std::shared_ptr<IBasicContent>& content) const = 0;
    // Whether references made now resolve (every source they may name is known); a factory that
    // is not ready yet tells its readiness once through the ready signal.
    virtual bool isReady() const { return true; }
    virtual nod::connection connectReady(std::function<void()>) const { return {}; }
};

} // namespace JXV::content
