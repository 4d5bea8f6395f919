// IContentRefInfo, what a document's content references come from, for the host's logs and questions.
#pragma once
// What a document's content references come from, for the host's logs and questions.

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace JXV::trovia {

// The two free-content address prefixes (scheme and host).
inline constexpr const char* PIXABAY_CONTENT_PREFIX = "https://pixabay.com";
inline constexpr const char* OPENCLIPART_CONTENT_PREFIX = "https://openclipart.org";

namespace tools {

class IContentRefInfo
{
public:
    virtual ~IContentRefInfo() = default;
    virtual void logContentRefs() const = 0;
    virtual void logResolvedContentRefs() const = 0;
    virtual void logUnresolvedContentRefs() const = 0;
    virtual bool hasUnresolvedRefs() const = 0;
    virtual bool hasUnresolvedAssetPackages() const = 0;
    virtual bool hasUnresolvedBasicCliparts() const = 0;
    virtual bool hasUnresolvedPremiumContent() const = 0;
    // "PremiumContent", "Packages", "DorvaneReferences", "FreeReferences", "OwnReferences",
    // "UnknownReferences".
    virtual QMap<QString, QVariant> contentInfo() const = 0;
    virtual QList<int> unresolvedPackageIds() const = 0;
};

} // namespace tools
} // namespace JXV::trovia
