/*
 * Builds one of two marketplace dialogs, chosen by name, over sample services instead of the
 * host's own. A keeper object creates and owns these services, among them a catalogue in a
 * temporary folder, and is then made a child of the dialog, so everything goes away together with
 * the window.
 */
#include <Host/MarketplaceShowcase.h>

#include <Bazaro/MarketplaceConstants.h>
#include <Bazaro/DocumentUploadDialog.h>
#include <Bazaro/MarketplaceDialog.h>

#include <Agora/LocalMarketplaceAL.h>
#include <Agora/MarketplaceCatalogue.h>
#include <Core/ApplicationMemory.h>
#include <Core/FeatureRegistry.h>
#include <Vistrel/IContextHelp.h>
#include <Vistrel/IDocumentItemHelper.h>

#include <QIcon>
#include <QListWidgetItem>
#include <QPainter>
#include <QTemporaryDir>

#include <iostream>

namespace JXV::Host {

namespace {

// The worksheet's items as the upload dialog sees them: two pictures of unknown source, three links
// (two items share one).
class SampleItemHelper : public uibase::IDocumentItemHelper, public AbstractRegisteredObject
{
public:
    SampleItemHelper()
    {
        // The position decides the role: 0 and 1 are the pictures, 2 to 4 carry the links. Plain
        // objects are enough, since they serve only as identities.
        for (int i = 0; i < 5; ++i)
            m_items.push_back(std::make_unique<QObject>());
    }

    bool hasItem(QObject* item) const override { return pageIndexOfItem(item) >= 0; }
    int pageIndexOfItem(QObject* item) const override
    {
        // Two items to a page: 0 and 1 are on page 0, 2 and 3 on page 1, and 4 on page 2. An
        // unknown item gives -1, which hasItem relies on.
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return static_cast<int>(i / 2);
        return -1;
    }
    void showItemInView(QObject* item, bool) override
    {
        std::cout << "Item on page " << pageIndexOfItem(item) + 1 << " shown\n";
    }
    // No link list is remembered here, so there is nothing to let go of.
    void onLinkListDestroyed() override {}
    bool containsUnknownSourceItems() const override { return true; }
    // The flag is written without a check, so it must not be null. The entries are created without
    // a list widget, so they belong to the caller until it adds them to one.
    QList<QListWidgetItem*> unknownSourceItems(bool* flag) const override
    {
        *flag = false;
        QList<QListWidgetItem*> entries;
        const QColor colours[] = {QColor(0xE0, 0x8A, 0x3C), QColor(0x4A, 0x86, 0xC8)};
        for (int i = 0; i < 2; ++i) {
            QPixmap picture(96, 96);
            picture.fill(colours[i]);
            auto* entry = new QListWidgetItem(QIcon(picture), QStringLiteral("Picture %1").arg(i + 1));
            // Carries the item's pointer, so that a chosen entry leads back to the item and its
            // page.
            entry->setData(Qt::UserRole, QVariant::fromValue(m_items[static_cast<std::size_t>(i)].get()));
            entries << entry;
        }
        return entries;
    }
    // The map is ordered by pointer, so the entries need not come in the order written here.
    std::map<QObject*, QString> linkedItems() const override
    {
        return {{m_items[2].get(), QStringLiteral("https://example.invalid/reading")},
                {m_items[3].get(), QStringLiteral("https://example.invalid/reading")},
                {m_items[4].get(), QStringLiteral("https://example.invalid/songs")}};
    }

private:
    // Held by pointer, so the addresses handed out stay the same when the vector grows.
    std::vector<std::unique_ptr<QObject>> m_items;
};

// Records the help topics asked for.
class ContextHelpRecorder : public uibase::IContextHelp, public AbstractRegisteredObject
{
public:
    void showHelp(int topicId) override { std::cout << "Help topic " << topicId << " asked for\n"; }
};

// Keeps the services of a shown window alive as long as the window.
class Keeper : public QObject
{
public:
    explicit Keeper(QObject* parent)
        : QObject(parent)
    {
    }

    // Declared first and so destroyed last: the catalogue files are still there while the client
    // is being released.
    QTemporaryDir folder;
    std::shared_ptr<marketplace::LocalMarketplaceAL> client;
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    std::shared_ptr<FeatureRegistry> features = std::make_shared<FeatureRegistry>();
    std::shared_ptr<SampleItemHelper> helper = std::make_shared<SampleItemHelper>();
    std::shared_ptr<ContextHelpRecorder> help = std::make_shared<ContextHelpRecorder>();
};

std::unique_ptr<Keeper> sampleServices()
{
    auto keeper = std::make_unique<Keeper>(nullptr);
    // The files must exist before the client created below loads its groups from them.
    marketplace::writeSampleCatalogue(keeper->folder.path(), 40, 200);
    keeper->client = std::make_shared<marketplace::LocalMarketplaceAL>(keeper->folder.path(), QStringLiteral("staging"));
    keeper->features->addFeature(std::make_shared<Feature>(marketplace::MARKETPLACE_HANDLES_INTERACTIVE_ZADOZUDEVS_FEATURE,
                                                           true, Version(QStringLiteral("1.0.0")), QList<QJsonObject>()));
    (void)keeper->client->loadGroups([](double) {});
    return keeper;
}

} // namespace

QStringList marketplaceShowcaseNames()
{
    // Also the check for valid names. A name added here needs its own branch below, or it opens
    // the upload dialog.
    return {QStringLiteral("marketplace"), QStringLiteral("upload")};
}

std::unique_ptr<QWidget> makeMarketplaceShowcase(const QString& name)
{
    if (!marketplaceShowcaseNames().contains(name))
        return nullptr;
    // Declared before the window, so if building the dialog throws, the services are released
    // last.
    auto keeper = sampleServices();
    std::unique_ptr<QWidget> window;
    if (name == QLatin1String("marketplace"))
        window = std::make_unique<marketplace::ui::MarketplaceDialog>(keeper->client, keeper->memory, keeper->features,
                                                                      nullptr);
    else
        window = std::make_unique<marketplace::ui::DocumentUploadDialog>(keeper->client, keeper->helper, keeper->help,
                                                                         nullptr);
    // From here the window owns the keeper. Qt deletes children in the base class destructor,
    // after the dialog's own members, so the services outlast them.
    keeper.release()->setParent(window.get());
    return window;
}

} // namespace JXV::Host
