/*
 * Filters contents by comparing the version they need with a reference version. The check looks
 * for that requirement in the content itself and then in the source it came from, and hands it to
 * the part-by-part comparison. Changing the reference notifies listeners, and the prototype builds
 * the filter with the version found in the application configuration.
 */
#include <Trovia/impl/ContentSearchFilterCompareVersion.h>

#include <Trovia/IAssetPackage.h>

#include <Content/ISourcedContent.h>
#include <Content/IZadozudevContent.h>

#include <Core/IApplicationConfiguration.h>

namespace JXV::trovia {

bool ContentSearchFilterCompareVersion::passes(const Version& requirement, const Version& reference)
{
    const auto& required = requirement.parts();
    const auto& own = reference.parts();
    // The first differing part decides, compared as numbers: {2, 3} passes against {2, 10} because
    // 3 < 10.
    for (std::size_t i = 0; i < required.size() && i < own.size(); ++i)
        if (required[i] != own[i])
            return required[i] < own[i];
    // With equal common parts the length decides: {2, 3, 0} fails against {2, 3}, while an empty
    // requirement passes.
    return required.size() <= own.size();
}

bool ContentSearchFilterCompareVersion::check(const std::shared_ptr<content::IContent>& content) const
{
    if (!content)
        return false;
    if (const auto* package = dynamic_cast<const IAssetPackage*>(content.get()))
        return passes(package->minSupportedAppVersion(), m_reference);
    if (const auto* worksheet = dynamic_cast<const content::IZadozudevContent*>(content.get())) {
        const Version required = worksheet->requiredVersion();
        return required.isEmpty() || passes(required, m_reference);
    }
    // Reached only by contents that are neither package nor worksheet; these inherit the
    // requirement of the package they come from.
    const auto source = content::contentSourceOf(*content);
    if (const auto* package = dynamic_cast<const IAssetPackage*>(source.get()))
        return passes(package->minSupportedAppVersion(), m_reference);
    // No requirement found means the content is kept.
    return true;
}

void ContentSearchFilterCompareVersion::changeReferenceVersion(const Version& version)
{
    // An unchanged version sends no notification, sparing listeners a needless new evaluation.
    if (version.parts() == m_reference.parts())
        return;
    m_reference = version;
    notifyChanged();
}

bool ContentSearchFilterCompareVersionPrototype::acceptsDescription(const QMap<QString, QVariant>& description) const
{
    // A description without a type yields constEnd, which must be ruled out before dereferencing.
    const auto type = description.constFind(QStringLiteral("Type"));
    return type != description.constEnd() && *type == QVariant(QString::fromLatin1(TYPE));
}

std::shared_ptr<content::IContentSearchFilter>
ContentSearchFilterCompareVersionPrototype::clone(const QMap<QString, QVariant>&,
                                                  std::shared_ptr<IObjectRegistry> registry) const
{
    if (!registry)
        JXV_THROW(BaseException, "No registry to fetch the application configuration from");
    const auto configuration = registry->getObject<IApplicationConfiguration>(IApplicationConfiguration::ID);
    return std::make_shared<ContentSearchFilterCompareVersion>(
        configuration->versionValue(QStringLiteral("APPLICATION_VERSION")));
}

} // namespace JXV::trovia
