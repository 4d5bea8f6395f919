/*
 * Sets up everything a UserContentManager is constructed from, so that a test can run it, end it
 * and run it again on the same files. The fixture's constructor makes the folders and sources,
 * start() builds the manager from the current members, and restart() first reads the persistent
 * source and both group sources back. The stubs share their public fields with the test, which
 * steers a run through them: write failures, readiness of references, primary instance and
 * application close. Helpers that go through m_manager need start() beforehand.
 */
#pragma once
// A user content manager over real temporary folders bound to the four named locations, with the
// Content layer's own managers, serializers and group sources, manual-clock timers and real file
// watches. The group serializer counts its writes per file and can be made to fail.

#include <Trovia/UserContentMigrationEvents.h>
#include <Trovia/UserContentManager.h>

#include <Hostwork/IDorvaneApplication.h>

#include <Content/ContentGroups.h>
#include <Content/ContentServices.h>
#include <Content/impl/ContentSourceSerializer.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/LogCapture.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/ManualTimerFactory.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace JXV::content::al::test {

class CountingGroupSerializer : public IContentGroupSourceSerializer, public AbstractRegisteredObject
{
public:
    explicit CountingGroupSerializer(std::weak_ptr<IContentRefFactory> refFactory) : m_inner(std::move(refFactory)) {}

    bool serialize(const IContentGroupSource& source, const std::shared_ptr<FileSystem::IPath>& file) const override
    {
        // Counted before the failure check, so a write that throws counts as well. The key is the
        // bare file name: equally named files in two folders share one count.
        ++writes[file->name()];
        // Thrown before the real serializer runs, so a failed write leaves the file on disk as it
        // was.
        if (failWrites)
            throw BaseException("disk full");
        return m_inner.serialize(source, file);
    }
    std::shared_ptr<IContentGroupSource> deserialize(const std::shared_ptr<FileSystem::IPath>& file) const override
    {
        // restart() does not clear this map, so its own read of each group file stays in the
        // count.
        ++reads[file->name()];
        return m_inner.deserialize(file);
    }
    int writesOf(const char* name) const
    {
        const auto found = writes.find(QString::fromLatin1(name));
        return found == writes.end() ? 0 : found->second;
    }

    mutable std::map<QString, int> writes;
    mutable std::map<QString, int> reads;
    bool failWrites = false;

private:
    ContentGroupSourceSerializer m_inner;
};

// Changing primary sends no notice, because the state callback is dropped and an empty connection
// returned; the new value shows at the next isPrimaryInstance() call.
class StubChecker : public IPrimaryInstanceChecker, public AbstractRegisteredObject
{
public:
    bool isPrimaryInstance() const override { return primary; }
    nod::connection connectStateChanged(std::function<void(State)>) override { return {}; }
    bool primary = true;
};

// A reference factory that reports itself ready only when told.
class LateRefFactory : public ContentRefFactory
{
public:
    using ContentRefFactory::ContentRefFactory;
    bool isReady() const override { return ready; }
    // Setting ready does not fire the signal. A test that starts unready sets ready to true first
    // and then calls readySignal(), so that slots asking isReady() see the new state.
    nod::connection connectReady(std::function<void()> slot) const override { return readySignal.connect(std::move(slot)); }
    bool ready = true;
    mutable nod::signal<void()> readySignal;
};

// The application object as far as the manager uses it: the pre-close notification.
class StubApplication : public Hostwork::IDorvaneApplication
{
public:
    std::optional<std::int32_t> initApplication(const QStringList&) override { return 0; }
    nod::connection connectPostInitApplication(Callback) const override { return {}; }
    // Emits the signal directly: the connected callbacks have run by the time finalCleanup()
    // returns.
    void finalCleanup() override { preClose(); }
    nod::connection connectPreCloseApplication(Callback callback) const override { return preClose.connect(callback); }
    const std::string& applicationName() const override { return m_name; }
    const std::string& applicationPath() const override { return m_name; }
    const std::string& companyName() const override { return m_name; }
    const std::string& companyShortName() const override { return m_name; }
    std::shared_ptr<IObjectRegistry> objectRegistry() const override { return nullptr; }
    nod::connection connectPostInitLibraryHandler(Callback) const override { return {}; }
    std::size_t commandLineArgCount() const override { return 0; }
    std::optional<std::string> commandLineArgAt(std::size_t) const override { return std::nullopt; }
    bool hasCommandLineParam(const std::string&) const override { return false; }
    std::optional<std::string> commandLineParamValueAsString(const std::string&) const override { return std::nullopt; }
    std::optional<std::int32_t> commandLineParamValueAsInt(const std::string&) const override { return std::nullopt; }

    mutable nod::signal<void()> preClose;

private:
    std::string m_name = "Test";
};

constexpr const char* userFileName = "GroupSource.json";
constexpr const char* systemFileName = "SystemGroupsSource.json";

class UserContentFixture
{
public:
    using PathList = std::vector<std::shared_ptr<FileSystem::IPath>>;

    UserContentFixture()
    {
        // mkpath also makes the parents, so UserContent and FallbackContent need no entry. Outside
        // is not registered below, which leaves its files in none of the named locations.
        for (const char* folder : {"UserContent/Data", "UserContentPreviews", "FallbackContent/Data",
                                   "FallbackContent/Previews", "Internal", "Outside"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
        // Texts such as "$(UserContent)" refer to these names, so they are registered before the
        // first path() call further down.
        m_provider->registerPath("UserContent", m_dir.filePath("UserContent"), {"USER"});
        m_provider->registerPath("UserContentData", m_dir.filePath("UserContent/Data"), {"USER"});
        m_provider->registerPath("UserContentPreviews", m_dir.filePath("UserContentPreviews"), {"USER"});
        m_provider->registerPath("FallbackContent", m_dir.filePath("FallbackContent"), {"CACHED"});
        m_provider->registerPath("BasicCliparts", m_dir.filePath("Internal"), {"INTERNAL"});
        m_registry->addRegisteredObject(FileSystem::IPathFactory::ID, m_pathFactory);
        m_registry->addRegisteredObject(FileSystem::IPathProvider::ID, m_provider);
        m_persistent = makePersistent();
        m_fallback = std::make_shared<ContentSourceManager>("Fallback", path("$(FallbackContent)"),
                                                            std::make_shared<ContentSourceSerializer>());
        m_fallback->setObjectID(IContentSourceManager::FALLBACK_ID);
        m_fallback->source()->setObjectID(ContentSourceManager::FALLBACK_SOURCE_ID);
        m_recent = std::make_shared<RecentExternalContentSource>(
            "Recent", path("$(UserContent)/RecentExternalContentSource.json"));
    }

    // Returns the manager without loading it. The first run starts on empty folders, and restart()
    // calls load() itself.
    std::shared_ptr<ContentSourceManager> makePersistent()
    {
        auto made = std::make_shared<ContentSourceManager>("UserContent", path("$(UserContent)"),
                                                           std::make_shared<ContentSourceSerializer>());
        made->setObjectID(ContentSourceManager::PERSISTENT_USER_ID);
        return made;
    }

    std::shared_ptr<UserContentManager> start()
    {
        // The application goes in as a plain pointer, so m_application has to outlive the manager.
        // Calling start() twice would build the second manager before the first is released;
        // restart() resets it beforehand.
        m_manager = std::make_shared<UserContentManager>(
            m_persistent, m_fallback, m_pathFactory, m_timers, m_refFactory, path("$(UserContent)"), m_groupFactory,
            m_serializer, m_userGroups, m_systemGroups, m_recent, m_contentSerializer, &m_application, m_checker);
        return m_manager;
    }

    // The next run of the application: everything read back from the files.
    std::shared_ptr<UserContentManager> restart()
    {
        // Releases the old manager before the files are read, so that anything its destruction
        // writes is included. A test still holding the pointer from start() keeps it alive next to
        // the new one.
        m_manager.reset();
        m_persistent = makePersistent();
        m_persistent->load();
        // The cast gives null for a source of another type, and contentsOf() and recentlyUsed()
        // dereference the result, so both files have to read back as a ContentGroupSource.
        m_userGroups = std::dynamic_pointer_cast<ContentGroupSource>(m_serializer->deserialize(path("$(UserContent)/GroupSource.json")));
        m_systemGroups =
            std::dynamic_pointer_cast<ContentGroupSource>(m_serializer->deserialize(path("$(UserContent)/SystemGroupsSource.json")));
        // Cleared ahead of start(), so writesOf() covers the new run including whatever its
        // construction writes. m_fallback, m_recent, the timers and the stubs' settings carry
        // over.
        m_serializer->writes.clear();
        return start();
    }

    std::shared_ptr<FileSystem::IPath> path(const QString& text) const { return m_pathFactory->createPath(text); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }

    // A file outside the application's folders (or inside when the folder says so).
    std::shared_ptr<FileSystem::IPath> file(const QString& relative, const QByteArray& bytes)
    {
        const QString absolute = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(absolute).path());
        QFile out(absolute);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.close();
        return m_pathFactory->createPath(absolute);
    }
    // Gives each file bytes of its own: files("a", 2) makes Outside/a0.png holding "a0" and
    // Outside/a1.png holding "a1". The bytes are plain text whatever the suffix.
    PathList files(const QString& prefix, int count, const char* suffix = "png")
    {
        PathList made;
        for (int i = 0; i < count; ++i)
            made.push_back(file(QStringLiteral("Outside/%1%2.%3").arg(prefix).arg(i).arg(QLatin1String(suffix)),
                                prefix.toUtf8() + QByteArray::number(i)));
        return made;
    }
    QByteArray readFile(const QString& relative) const
    {
        QFile in(m_dir.filePath(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void writeFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile out(m_dir.filePath(relative));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }

    std::vector<std::string> eventTypes() const
    {
        std::vector<std::string> types;
        for (const auto& event : m_manager->eventHistory()->events())
            types.push_back(event->type());
        return types;
    }
    QStringList names(const ContentList& contents) const
    {
        QStringList made;
        for (const auto& content : contents)
            made << content->getName();
        return made;
    }
    QStringList groupNames(const IContentGroup& group) const { return names(m_manager->groupContents(group)); }
    // Searches the user groups alone. An unknown name gives an empty list, the same as a group
    // without contents.
    ContentList contentsOf(const QString& groupName) const
    {
        const auto group = m_userGroups->groupByName(groupName);
        return group ? m_manager->groupContents(*group) : ContentList();
    }
    std::shared_ptr<IContentGroup> recentlyUsed() const { return m_systemGroups->groupByID(RECENTLY_USED_GROUP_ID); }
    // Compares pointers, not names or paths: another object for the same file does not count.
    bool isTemporary(const std::shared_ptr<IContent>& content) const
    {
        const auto& held = m_fallback->source()->contents();
        return std::find(held.begin(), held.end(), content) != held.end();
    }
    // restart() replaces m_persistent, so a content pointer has to be fetched again before it is
    // asked about here.
    bool isUserContent(const std::shared_ptr<IContent>& content) const
    {
        const auto& held = m_persistent->source()->contents();
        return std::find(held.begin(), held.end(), content) != held.end();
    }

    // The order of the members matters. Initializers use earlier ones (m_provider for
    // m_pathFactory, m_registry for m_refFactory, m_refFactory for m_serializer), and destruction
    // runs backwards: m_manager goes first, while m_application still exists, and the folder goes
    // last.
    QTemporaryDir m_dir;
    std::shared_ptr<FileSystem::PathProvider> m_provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> m_pathFactory = std::make_shared<FileSystem::PathFactory>(m_provider);
    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<LateRefFactory> m_refFactory = std::make_shared<LateRefFactory>(m_registry);
    std::shared_ptr<CountingGroupSerializer> m_serializer = std::make_shared<CountingGroupSerializer>(m_refFactory);
    std::shared_ptr<ContentSourceSerializer> m_contentSerializer = std::make_shared<ContentSourceSerializer>();
    std::shared_ptr<ContentGroupFactory> m_groupFactory = std::make_shared<ContentGroupFactory>();
    std::shared_ptr<ContentGroupSource> m_userGroups = std::make_shared<ContentGroupSource>();
    std::shared_ptr<ContentGroupSource> m_systemGroups = std::make_shared<ContentGroupSource>();
    std::shared_ptr<testclock::ManualTimerFactory> m_timers = std::make_shared<testclock::ManualTimerFactory>();
    std::shared_ptr<StubChecker> m_checker = std::make_shared<StubChecker>();
    std::shared_ptr<ContentSourceManager> m_persistent;
    std::shared_ptr<ContentSourceManager> m_fallback;
    std::shared_ptr<RecentExternalContentSource> m_recent;
    StubApplication m_application;
    std::shared_ptr<UserContentManager> m_manager;
};

// Runs the event loop until count reaches wanted (a notice that never comes ends in the test
// runner's time-out), then a little longer so that a notice that would follow can arrive.
inline int settleNotices(const int& count, int wanted)
{
    // count is a reference to a counter that slots raise while processEvents() runs. With wanted 0
    // this loop is skipped and the wait below tests that nothing arrives.
    while (count < wanted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QElapsedTimer after;
    after.start();
    // A surplus notice shows in the result: with wanted 1 and a second notice 200 ms later, 2 is
    // returned.
    while (after.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return count;
}

} // namespace JXV::content::al::test
