// IPath, a file-system location, possibly written with a named location ("$(UserData)/x"), and IWatch.
#pragma once

#include <Core/FileSystem/WriteResult.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace JXV::FileSystem {

// A file-system location, possibly written with a named location ("$(UserData)/x").
class IPath
{
public:
    virtual ~IPath() = default;

    // The path of the entry name below this one, of the same kind (an entry of an archive stays in
    // the archive); the entry need not exist. Never null.
    virtual std::shared_ptr<IPath> child(const QString& name) const = 0;
    // The folder holding this path, of the same kind.
    virtual std::shared_ptr<IPath> parent() const = 0;

    // Questions about the place now, on the disk or in the container; they never throw, and a place
    // that cannot be read answers false.
    virtual bool exists() const = 0;
    virtual bool isFile() const = 0;
    virtual bool isFolder() const = 0;
    // Whether the path names nothing at all (an empty text), not whether a folder is empty.
    virtual bool isEmpty() const = 0;
    // Creates the folder and its missing parents; false when it could not be created.
    virtual bool createFolder() const = 0;

    // The resolved text, the absolute text and the text as written (with its "$(Name)").
    virtual QString toString() const = 0;
    virtual QString absolutePath() const = 0;
    virtual QString unresolvedPath() const = 0;
    virtual QString name() const = 0;
    virtual QString baseName() const = 0;
    virtual QString suffix() const = 0;
    // The name without its last suffix ("1.19" for "1.19.version").
    virtual QString completeBaseName() const
    {
        const QString own = name();
        const int dot = own.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? own : own.left(dot);
    }
    // The name shown in messages.
    virtual QString displayName() const { return name(); }
    // The location as a plain file-system text with the platform's separators.
    virtual QString nativePath() const;

    // Whether the path lies in the named location given as "$(Name)".
    virtual bool liesInNamedLocation(const QString& location) const = 0;
    // Whether the named location the path lies in carries the tag.
    virtual bool hasTag(const QString& tag) const = 0;
    // Whether this path is other or lies below it, compared after resolving both.
    virtual bool liesInside(const IPath& other) const = 0;
    // Whether the path denotes content of an online source, which another computer cannot reach.
    virtual bool isOnline() const = 0;

    // The file's size in bytes, or a folder's: that of every file below it; 0 for what is missing.
    virtual std::int64_t size() const = 0;
    // What lies in this folder (and below it, when recursive); empty for a file or a missing folder.
    virtual std::vector<std::shared_ptr<IPath>> entries(bool recursive) const = 0;
    // The folders and the files directly below this folder; empty for a missing folder.
    virtual std::vector<std::shared_ptr<IPath>> subFolders() const { return directEntries(true); }
    virtual std::vector<std::shared_ptr<IPath>> files() const { return directEntries(false); }
    // The whole content (or maxSize bytes when above 0); empty pointer when unreadable.
    virtual std::shared_ptr<QByteArray> readAll(std::int64_t maxSize = 0, const QString& mode = {}) const = 0;
    // Replaces the file's content with data, making missing parent folders; false when nothing
    // was written.
    virtual bool write(const QByteArray& data) const = 0;
    // Like write, naming why nothing was written: the file as it was, never a part of data.
    virtual WriteResult writeChecked(const QByteArray& data) const
    {
        return write(data) ? WriteResult::written(toString())
                           : WriteResult::failed(toString(), QStringLiteral("it cannot be written there"));
    }
    // Whether the content is read by the path layer itself (an entry inside a container) rather
    // than from a file of its own that plain file access could open.
    virtual bool isReadDirectly() const { return false; }
    // Copies this file's bytes to target (replacing it only when overwrite is set); false when
    // nothing was copied.
    virtual bool copyFileTo(const std::shared_ptr<IPath>& target, bool overwrite) const
    {
        if (!target || !isFile() || (target->exists() && !overwrite))
            return false;
        const auto bytes = readAll();
        return bytes && target->write(*bytes);
    }
    // Writes collected for a container this path names reach the disk together; a failure (the
    // writes are dropped then) names its cause. Nothing to do for the other kinds.
    virtual WriteResult commitWrites() const { return WriteResult::written(toString()); }
    // Drops the writes collected for the container this path names.
    virtual void discardWrites() const {}
    // A new path object of the same kind naming the same place; empty for kinds that cannot.
    virtual std::shared_ptr<IPath> duplicate() const { return nullptr; }
    // Removes the file, or the folder with everything below it; false when something stays.
    virtual bool remove() const = 0;
    // Moves the file or folder to target, replacing what is there when replace is set; false when
    // nothing was moved.
    virtual bool move(const std::shared_ptr<IPath>&, bool) const { return false; }

    // Copies the file, or the folder with everything below it, to target; what is already there
    // is replaced only when overwrite is set. False when nothing was copied.
    virtual bool copy(const std::shared_ptr<IPath>&, bool) const { return false; }
    // Copies everything inside this folder into the target folder (made when missing), entry by
    // entry; what is already there is replaced only when overwrite is set. progress, when given,
    // hears (entries copied, entries in all) after each entry. False when an entry was not copied.
    virtual bool copyFolderTo(const std::shared_ptr<IPath>& target, bool overwrite,
                              const std::function<void(std::int64_t, std::int64_t)>& progress = {}) const
    {
        if (!target || !isFolder() || (!target->exists() && !target->createFolder()) || !target->isFolder())
            return false;
        const auto all = entries(false);
        bool copied = true;
        std::int64_t done = 0;
        for (const auto& entry : all) {
            copied = entry->copy(target->child(entry->name()), overwrite) && copied;
            if (progress)
                progress(++done, static_cast<std::int64_t>(all.size()));
        }
        return copied;
    }
    // At most count bytes from the start of the file; empty pointer when unreadable.
    virtual std::shared_ptr<QByteArray> readFirstBytes(std::int64_t count) const
    {
        if (count <= 0)
            return std::make_shared<QByteArray>();
        return readAll(count);
    }
    // Replaces the text the path stands for (an address moved to another page); false for the kinds
    // whose text is fixed.
    virtual bool setPath(const QString&) { return false; }
    // Whether what the path names can be reached at all: a local file or folder that exists, an
    // address that is well formed.
    virtual bool isAvailable() const { return exists(); }
    virtual bool isValid() const { return !isEmpty(); }
    // Whether the path's text begins with prefix.
    virtual bool startsWith(const QString& prefix) const { return toString().startsWith(prefix); }
    // Whether both name the same place (their texts compared after cleaning).
    virtual bool matches(const IPath& other) const { return !isEmpty() && toString() == other.toString(); }
    // The text a package made of this path is named by: its base name, as file names allow it.
    virtual QString packageName() const { return baseName(); }

    // A subscription to the changes of the file: the callback runs on the thread that subscribed
    // (the GUI thread), once for each completed write, a write that replaces the file by renaming
    // another onto it included. The subscription lasts while the handle lives; empty for the kinds
    // that cannot be watched.
    class IWatch
    {
    public:
        virtual ~IWatch() = default;
    };
    virtual std::shared_ptr<IWatch> watch(std::function<void()>) const { return nullptr; }

private:
    std::vector<std::shared_ptr<IPath>> directEntries(bool folders) const
    {
        std::vector<std::shared_ptr<IPath>> result;
        for (auto& entry : entries(false))
            if (folders ? entry->isFolder() : entry->isFile())
                result.push_back(std::move(entry));
        return result;
    }
};

inline QString IPath::nativePath() const { return QDir::toNativeSeparators(absolutePath()); }

using IPathPtr = std::shared_ptr<IPath>;

} // namespace JXV::FileSystem
