/*
 * Fills the registry with the configured content sources and runs one keyword search over the
 * content. The two functions share only the registry, and the sources come first so that the
 * search has something to look through. The search is started through one registered object and
 * its hits are read from another.
 */
#include <Host/ContentSearchJob.h>

#include <Trovia/IContentSearchAL.h>

#include <Content/IContentSearch.h>

#include <Core/BaseException.h>
#include <Core/MessageLine.h>

#include <QFile>

namespace JXV::Host {

namespace {

const QString kSourcesConfiguration = QStringLiteral(":/LibraryConfigs/LibraryConfigs/HostContentSources.json");

} // namespace

void registerContentSources(IObjectRegistry& registry, std::ostream& err)
{
    if (!registry.findRegisteredObject("CONTENT_SOURCE_FACTORY") || !QFile::exists(kSourcesConfiguration))
        return;
    try {
        // A BaseException here costs only the sources: it becomes one line on err and the caller
        // goes on.
        registry.loadConfigurationFile(kSourcesConfiguration);
    } catch (const BaseException& error) {
        MessageLine(err) << "No content sources: " << error.what();
    }
}

int runContentSearchJob(IObjectRegistry& registry, const std::string& words, std::ostream& out, std::ostream& err)
{
    const auto search = registry.getObjectIfAvailable<content::AL::IContentSearchAL>(content::AL::IContentSearchAL::ID);
    if (!search) {
        MessageLine(err) << "The content search is not available";
        return 1;
    }
    search->searchKeywords(QString::fromStdString(words), false);
    const auto main = registry.getObject<content::IContentSearch>("CONTENT_BROWSER_MAIN_SEARCH");
    const auto hits = main->results();
    out << "Keywords: "
        << escapeControlCharacters(search->actuallySearchedKeywords().join(QLatin1Char(' ')).toStdString()) << '\n';
    out << hits.size() << " hits\n";
    // A null entry counts in the total above but gets no line.
    for (const auto& hit : hits)
        if (hit)
            out << "  " << escapeControlCharacters(hit->getName().toStdString()) << " ("
                << escapeControlCharacters(hit->getType()) << ")\n";
    return 0;
}

} // namespace JXV::Host
