#pragma once

// Small nodes, factories and content doubles for the model base's tests.

#include <Plinth/AbstractNode.h>
#include <Plinth/AbstractNodeFactory.h>
#include <Plinth/Comparable.h>
#include <Plinth/IContentWrapper.h>
#include <Plinth/impl/ContentRefCollector.h>

#include <Content/IContent.h>
#include <Content/IContentFactory.h>
#include <Content/IContentRefProvider.h>
#include <Core/IObjectRegistry.h>
#include <Core/AbstractChangedSignaler.h>
#include <Serialization/SerializationObject.h>
#include <Serialization/SerializationPropertyUtils.h>
#include <Trovia/IAssetPackageManager.h>

#include <QString>

#include <algorithm>
#include <ostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {

using serialization::SerializationProperty;

// A sub-object with one value, reached through a component address.
class Margins : public serialization::AbstractSerializationPropContainer
{
public:
    int left = 0;

private:
    // Ties the key "left" to the field. Getter and setter hold the address of this object, so they
    // always work on this instance.
    SerializationProperty<int> m_leftProperty{this, "left", [this] { return left; }, [this](const int& v) { left = v; }};
};

// A node with a number "x", a text "name" and an optional sub-object "margins"; its type id is chosen
// at construction, so one class plays the document, a page and an item.
class TestNode : public AbstractNode, public Comparable<TestNode, INode>
{
public:
    explicit TestNode(QString type = QStringLiteral("TEST_NODE")) : m_type(std::move(type)) {}

    // Refers to the member, so the result is valid only as long as the node lives.
    const QString& type() const override { return m_type; }

    // Searches the properties declared at the end of the class, so a field without such a property
    // cannot be found by key. For "x" the result is the current value of x.
    PropertyValue findPropertyValue(const std::string& key) const override
    {
        return SerializationPropertyUtils::findSerializedScalarPropertyValue(*this, key);
    }
    // Walks from this node along the address and looks for the key in the object it reaches:
    // {"margins"} and "left" give margins->left.
    PropertyValue findPropertyValue(const ComponentAddress& address, const std::string& key) const override
    {
        return SerializationPropertyUtils::findAddressedPropertyValue(this, address, key);
    }
    bool hasSubObject(const ComponentAddress& address) const override
    {
        return SerializationPropertyUtils::hasAddressedSubObject(this, address);
    }

    // Comparable builds the operators on this and deals with different classes itself. Margins and
    // the type id are left out, so two nodes that differ only in those are equal.
    bool equals(const TestNode& other) const { return x == other.x && name == other.name; }

    int x = 0;
    std::string name;
    // Null means that there is no such sub-object; addresses through "margins" then lead nowhere
    // and no key is written.
    std::shared_ptr<Margins> margins;

private:
    QString m_type;
    // Tests compare written JSON as text and expect "x" before "name", so keep these properties in
    // this order.
    SerializationProperty<int> m_xProperty{this, "x", [this] { return x; }, [this](const int& v) { x = v; }};
    SerializationProperty<std::string> m_nameProperty{this, "name", [this] { return name; },
                                                      [this](const std::string& v) { name = v; }};
    SerializationProperty<std::shared_ptr<Margins>> m_marginsProperty{
        this, "margins", [this] { return margins; }, [this](const std::shared_ptr<Margins>& v) { margins = v; }};
};

// Another class, sharing the property "x" with TestNode and adding "y".
class OtherNode : public AbstractNode, public Comparable<OtherNode, INode>
{
public:
    const QString& type() const override
    {
        // Static, because the function returns a reference that has to stay valid after the call.
        static const QString id = QStringLiteral("OTHER_NODE");
        return id;
    }

    int x = 0;
    int y = 0;

private:
    // Uses the same key as TestNode's property; adjustTo matches by key, so this value can be
    // copied between the two classes.
    SerializationProperty<int> m_xProperty{this, "x", [this] { return x; }, [this](const int& v) { x = v; }};
    SerializationProperty<int> m_yProperty{this, "y", [this] { return y; }, [this](const int& v) { y = v; }};
};

// Completes nodes the way every factory does.
class TestNodeFactory : public AbstractNodeFactory
{
public:
    // Without a registry the factory still completes nodes; objectRegistry() then has nothing to
    // return.
    explicit TestNodeFactory(const std::shared_ptr<IObjectRegistry>& registry = nullptr) : AbstractNodeFactory(registry)
    {
    }

    // Accepts any type id and never returns null: the id simply becomes the node's type.
    std::shared_ptr<INode> createNode(QString type) const override { return make<TestNode>(std::move(type)); }

    // Passes the arguments to the node's constructor and returns the concrete class, so tests
    // reach its fields without a cast. The components are added only once a shared pointer owns
    // the node. Plain make_shared would leave out that step, and with it the hierarchy and the
    // collector.
    template <class Node, class... Args>
    std::shared_ptr<Node> make(Args&&... args) const
    {
        auto node = std::make_shared<Node>(std::forward<Args>(args)...);
        initDefaultComponents(node);
        return node;
    }
};

// The factory is a temporary that is gone when this returns; the node does not need it any more. A
// call without template arguments gives a TestNode, and makeNode<OtherNode>() the other class.
template <class Node = TestNode, class... Args>
std::shared_ptr<Node> makeNode(Args&&... args)
{
    return TestNodeFactory().make<Node>(std::forward<Args>(args)...);
}

// The node must not be null. The result is null if the node has no collector, as when it was
// constructed directly, or one of another class.
inline std::shared_ptr<ContentRefCollector> collectorOf(const std::shared_ptr<AbstractNode>& node)
{
    return std::dynamic_pointer_cast<ContentRefCollector>(node->contentRefCollector());
}

// A path that only knows its name, its named location and its tag.
class FakePath : public FileSystem::IPath
{
public:
    // Decides which location question gets a yes: AssetPackages answers to the named location,
    // UserContent to the tag, and Elsewhere to neither.
    enum class Place { Elsewhere, AssetPackages, UserContent };

    FakePath(QString name, Place place) : m_name(std::move(name)), m_place(place) {}

    std::shared_ptr<IPath> child(const QString&) const override { return nullptr; }
    std::shared_ptr<IPath> parent() const override { return nullptr; }
    bool exists() const override { return true; }
    bool isFile() const override { return true; }
    bool isFolder() const override { return false; }
    bool isEmpty() const override { return false; }
    bool createFolder() const override { return false; }
    // The absolute and the unresolved path are the same text, so tests cannot tell the three forms
    // apart.
    QString toString() const override { return QStringLiteral("/fake/") + m_name; }
    QString absolutePath() const override { return toString(); }
    QString unresolvedPath() const override { return toString(); }
    QString name() const override { return m_name; }
    // Takes the part before the first dot, while suffix takes the part after the last:
    // "song.live.mp3" gives "song" and "mp3". For a name without a dot, both return the whole
    // name.
    QString baseName() const override { return m_name.section(QLatin1Char('.'), 0, 0); }
    QString suffix() const override { return m_name.section(QLatin1Char('.'), -1); }
    // Only the exact text "$(AssetPackages)" matches, and only for a path placed there.
    bool liesInNamedLocation(const QString& location) const override
    {
        return m_place == Place::AssetPackages && location == QLatin1String("$(AssetPackages)");
    }
    bool hasTag(const QString& tag) const override { return m_place == Place::UserContent && tag == QLatin1String("USER"); }
    bool liesInside(const IPath&) const override { return false; }
    bool isOnline() const override { return false; }
    std::int64_t size() const override { return 0; }
    std::vector<std::shared_ptr<IPath>> entries(bool) const override { return {}; }
    // There is no file behind the path, so reading gives null although exists() says true.
    std::shared_ptr<QByteArray> readAll(std::int64_t, const QString&) const override { return nullptr; }
    bool write(const QByteArray&) const override { return false; }
    bool remove() const override { return false; }

private:
    QString m_name;
    Place m_place;
};

// Carries a feature version and nothing else; type, name, paths and metadata are empty.
class FakeContent : public content::IContent
{
public:
    explicit FakeContent(QString featureVersion) : m_featureVersion(std::move(featureVersion)) {}

    QString featureVersion() const override { return m_featureVersion; }
    std::string getType() const override { return {}; }
    QString getName() const override { return {}; }
    std::shared_ptr<FileSystem::IPath> dataPath() const override { return nullptr; }
    std::shared_ptr<FileSystem::IPath> path() const override { return nullptr; }
    bool hasMetaData(const QString&) const override { return false; }
    QVariant getMetaDataValue(const QString&) const override { return {}; }
    void setMetaData(const QString&, const QVariant&) override {}

private:
    QString m_featureVersion;
};

// A reference equal to every reference with the same key.
class FakeContentRef : public content::IContentRef
{
public:
    // The defaults describe an available reference outside the special locations. makeRef fills
    // these members by position, so a change of their order has to be made there too.
    struct Options
    {
        QString key;
        QString featureVersion;
        FakePath::Place place = FakePath::Place::Elsewhere;
        bool available = true;
    };

    // The key is copied, not moved, because it also becomes the name of the path. An empty feature
    // version means no content at all, so content() returns null; with "2020.3" there is a content
    // that reports this version.
    explicit FakeContentRef(Options options)
        : m_key(options.key),
          m_path(std::make_shared<FakePath>(options.key, options.place)),
          m_content(options.featureVersion.isEmpty() ? nullptr : std::make_shared<FakeContent>(options.featureVersion)),
          m_available(options.available)
    {
    }

    // Version, place and availability do not count. A null reference or one of another class is
    // unequal, as the cast then gives null.
    bool isEqual(const std::shared_ptr<const IContentRef>& other) const override
    {
        const auto* same = dynamic_cast<const FakeContentRef*>(other.get());
        return same && same->m_key == m_key;
    }
    std::shared_ptr<content::IContent> content() const override { return m_content; }
    std::shared_ptr<FileSystem::IPath> path() const override { return m_path; }
    bool isAvailable() const override { return m_available; }
    // The callback is dropped and an unconnected connection returned, since availability is fixed
    // at construction.
    nod::connection connectAvailabilityChanged(std::function<void(bool)>) const override { return {}; }
    nod::connection connectChanged(std::function<void(bool)>) const override { return {}; }

private:
    QString m_key;
    std::shared_ptr<FileSystem::IPath> m_path;
    std::shared_ptr<content::IContent> m_content;
    bool m_available;
};

// Two calls with the same key give two separate objects that isEqual treats as the same, which is
// how tests create duplicates.
inline std::shared_ptr<content::IContentRef> makeRef(QString key, QString featureVersion = {},
                                                      FakePath::Place place = FakePath::Place::Elsewhere,
                                                      bool available = true)
{
    return std::make_shared<FakeContentRef>(FakeContentRef::Options{std::move(key), std::move(featureVersion), place, available});
}

// A wrapper that only answers its two references; everything else is inert.
class FakeWrapper : public IContentWrapper, public AbstractChangedSignaler, public content::AbstractContentRefProvider
{
public:
    // Both references are stored as given and may be null, so a wrapper can lack either of them.
    FakeWrapper(std::shared_ptr<content::IContentRef> original, std::shared_ptr<content::IContentRef> fallback)
        : m_original(std::move(original)), m_fallback(std::move(fallback))
    {
    }
    std::shared_ptr<content::IContentRef> originalContentRef() const override { return m_original; }
    std::shared_ptr<content::IContentRef> fallbackContentRef() const override { return m_fallback; }

    const std::string& objectTypeID() const override { return m_noText; }
    serialization::Json toJson(const serialization::JsonPointer&,
                               std::shared_ptr<serialization::ISerializationObjectManager>) const override
    {
        // An empty object, so a caller that expects an object from a wrapper gets one.
        return serialization::Json::object();
    }
    void fromJson(const serialization::JsonPointer&, const serialization::Json&, serialization::DeSerializer*) override {}
    void assignFrom(const serialization::ISerializationObject*) override {}
    content::ContentRefList contentRefs() const override { return {}; }
    content::ContentWrapperList contentWrappers() const override { return {}; }
    // Copies nothing: the wrapper keeps the references it was constructed with.
    IContentWrapper& operator=(const IContentWrapper&) override { return *this; }
    // Equal only to itself, even if another wrapper has the same references.
    bool operator==(const serialization::ISerializationObject& other) const override { return &other == this; }
    bool operator!=(const serialization::ISerializationObject& other) const override { return &other != this; }
    std::string contentPath() const override { return {}; }
    void setContentPath(const std::string&) override {}
    const VariantMap& usedVariantIDs() const override { return m_variants; }
    void setUsedVariantIDs(const VariantMap&) override {}
    std::string fallbackFileName() const override { return {}; }
    void setFallbackFileName(const std::string&) override {}
    void setContentRefFactory(std::shared_ptr<content::IContentRefFactory>) override {}
    void setContent(std::shared_ptr<content::IContent>) override {}
    void setOriginalContentRef(std::shared_ptr<content::IContentRef>) override {}
    void setOriginalContent(std::shared_ptr<content::IContent>) override {}
    void setOriginalContent(const QString&) override {}
    bool isReferencingUserContent() const override { return false; }
    void setFallbackContentRef(std::shared_ptr<content::IContentRef>) override {}
    std::shared_ptr<content::IBasicContent> baseContent() const override { return nullptr; }
    nod::connection connectBaseContentChanged(const std::function<void(std::shared_ptr<content::IBasicContent>)>&) const override
    {
        return {};
    }
    std::size_t variantSwitchCount() const override { return 0; }
    std::shared_ptr<content::IVariantContent> variantSwitch(const std::string&) const override { return nullptr; }
    std::string variantSwitchID(std::size_t) const override { return {}; }
    const std::vector<std::string>& variantSwitchIDs() const override { return m_switches; }
    std::vector<std::string> variantIDs(std::size_t) const override { return {}; }
    std::vector<std::string> variantIDs(const std::string&) const override { return {}; }
    void setVariant(const std::string&, std::size_t) override {}
    void setVariant(const std::string&, const std::string&) override {}
    void setVariants(const std::vector<std::string>&) override {}
    std::string usedVariantID(const std::string&) const override { return {}; }
    void setVariantData(const std::vector<std::string>&, const std::vector<std::string>&) override {}

private:
    std::shared_ptr<content::IContentRef> m_original;
    std::shared_ptr<content::IContentRef> m_fallback;
    // This and the two members after it stay empty. They exist because their accessors return
    // references, which need an object that lives as long as the wrapper.
    std::string m_noText;
    VariantMap m_variants;
    std::vector<std::string> m_switches;
};

// A source whose list is set from outside and that reports each change as (added, removed).
class FakeProvider : public content::AbstractContentRefProvider
{
public:
    // The initial lists are set without a report, as nobody can be connected yet.
    explicit FakeProvider(content::ContentRefList references = {}, content::ContentWrapperList wrappers = {})
        : m_references(std::move(references)), m_wrappers(std::move(wrappers))
    {
    }

    content::ContentRefList contentRefs() const override { return m_references; }
    content::ContentWrapperList contentWrappers() const override { return m_wrappers; }

    // Compares the old and the new list in both directions. Going from {a, b} to {b, c} reports c
    // as added and a as removed. Only presence counts: a new order or a repeated entry appears in
    // neither list, yet the signal is still emitted with both empty.
    void setReferences(const content::ContentRefList& references)
    {
        content::ContentRefList added;
        content::ContentRefList removed;
        for (const auto& reference : references)
            if (std::find(m_references.begin(), m_references.end(), reference) == m_references.end())
                added.push_back(reference);
        for (const auto& reference : m_references)
            if (std::find(references.begin(), references.end(), reference) == references.end())
                removed.push_back(reference);
        // Comes after both loops, which need the old list, and before the signal, so that a
        // listener asking contentRefs() already sees the new one.
        m_references = references;
        emitContentRefsChangedSignal(added, removed);
    }

private:
    content::ContentRefList m_references;
    content::ContentWrapperList m_wrappers;
};

// Records every (added, removed) report of a provider.
class ChangeLog
{
public:
    using Change = std::pair<content::ContentRefList, content::ContentRefList>;

    // Listens from construction on, so earlier changes are missing. The callback holds the address
    // of this log, which therefore has to stay where it was created.
    explicit ChangeLog(const content::IContentRefProvider& provider)
        : m_connection(provider.connectContentRefsChanged(
              [this](const content::ContentRefList& added, const content::ContentRefList& removed) {
                  // Stores copies, because the lists passed in belong to the sender and may be
                  // gone after the call.
                  m_changes.emplace_back(added, removed);
              }))
    {
    }

    const std::vector<Change>& changes() const { return m_changes; }
    // Lets a test forget the reports of its setup and look only at what follows.
    void clear() { m_changes.clear(); }

private:
    std::vector<Change> m_changes;
    // Declared last so that it is destroyed first: the callback is disconnected before the list it
    // writes to goes away.
    nod::scoped_connection m_connection;
};

// Only the list and the initialised state matter here; every other operation does nothing.
class FakeAssetPackageManager : public trovia::IAssetPackageManager, public AbstractRegisteredObject
{
public:
    using RequestPtr = std::shared_ptr<FileSystem::IAsyncRequest>;

    // Reads the public field below, so a test can switch the manager to uninitialised at any time.
    bool isInitialized() const override { return initialized; }
    const std::map<int, trovia::PackageInfo>& availablePackages() const override { return packages; }

    // This and the other operations that return a request give an empty pointer, so there is
    // nothing to wait for.
    RequestPtr copyContentAsync(const std::shared_ptr<FileSystem::IPath>&, const QString&, int) override { return {}; }
    bool deleteContent(const std::shared_ptr<content::IContent>&) override { return false; }
    nod::connection connectContentAdded(FilesChanged) override { return {}; }
    nod::connection connectContentFilesDeleted(FilesChanged) override { return {}; }
    nod::connection connectStateChanged(const std::function<void()>&) override { return {}; }
    void connectToContentServer(bool) override {}
    void setSources(std::shared_ptr<content::LocalFileSystemContentSource>,
                    std::shared_ptr<content::LocalFileSystemContentSource>) override
    {
    }
    RequestPtr installAssetPackage(int, int) override { return {}; }
    std::vector<RequestPtr> installAssetPackages(std::vector<int>, bool) override { return {}; }
    RequestPtr uninstallAssetPackage(std::shared_ptr<trovia::IAssetPackage>, bool) override { return {}; }
    RequestPtr updateAssetPackage(int) override { return {}; }
    // The callbacks of this and the other connect functions are dropped; a test that changes the
    // packages has to trigger any update itself.
    nod::connection connectPrePackageAdded(const std::function<void(bool)>&) override { return {}; }
    nod::connection connectPackageAdded(const std::function<void()>&) override { return {}; }
    nod::connection connectPrePackageRemoved(const std::function<void()>&) override { return {}; }
    nod::connection connectPackageRemoved(const std::function<void()>&) override { return {}; }
    void updateAllAssetPackages(bool) override {}
    void updateAllPreviewPackages(bool) override {}
    bool packagesInstalled(std::vector<int>) const override { return false; }
    bool newestPackageVersionsInstalled(std::vector<int>) const override { return false; }

    // The number is both the map key and the package's id, so the two always agree. Adding the
    // same number again replaces the earlier entry. No signal tells listeners about it.
    void addPackage(int number, const QString& minimumVersion)
    {
        trovia::PackageInfo info;
        info.id = number;
        info.minJxvVersion = Version(minimumVersion);
        packages[number] = info;
    }

    // True from the start, so only tests of the uninitialised state need to touch it.
    bool initialized = true;
    std::map<int, trovia::PackageInfo> packages;
};

// Sounds are the files ending in ".mp3"; counts how often it is asked.
class FakeAudioFactory : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    // Every call counts, even one with a null path, which is reported as an image. The suffix is
    // compared exactly: "a.mp3" is audio, "a.MP3" is not.
    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        ++calls;
        return path && path->suffix() == QLatin1String("mp3") ? content::AUDIO_CONTENT_TYPE : "IMAGE_CONTENT_TYPE";
    }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return true; }

    // Mutable because contentType is const. Tests can compare it before and after an action to see
    // whether the factory was asked again.
    mutable int calls = 0;
};

} // namespace JXV::worksheet::model::test

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
