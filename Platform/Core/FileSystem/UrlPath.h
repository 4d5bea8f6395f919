// UrlPath, an address of a web service ("https://…").
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IPath.h>

namespace JXV::FileSystem {

// An address of a web service ("https://…"). Its child is the address followed by the given text
// (a query appended to a search address), and its text can be replaced (another page of one query).
// Nothing is read or written through it: the online sources fetch it through the HTTP access.
class JXV_CORE_EXPORT UrlPath : public IPath
{
public:
    // online: the address belongs to content of an online source, which another computer cannot
    // reach from a document alone.
    explicit UrlPath(QString url, bool online = false);

    static bool isUrlText(const QString& text);

    std::shared_ptr<IPath> child(const QString& name) const override;
    std::shared_ptr<IPath> parent() const override;

    bool exists() const override { return false; }
    bool isFile() const override { return false; }
    bool isFolder() const override { return false; }
    bool isEmpty() const override { return m_url.isEmpty(); }
    bool createFolder() const override { return false; }

    QString toString() const override { return m_url; }
    QString absolutePath() const override { return m_url; }
    QString unresolvedPath() const override { return m_url; }
    QString name() const override;
    QString baseName() const override;
    QString suffix() const override;

    bool liesInNamedLocation(const QString&) const override { return false; }
    bool hasTag(const QString&) const override { return false; }
    bool liesInside(const IPath& other) const override;
    bool isOnline() const override { return m_online; }

    std::int64_t size() const override { return 0; }
    std::vector<std::shared_ptr<IPath>> entries(bool) const override { return {}; }
    std::shared_ptr<QByteArray> readAll(std::int64_t = 0, const QString& = {}) const override { return nullptr; }
    bool write(const QByteArray&) const override { return false; }
    bool remove() const override { return false; }

    bool setPath(const QString& text) override;
    // A well-formed http or https address.
    bool isAvailable() const override { return isValid(); }
    bool isValid() const override;
    bool matches(const IPath& other) const override { return !m_url.isEmpty() && m_url == other.toString(); }

private:
    QString m_url;
    bool m_online;
};

} // namespace JXV::FileSystem
