#pragma once

// Contents and references of the Content layer's kinds, with availability set by the test.

#include <Content/Contents.h>
#include <Content/IContentRefFactory.h>

#include <Core/FileSystem/IPath.h>

#include <nod/nod.hpp>

#include <QString>

#include <map>
#include <memory>

namespace JXV::worksheet::model::test {

// A path that is only its text (and a "USER" tag when asked for).
class TextPath : public FileSystem::IPath
{
public:
    explicit TextPath(QString text, bool user = false, bool online = false)
        : m_text(std::move(text)), m_user(user), m_online(online)
    {
    }

    // The child gets the joined text only; its user and online flags are false whatever the
    // parent's are.
    std::shared_ptr<IPath> child(const QString& name) const override { return std::make_shared<TextPath>(m_text + "/" + name); }
    std::shared_ptr<IPath> parent() const override { return nullptr; }
    bool exists() const override { return true; }
    bool isFile() const override { return true; }
    bool isFolder() const override { return false; }
    bool isEmpty() const override { return m_text.isEmpty(); }
    bool createFolder() const override { return false; }
    QString toString() const override { return m_text; }
    QString absolutePath() const override { return m_text; }
    QString unresolvedPath() const override { return m_text; }
    QString name() const override { return m_text.section('/', -1); }
    // Cuts at the first dot while suffix() cuts at the last, so "a.tar.gz" gives "a" and "gz". A
    // name without a dot is its own suffix.
    QString baseName() const override { return name().section('.', 0, 0); }
    QString suffix() const override { return name().section('.', -1); }
    bool liesInNamedLocation(const QString&) const override { return false; }
    bool hasTag(const QString& tag) const override { return m_user && tag == QStringLiteral("USER"); }
    bool liesInside(const IPath&) const override { return false; }
    bool isOnline() const override { return m_online; }
    std::int64_t size() const override { return 0; }
    std::vector<std::shared_ptr<IPath>> entries(bool) const override { return {}; }
    std::shared_ptr<QByteArray> readAll(std::int64_t, const QString&) const override { return nullptr; }
    bool write(const QByteArray&) const override { return false; }
    bool remove() const override { return false; }

private:
    QString m_text;
    bool m_user;
    bool m_online;
};

// Path and data path have the same text, so the picture looks like one that lies where it came
// from. Checksum and suffix matter to the tests: "c4t" at "lib/cat.png" leads to the fallback name
// "c4t.png".
inline std::shared_ptr<content::BasicContent> picture(const QString& path, const QString& checksum)
{
    auto content = std::make_shared<content::BasicContent>(checksum);
    content->setPath(std::make_shared<TextPath>(path));
    content->setDataPath(std::make_shared<TextPath>(path));
    return content;
}

// A reference whose availability the test switches, announcing each switch.
class SwitchedRef : public content::IContentRef
{
public:
    SwitchedRef(std::shared_ptr<FileSystem::IPath> path, std::shared_ptr<content::IContent> content)
        : m_path(std::move(path)), m_content(std::move(content))
    {
    }

    // Equality is identity: two references made for the same content are not equal.
    bool isEqual(const std::shared_ptr<const IContentRef>& other) const override { return other.get() == this; }
    std::shared_ptr<content::IContent> content() const override { return m_content; }
    std::shared_ptr<FileSystem::IPath> path() const override { return m_path; }
    // A reference without content is unavailable even though the flag starts as true.
    bool isAvailable() const override { return m_available && m_content; }
    nod::connection connectAvailabilityChanged(std::function<void(bool)> slot) const override
    {
        return m_availability.connect(std::move(slot));
    }
    nod::connection connectChanged(std::function<void(bool)> slot) const override { return m_changed.connect(std::move(slot)); }

    void setAvailable(bool available)
    {
        // The flag is stored before the signal goes out, so a slot that asks isAvailable() sees
        // the new state. The signal is sent on every call, also when the value is the same as
        // before.
        m_available = available;
        m_availability(available);
    }

private:
    std::shared_ptr<FileSystem::IPath> m_path;
    std::shared_ptr<content::IContent> m_content;
    bool m_available = true;
    nod::signal<void(bool)> m_availability;
    nod::signal<void(bool)> m_changed;
};

// Resolves path texts to the contents the test placed there; every reference is a new one.
class LibraryRefFactory : public content::IContentRefFactory, public AbstractRegisteredObject
{
public:
    // Replaces what was placed under the same path; references made earlier keep the content they
    // were given.
    void place(const QString& path, std::shared_ptr<content::IContent> content) { m_contents[path] = std::move(content); }

    std::shared_ptr<content::IContentRef> createContentRef(const std::shared_ptr<content::IContent>& content) const override
    {
        // Null content gives a null reference, unlike the overload below, which returns a
        // reference for any path. This overload does not touch last.
        return content ? std::make_shared<SwitchedRef>(content->path(), content) : nullptr;
    }
    std::shared_ptr<content::IContentRef> createContentRef(const QString& path, const void*) const override
    {
        const auto found = m_contents.find(path);
        // An unknown path gives a reference with null content, which is never available. A path
        // starting with "user/" gets the USER tag, so "user/dog.jpg" counts as user content and
        // "lib/cat.png" does not.
        auto reference = std::make_shared<SwitchedRef>(std::make_shared<TextPath>(path, path.startsWith("user/")),
                                                        found == m_contents.end() ? nullptr : found->second);
        last = reference;
        return reference;
    }
    std::shared_ptr<content::IContentRef>
    createBasicContentRef(const std::shared_ptr<content::IBasicContent>& content) const override
    {
        // The cast to the base type selects the overload that takes a content.
        return createContentRef(std::static_pointer_cast<content::IContent>(content));
    }

    // Mutable because the const path overload sets it. The next reference made from a path
    // replaces it, so a test must take its copy straight after the call that made the one it
    // wants.
    mutable std::shared_ptr<SwitchedRef> last;

private:
    std::map<QString, std::shared_ptr<content::IContent>> m_contents;
};

} // namespace JXV::worksheet::model::test
