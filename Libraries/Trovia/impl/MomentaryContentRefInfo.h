/*
 * Holds the tables that count content references by origin, with the queries and log methods that
 * read them. The constructor fills them from a list, and updateContentRefInfo adds or removes
 * single references later. The inline queries test a table for emptiness, which works because
 * used-up entries are erased.
 */
#pragma once

#include <Trovia/IContentRefInfo.h>
#include <Trovia/TroviaExport.h>

#include <Content/IContentRef.h>

#include <map>
#include <memory>
#include <vector>

namespace JXV::trovia::tools {

// A snapshot of content references sorted by origin (asset package, premium content, basic
// clipart, free online content, own content, unknown), resolved and unresolved apart.
class JXV_TROVIA_EXPORT MomentaryContentRefInfo : public virtual IContentRefInfo
{
public:
    using RefList = std::vector<std::shared_ptr<content::IContentRef>>;

    explicit MomentaryContentRefInfo(const RefList& references);

    // Pass true to count the reference once more, false to take one count away.
    void updateContentRefInfo(const std::shared_ptr<content::IContentRef>& reference, bool add);
    bool isAssetPackageContent(const std::shared_ptr<content::IContentRef>& reference) const;
    bool isPremiumContent(const std::shared_ptr<content::IContentRef>& reference) const;
    bool isBasicClipart(const std::shared_ptr<content::IContentRef>& reference) const;

    void logContentRefs() const override;
    void logResolvedContentRefs() const override;
    void logFreeContentRefs() const;
    void logUnresolvedContentRefs() const override;
    bool hasUnresolvedRefs() const override;
    bool hasUnresolvedAssetPackages() const override { return !m_unresolvedPackages.empty(); }
    bool hasUnresolvedBasicCliparts() const override { return !m_unresolvedBasicCliparts.empty(); }
    bool hasUnresolvedPremiumContent() const override { return !m_unresolvedPremiumCategories.empty(); }
    QMap<QString, QVariant> contentInfo() const override;
    QList<int> unresolvedPackageIds() const override;

private:
    using PathKey = std::shared_ptr<FileSystem::IPath>;
    // Number of references per key; a key is present only while its count is at least 1.
    template <class Key>
    using Counts = std::map<Key, int>;

    void logSection(const char* function, const Counts<int>& packages, const Counts<QString>& premium, const Counts<QString>& cliparts,
                    const Counts<PathKey>& own, const Counts<PathKey>& unknown) const;

    // Keyed by package number, with 0 for names that aren't numbers.
    Counts<int> m_resolvedPackages;
    Counts<int> m_unresolvedPackages;
    // Path keys compare by pointer, not by text, so two path objects for the same file are two
    // entries.
    Counts<PathKey> m_resolvedPackageContents;
    Counts<PathKey> m_unresolvedPackageContents;
    // Premium references are counted twice over: here by category and below by full placeholder
    // text.
    Counts<QString> m_resolvedPremiumCategories;
    Counts<QString> m_unresolvedPremiumCategories;
    Counts<QString> m_resolvedPremiumPaths;
    Counts<QString> m_unresolvedPremiumPaths;
    Counts<QString> m_resolvedBasicCliparts;
    Counts<QString> m_unresolvedBasicCliparts;
    // Not split by availability.
    Counts<QString> m_freeContent;
    Counts<PathKey> m_resolvedOwnContent;
    Counts<PathKey> m_unresolvedOwnContent;
    Counts<PathKey> m_resolvedUnknownFiles;
    Counts<PathKey> m_unresolvedUnknownFiles;
};

} // namespace JXV::trovia::tools
