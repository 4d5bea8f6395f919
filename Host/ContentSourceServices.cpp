/*
 * Registers the factories that turn configuration entries into content sources, and implements the
 * online one. An entry's type chooses between a single source over HTTP and a group of sources
 * fetched from the registry by id. A single source gets its adapter from a further factory, whose
 * description is first adjusted from the environment.
 */
#include "ContentSourceServices.h"

#include <Content/ContentSourceFactory.h>
#include <Content/IOnlineContentSource.h>
#include <Content/OnlineContentSource.h>

#include <Content/IHttpAccess.h>

#include <Core/BaseException.h>
#include <Core/ObjectPrototypeFactory.h>

#include <QUrl>
#include <QUrlQuery>
#include <QtGlobal>

#include <algorithm>

namespace JXV::Host {

namespace {

// Looked up when an online source is made, not at registration, so the adapter factory may be
// registered after this one.
constexpr const char* kAdapterFactoryId = "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID";

class OnlineSourceFactory : public IRegisteredObjectFactory, public AbstractRegisteredObject
{
public:
    explicit OnlineSourceFactory(std::weak_ptr<IObjectRegistry> registry) : m_registry(std::move(registry)) {}

    std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description) override
    {
        const auto registry = m_registry.lock();
        if (!registry)
            JXV_THROW(BaseException, "The online source factory outlived its registry");
        const QString type = description.value(QStringLiteral("Type")).toString();
        const QString name = description.value(QStringLiteral("Name")).toString();
        if (type == QLatin1String("Combined")) {
            std::vector<std::shared_ptr<content::AbstractContentSource>> sources;
            for (const QString& id : description.value(QStringLiteral("Sources")).toStringList())
                sources.push_back(registry->getObject<content::AbstractContentSource>(id.toStdString()));
            return std::make_shared<content::CombinedOnlineContentSource>(name, std::move(sources));
        }
        if (type != QLatin1String("Online"))
            JXV_THROW(BaseException, "Unknown online source type '" + type.toStdString() + "'");
        const auto adapters =
            registry->getObject<IObjectPrototypeFactory<content::IOnlineContentSourceAdapter>>(kAdapterFactoryId);
        const auto adapter = adapters->createObject(adapterDescription(description.value(QStringLiteral("Adapter")).toMap()));
        // A missing size becomes 20 and others are held to 1 to 200: 500 gives 200, and text that
        // is no number reads as 0 and gives 1.
        const int pageSize = std::clamp(description.value(QStringLiteral("PageSize"), 20).toInt(), 1, 200);
        return std::make_shared<content::OnlineContentSource>(
            name, adapter, registry->getObjectIfAvailable<network::IHttpAccess>("HTTP_ACCESS_ID"), pageSize);
    }

private:
    // Works on a copy of the description. The address is settled first, because the key is then
    // put into whichever one holds, replaced or configured.
    static QMap<QString, QVariant> adapterDescription(QMap<QString, QVariant> description)
    {
        const QString searchKey = QStringLiteral("ProviderSearchURL");
        if (const QString url = qEnvironmentVariable("VELMORA_PIXABAY_URL"); !url.isEmpty())
            description[searchKey] = url;
        if (const QString key = qEnvironmentVariable("VELMORA_PIXABAY_KEY"); !key.isEmpty()) {
            QUrl url(description.value(searchKey).toString());
            QUrlQuery query(url);
            // Drops a key already in the address, so that the query carries just one. The new key
            // is percent-encoded because QUrlQuery leaves a plus sign alone: a+b goes in as a%2Bb
            // and is not read as a space.
            query.removeAllQueryItems(QStringLiteral("key"));
            query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
            url.setQuery(query);
            description[searchKey] = url.toString(QUrl::FullyEncoded);
        }
        return description;
    }

    // Weak because the registry holds this factory: a shared pointer here would keep both alive.
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace

bool registerContentSourceService(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry)
{
    if (id == "CONTENT_SOURCE_FACTORY")
        registry->addRegisteredObject(id, std::make_shared<content::ContentSourceFactory>(registry));
    else if (id == "ONLINE_CONTENT_SOURCE_FACTORY")
        registry->addRegisteredObject(id, std::make_shared<OnlineSourceFactory>(registry));
    else
        return false;
    return true;
}

} // namespace JXV::Host
