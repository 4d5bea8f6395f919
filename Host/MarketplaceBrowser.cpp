/*
 * Joins a filter field, a group tree and a gallery into one window over a marketplace client. A
 * new filter text, tree selection or sort order leads to the same search, which reads the state of
 * all three widgets; the client's signals bring groups back to the tree and documents back to the
 * gallery. The catalogue path is settled before the window is built, and loading turns the event
 * loop, so a running QApplication is needed.
 */
#include <Host/MarketplaceBrowser.h>
#include <Host/WindowLayoutCheck.h>

#include <Agora/LocalMarketplaceAL.h>
#include <Bazaro/FilterWidget.h>
#include <Bazaro/GalleryWidget.h>
#include <Bazaro/GroupTreeWidget.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IApplicationMemory.h>
#include <Core/ApplicationConfiguration.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace JXV::Host {

namespace {

using namespace marketplace;

// Turns the event loop until the condition holds, at most a bounded number of turns.
void turnUntil(const std::function<bool()>& condition)
{
    // The condition is tested before each turn, so nothing is processed when it already holds. A
    // turn waits for events, so the bound counts turns and not time. Running out of turns is not
    // reported to the caller.
    for (int turn = 0; turn < 10000 && !condition(); ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ensureCatalogue(const std::shared_ptr<IObjectRegistry>& registry)
{
    // Without a configuration service there is nowhere to store a path, and a path already
    // configured is left as it is.
    const auto configuration = registry->getObjectIfAvailable<ApplicationConfiguration>(IApplicationConfiguration::ID);
    if (!configuration || configuration->hasValue(QString::fromLatin1(LocalMarketplaceAL::CATALOGUE_PATH_KEY)))
        return;
    const auto factory = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const QString folder = factory->createPath(QStringLiteral("$(UserData)/MarketplaceCatalogue"))->toString();
    // A catalogue from an earlier run is used again; only the path is then set.
    if (!QDir(folder).exists(QString::fromLatin1(MarketplaceCatalogue::FILE_NAME)))
        writeSampleCatalogue(folder, 200, 2000);
    configuration->setValue(QString::fromLatin1(LocalMarketplaceAL::CATALOGUE_PATH_KEY), folder);
}

// The three widgets are children in Qt's sense and deleted with the window; the client and the
// memory are shared with the registry.
class MarketplaceBrowser : public QWidget
{
public:
    explicit MarketplaceBrowser(const std::shared_ptr<IObjectRegistry>& registry)
        : m_client(registry->getObject<IMarketplaceAL>(IMarketplaceAL::ID)),
          m_memory(registry->getObject<IApplicationMemory>(IApplicationMemory::ID))
    {
        openOnScreen(*this, QSize(1200, 800));
        auto* layout = new QVBoxLayout(this);
        m_filter = new ui::FilterWidget(this);
        layout->addWidget(m_filter);
        auto* row = new QHBoxLayout();
        m_tree = new ui::GroupTreeWidget(this);
        m_tree->setFixedWidth(280);
        row->addWidget(m_tree);
        m_gallery = new ui::GalleryWidget(this);
        // As in the marketplace dialog: the gallery's header row gives way on a small screen.
        m_gallery->setMinimumSize(200, 200);
        row->addWidget(m_gallery, 1);
        layout->addLayout(row, 1);

        m_tree->initialize(m_memory, m_client);
        m_filter->initialize(m_client, m_memory);
        m_gallery->initialize(m_client, m_memory, devicePixelRatioF());
        // Restored before the search signal is connected below, so putting back the last text does
        // not start a search by itself.
        m_filter->setFilterText(m_client->lastSearchText(), true);

        m_groupsConnection = m_client->connectGroupsChangedSignal([this](const auto& groups) { m_tree->setGroups(groups); });
        // The gallery is also told whether a filter text is set and whether a group is selected;
        // group id 0 stands for no selection.
        m_documentsConnection = m_client->connectDocumentsChangedSignal([this](const MarketplaceDocumentList& documents) {
            m_gallery->setSelectedGroupName(m_tree->selectedGroupName());
            m_gallery->setDocuments(documents, !m_filter->filterText().isEmpty(), m_tree->selectedGroupId() != 0);
        });
        m_searchConnection = m_filter->connectSearchRequestChangedSignal([this] { search(); });
        // The id and name passed along are ignored, because the search asks the tree itself.
        m_treeConnection = m_tree->connectGroupTreeUserSelectionChangedSignal([this](unsigned long, QString) { search(); });
        m_sortConnection = m_gallery->connectGallerySortingChangedSignal([this] { search(); });
    }

    void load()
    {
        bool done = false;
        // A progress below 0 ends the wait just as 100 does, while 40 keeps it going. The
        // connection is declared after the flag it writes to, so it is cut before the flag goes
        // away.
        nod::scoped_connection loading = m_client->loadGroups([&done](double progress) { done = progress < 0 || progress >= 100; });
        turnUntil([this, &done] { return done && !m_client->isBusy(); });
        // A selection the tree already has is kept. Otherwise the first group's first child is
        // chosen, or the first group itself when it has no children.
        if (m_tree->selectedGroupId() == 0 && !m_client->groups().empty())
            m_tree->selectGroup(m_client->groups().front().children().empty()
                                    ? m_client->groups().front().id()
                                    : m_client->groups().front().children().front().id(),
                                true);
        // Asked for explicitly, so documents are requested whether or not a group had to be
        // selected above.
        search();
        turnUntil([this] { return !m_client->isBusy(); });
        // Let the first previews arrive.
        for (int turn = 0; turn < 20; ++turn)
            QApplication::processEvents();
    }

private:
    void search()
    {
        m_client->requestSearch(m_filter->filterText(), m_filter->isGlobalFilterScopeActive(), m_gallery->sortMode(),
                                m_tree->selectedGroupId());
    }

    std::shared_ptr<IMarketplaceAL> m_client;
    std::shared_ptr<IApplicationMemory> m_memory;
    ui::FilterWidget* m_filter = nullptr;
    ui::GroupTreeWidget* m_tree = nullptr;
    ui::GalleryWidget* m_gallery = nullptr;
    // The connections are members, so they are cut before the base class deletes the child widgets
    // their callbacks use.
    nod::scoped_connection m_groupsConnection;
    nod::scoped_connection m_documentsConnection;
    nod::scoped_connection m_searchConnection;
    nod::scoped_connection m_treeConnection;
    nod::scoped_connection m_sortConnection;
};

} // namespace

std::unique_ptr<QWidget> makeMarketplaceBrowser(const std::shared_ptr<IObjectRegistry>& registry)
{
    ensureCatalogue(registry);
    auto browser = std::make_unique<MarketplaceBrowser>(registry);
    // Events of the rest of the application are handled too while this waits.
    browser->load();
    return browser;
}

} // namespace JXV::Host
