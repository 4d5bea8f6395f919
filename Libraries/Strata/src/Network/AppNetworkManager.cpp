#include "AppNetworkManager.h"

#include "HttpProxySettings.h"

#include <Strata/IApplication.h>

#include <Core/BaseException.h>

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The live per-thread instances. A thread's exit and about-to-quit both take an instance out
// before destroying it, so whichever comes second finds nothing to destroy.
class LiveManagers
{
public:
    static LiveManagers& get()
    {
        static LiveManagers managers;
        return managers;
    }

    std::uint64_t add(std::unique_ptr<CAppNetworkManager> manager, QNetworkAccessManager* qtManager)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::uint64_t key = ++m_lastKey;
        m_live.emplace(key, Entry{std::move(manager), qtManager});
        return key;
    }

    std::unique_ptr<CAppNetworkManager> take(std::uint64_t key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_live.find(key);
        if (found == m_live.end())
            return nullptr;
        auto manager = std::move(found->second.owner);
        m_live.erase(found);
        return manager;
    }

    QNetworkAccessManager* qtManager(std::uint64_t key) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_live.find(key);
        return found == m_live.end() ? nullptr : found->second.qtManager;
    }

private:
    struct Entry
    {
        std::unique_ptr<CAppNetworkManager> owner;
        QNetworkAccessManager* qtManager;
    };

    mutable std::mutex m_mutex;
    std::map<std::uint64_t, Entry> m_live;
    std::uint64_t m_lastKey = 0;
};

struct ThreadSlot
{
    bool initialised = false;
    bool created = false;
    std::uint64_t key = 0;
    QMetaObject::Connection atQuit;

    ThreadSlot() = default;
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    // The thread is ending and runs no event loop any more: the deletion its manager asked for is
    // carried out here, or nobody would.
    ~ThreadSlot()
    {
        if (!created)
            return;
        QObject::disconnect(atQuit);
        LiveManagers::get().take(key).reset();
        if (QCoreApplication::instance())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

thread_local ThreadSlot t_slot;

QMetaObject::Connection destroyAtQuit(std::uint64_t key)
{
    return QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     [key] { LiveManagers::get().take(key).reset(); });
}

} // namespace

CAppNetworkManager::CAppNetworkManager()
{
    if (!QCoreApplication::instance()) {
        JXV_WARN("Cannot instantiate CAppNetworkManager without a QCoreApplication instance.");
        return;
    }
    if (!IApplication::g_pInstance) {
        JXV_WARN("Cannot instantiate CAppNetworkManager without a IApplication instance.");
        return;
    }
    m_pManager = new QNetworkAccessManager();
    auto* settings = new CHttpProxySettings(m_pManager);
    IApplication::g_pInstance->readProxySettings(settings);
    settings->applyToNetworkManager(*m_pManager);
}

CAppNetworkManager::~CAppNetworkManager()
{
    if (!m_pManager)
        return;
    // Without an application no event loop will ever run the deferred deletion.
    if (QCoreApplication::instance())
        m_pManager->deleteLater();
    else
        delete m_pManager;
    m_pManager = nullptr;
}

QNetworkAccessManager* CAppNetworkManager::instance()
{
    if (!t_slot.initialised) {
        t_slot.initialised = true;
        auto manager = std::make_unique<CAppNetworkManager>();
        QNetworkAccessManager* qtManager = manager->m_pManager;
        t_slot.key = LiveManagers::get().add(std::move(manager), qtManager);
        t_slot.created = true;
        if (QCoreApplication::instance())
            t_slot.atQuit = destroyAtQuit(t_slot.key);
    }
    return LiveManagers::get().qtManager(t_slot.key);
}
