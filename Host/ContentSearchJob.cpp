#include <Host/ContentSearchJob.h>

#include <Trovia/IContentSearchAL.h>
#include <Trovia/impl/ContentSearchFilterCompareVersion.h>

#include <Content/IContentSearch.h>

#include <Core/BaseException.h>
#include <Core/LibraryEntry.h>

#include <QFile>

namespace JXV::Host {

namespace {

const QString kSourcesConfiguration = QStringLiteral(":/LibraryConfigs/LibraryConfigs/HostContentSources.json");

RegisterObjectFunction troviaEntry()
{
    return libraryEntryContaining(reinterpret_cast<const void*>(&trovia::ContentSearchFilterCompareVersion::passes));
}

} // namespace

bool registerContentSearch(IObjectRegistry& registry, const std::shared_ptr<IObjectRegistry>& shared, std::ostream& err)
{
    try {
        if (QFile::exists(kSourcesConfiguration))
            registry.loadConfigurationFile(kSourcesConfiguration);
        const auto entry = troviaEntry();
        if (!entry)
            JXV_THROW(BaseException, "The content library has no entry");
        entry(content::AL::IContentSearchAL::ID, shared);
        // The online search follows the content search; without its sources the browser still searches.
        try {
            entry("CONTENT_ONLINE_SEARCH_AL_ID", shared);
        } catch (const BaseException& error) {
            err << "No online search: " << error.what() << '\n';
        }
        return true;
    } catch (const BaseException& error) {
        err << "No content search: " << error.what() << '\n';
        return false;
    }
}

int runContentSearchJob(IObjectRegistry& registry, const std::string& words, std::ostream& out, std::ostream& err)
{
    const auto search = registry.getObjectIfAvailable<content::AL::IContentSearchAL>(content::AL::IContentSearchAL::ID);
    if (!search) {
        err << "The content search is not available\n";
        return 1;
    }
    search->searchKeywords(QString::fromStdString(words), false);
    const auto main = registry.getObject<content::IContentSearch>("CONTENT_BROWSER_MAIN_SEARCH");
    const auto hits = main->results();
    out << "Keywords: " << search->actuallySearchedKeywords().join(QLatin1Char(' ')).toStdString() << '\n';
    out << hits.size() << " hits\n";
    for (const auto& hit : hits)
        if (hit)
            out << "  " << hit->getName().toStdString() << " (" << hit->getType() << ")\n";
    return 0;
}

} // namespace JXV::Host
