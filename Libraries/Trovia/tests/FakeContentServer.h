/*
 * Tests script a local HTTP server here and drive the real client code against it. The handlers
 * run on the server's threads while the test thread changes the script, so m_mutex guards the
 * state both sides touch, and m_released wakes handlers that are being held. AccessSetUp supplies
 * the client side, and waitUntil and turnEventLoop let Qt deliver the replies on the test thread.
 * Product and listOf build the XML that a test passes to setList.
 */
#pragma once
// A loopback stand-in for the content server: POST /API/api.php answers with the scripted product
// list, GET /packages/<name> with the scripted package bytes (404 for others). It records every request.

#include <Strata/tests/NetworkTestSupport.h>

#include <Wirely/impl/HttpAccess.h>

#include <Strata/NetworkClientFactory.h>

#include <Core/AsyncRequestFactory.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace JXV::trovia::test {

class FakeContentServer
{
public:
    static constexpr const char* API_PATH = "/API/api.php";

    struct Recorded
    {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
    };

    FakeContentServer(const FakeContentServer&) = delete;
    FakeContentServer& operator=(const FakeContentServer&) = delete;
    // Both holds are lifted first: a handler still waiting would keep the server's shutdown, which
    // joins its threads, busy until its ten seconds are over.
    ~FakeContentServer()
    {
        holdList(false);
        holdPackages(false);
    }

    // The handlers capture this and are registered while m_server is being built. As the last
    // member it comes after the fields they use, so those already exist when the first request
    // arrives.
    FakeContentServer()
        : m_server([this](httplib::Server& server) {
            server.Post(API_PATH, [this](const httplib::Request& request, httplib::Response& response) {
                // Recorded before the wait, so a test can see through count() that a held request
                // has arrived. record() locks m_mutex itself and the mutex is not recursive, so
                // this call must stay above the lock.
                record(request);
                std::unique_lock<std::mutex> lock(m_mutex);
                // Held lists wait for release(), at most ten seconds.
                m_released.wait_for(lock, std::chrono::seconds(10), [this] { return !m_holdList; });
                // Status and text are read after the wait: a test can hold the list, call setList
                // and release, and the held request gets the new answer. The result of the wait is
                // ignored, so a request that timed out is answered too.
                response.status = m_listStatus;
                response.set_content(m_list, "text/xml");
            });
            // The group takes what follows /packages/, further slashes included, and that text is
            // the key into m_packages: /packages/7.jxap looks up 7.jxap.
            server.Get(R"(/packages/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
                record(request);
                std::unique_lock<std::mutex> lock(m_mutex);
                m_released.wait_for(lock, std::chrono::seconds(10), [this] { return !m_holdPackages; });
                // Looked up only once the hold is over, so a package set or removed in the
                // meantime counts.
                const auto found = m_packages.find(request.matches[1].str());
                if (found == m_packages.end()) {
                    response.status = 404;
                    return;
                }
                // Pointer and length are passed so that zero bytes in a package survive. The lock
                // is still held while the bytes are copied into the response, so setPackage cannot
                // replace them halfway.
                response.set_content(found->second.data(), static_cast<std::size_t>(found->second.size()),
                                     "application/octet-stream");
            });
        })
    {
    }

    void setList(const std::string& list, int status = 200)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_list = list;
        m_listStatus = status;
    }
    // The flag changes under the lock, so a handler cannot miss the change between testing its
    // condition and falling asleep. List and package handlers share one condition variable, so all
    // are woken: a single wake-up could reach one whose own flag is still set.
    void holdList(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_holdList = hold;
        }
        m_released.notify_all();
    }
    // Independent of the list's hold: a test can let the list through and keep the downloads
    // waiting.
    void holdPackages(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_holdPackages = hold;
        }
        m_released.notify_all();
    }
    // A name already there gets the new bytes, and later downloads see them.
    void setPackage(const std::string& name, const QByteArray& bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packages[name] = bytes;
    }
    // Later requests for the name get 404. A name that was never set is ignored.
    void removePackage(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packages.erase(name);
    }

    QString apiUrl() const { return m_server.url(QString::fromLatin1(API_PATH)); }
    QString packageUrl(const QString& name) const { return m_server.url(QStringLiteral("/packages/") + name); }
    int port() const { return m_server.port(); }

    // Returns a copy made under the lock, so the caller can walk through it while handlers go on
    // appending.
    std::vector<Recorded> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Counts exact path matches, whatever the method. The lock is taken inside requests(), so this
    // method must not hold it as well.
    std::size_t count(const std::string& path) const
    {
        std::size_t found = 0;
        for (const auto& request : requests())
            found += request.path == path ? 1 : 0;
        return found;
    }

private:
    // Runs on the server's threads, and entries stand in the order in which the handlers got the
    // lock.
    void record(const httplib::Request& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back({request.method, request.path, request.get_header_value("Content-Type"), request.body});
    }

    // Mutable because the const readers requests() and count() have to lock it too.
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holdList = false;
    bool m_holdPackages = false;
    // Until setList is called, the server answers with a valid list that holds no products.
    std::string m_list = "<data><products/></data>";
    int m_listStatus = 200;
    std::map<std::string, QByteArray> m_packages;
    std::vector<Recorded> m_requests;
    // Last: stopped (and its threads joined) before the members its handlers use go.
    StrataTesting::LoopbackServer m_server;
};

// The real HTTP access over the real network client, with no authenticators; it holds its factories
// weakly, so they live here beside it.
struct AccessSetUp
{
    // The two factories are declared before access because its initialiser uses them, and members
    // are initialised in declaration order.
    std::shared_ptr<network::NetworkClientFactory> clients = std::make_shared<network::NetworkClientFactory>();
    std::shared_ptr<AsyncRequestFactory> requests = std::make_shared<AsyncRequestFactory>();
    std::shared_ptr<network::HttpAccess> access = std::make_shared<network::HttpAccess>(
        clients, requests, nullptr, std::vector<network::AuthenticatorConfig>{});
};

// Turns the event loop until done() holds; gives up after a minute so a broken test fails, not hangs.
inline bool waitUntil(const std::function<bool()>& done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(60000);
    // The condition is tested before the first turn, so one that already holds costs no waiting.
    // It is tested on this thread between turns, so done() may read what Qt callbacks on this
    // thread changed without a lock.
    while (!done() && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked once more instead of reporting the timer: a condition met in the very turn in which
    // the guard ran out still counts as success.
    return done();
}

// One turn of the event loop: what was posted with a zero delay runs.
inline void turnEventLoop()
{
    // Events already queued are delivered first; processEvents then handles what is due, including
    // what those deliveries queued, and returns without waiting for more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The product element of a list.
struct Product
{
    // Only the id is required, so a test names just the leading values it cares about. The
    // parameters carry the fields' names: outside the parentheses the field is meant, inside them
    // the parameter, which is moved from.
    Product(int id, std::string version = "1", std::string installUrl = {}, std::string md5hash = {},
            std::string previewUrl = {}, std::string previewChecksum = {}, std::string extra = {})
        : id(id)
        , version(std::move(version))
        , installUrl(std::move(installUrl))
        , md5hash(std::move(md5hash))
        , previewUrl(std::move(previewUrl))
        , previewChecksum(std::move(previewChecksum))
        , extra(std::move(extra))
    {
    }

    int id;
    std::string version;
    std::string installUrl;
    std::string md5hash;
    std::string previewUrl;
    std::string previewChecksum;
    // More child elements, as XML.
    std::string extra;

    // The values are pasted in unescaped, so they must already be valid XML text; this is also
    // what lets extra carry whole elements. An empty value still yields its element, just without
    // text.
    std::string xml() const
    {
        return "<product><id>" + std::to_string(id) + "</id><version>" + version + "</version><installUrl>" +
               installUrl + "</installUrl><md5hash>" + md5hash + "</md5hash><previewPackageUrl>" + previewUrl +
               "</previewPackageUrl><previewChecksum>" + previewChecksum + "</previewChecksum>" + extra + "</product>";
    }
};

// Keeps the given order and does not look for repeated ids. An empty vector gives a well-formed
// list without products.
inline std::string listOf(const std::vector<Product>& products)
{
    std::string xml = "<?xml version=\"1.0\"?><data><products>";
    for (const auto& product : products)
        xml += product.xml();
    return xml + "</products></data>";
}

} // namespace JXV::trovia::test
