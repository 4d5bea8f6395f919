// IVariantContent, a content that offers several variants of itself (languages, styles) under one switch.
#pragma once

#include <Content/IContent.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::content {

// A content that offers several variants of itself (languages, styles) under one switch; each
// variant is a content of its own, possibly a variant content again.
class IVariantContent : public virtual IContent
{
public:
    ~IVariantContent() override = default;

    virtual std::string switchID() const = 0;
    virtual std::vector<std::string> variantIDs() const = 0;
    // The variant the path belongs to; empty when none.
    virtual std::string variantIDForPath(const std::shared_ptr<FileSystem::IPath>& path) const = 0;
    virtual bool hasVariant(const std::string& variantID) const = 0;
    // Empty for an id that is no variant.
    virtual std::shared_ptr<IContent> variantContent(const std::string& variantID) const = 0;
    virtual std::string defaultVariantID() const = 0;
};

} // namespace JXV::content
