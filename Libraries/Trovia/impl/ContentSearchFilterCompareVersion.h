#pragma once

#include <Trovia/IContentSearchFilterCompareVersion.h>
#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentSearchFilter.h>

#include <Core/ObjectPrototypeFactory.h>

namespace JXV::trovia {

// Keeps a content when the version it needs (its package's minimum application version, or a
// worksheet's required version) is not above the reference.
class JXV_TROVIA_EXPORT ContentSearchFilterCompareVersion : public virtual IContentSearchFilterCompareVersion,
                                          public content::AbstractContentSearchFilter
{
public:
    explicit ContentSearchFilterCompareVersion(const Version& reference) : m_reference(reference) {}

    using content::AbstractContentSearchFilter::check;
    bool check(const std::shared_ptr<content::IContent>& content) const override;
    void changeReferenceVersion(const Version& version) override;
    const Version& referenceVersion() const { return m_reference; }

    // Whether requirement may run against reference: compared part by part, a longer version
    // counting as greater when all common parts are equal.
    static bool passes(const Version& requirement, const Version& reference);

private:
    Version m_reference;
};

// Makes the filter for {"Type": "CompareVersion"} with the application's own version.
class JXV_TROVIA_EXPORT ContentSearchFilterCompareVersionPrototype : public IObjectPrototype<content::IContentSearchFilter>
{
public:
    static constexpr const char* TYPE = "CompareVersion";

    bool acceptsDescription(const QMap<QString, QVariant>& description) const override;
    std::shared_ptr<content::IContentSearchFilter> clone(const QMap<QString, QVariant>& description,
                                                         std::shared_ptr<IObjectRegistry> registry) const override;
};

} // namespace JXV::trovia
