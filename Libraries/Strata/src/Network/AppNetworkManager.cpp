#include "AppNetworkManager.h"

#include <Strata/HttpProxySettings.h>
#include <Strata/IApplication.h>

#include <Core/BaseException.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThreadStorage>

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
    std::uint64_t key = 0;
    QMetaObject::Connection atQuit;
    QPointer<QNetworkAccessManager> manager;

    ThreadSlot() = default;
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    // Run as the thread ends (for the main thread as the application object goes), when no event
    // loop will carry out a deletion its manager asked for, here or at about-to-quit: the manager goes
    // now, on its own thread.
    ~ThreadSlot()
    {
        if (!initialised)
            return;
        QObject::disconnect(atQuit);
        LiveManagers::get().take(key).reset();
        delete manager.data();
    }
};

// Qt's per-thread storage ends with the thread's own clean-up, for threads Qt started and for
// threads it adopted alike, while the thread's event data still exists.
ThreadSlot& threadSlot()
{
    static QThreadStorage<ThreadSlot*> storage;
    if (!storage.hasLocalData())
        storage.setLocalData(new ThreadSlot);
    return *storage.localData();
}

QMetaObject::Connection destroyAtQuit(std::uint64_t key)
{
    QCoreApplication* application = QCoreApplication::instance();
    return QObject::connect(application, &QCoreApplication::aboutToQuit, application,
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
    ThreadSlot& slot = threadSlot();
    if (!slot.initialised) {
        slot.initialised = true;
        auto manager = std::make_unique<CAppNetworkManager>();
        QNetworkAccessManager* qtManager = manager->m_pManager;
        slot.key = LiveManagers::get().add(std::move(manager), qtManager);
        slot.manager = qtManager;
        if (QCoreApplication::instance())
            slot.atQuit = destroyAtQuit(slot.key);
    }
    return LiveManagers::get().qtManager(slot.key);
}
