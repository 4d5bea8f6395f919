// IPathFactory, paths from texts with their "$(Name)" placeholders resolved, and DeferredPath.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace JXV::FileSystem {

class IPathFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "PATH_FACTORY_ID";
    using Variables = QMap<QString, QString>;

    // A path from a text: a leading "$(Name)" is resolved through the path provider,
    // further "$(Name)" placeholders through the variables; an address ("https://...") becomes a
    // path of its own kind, untouched. option is reserved (0). Never null; a leading name the
    // provider does not know throws BaseException ("Unknown named location in path '...'").
    virtual std::shared_ptr<IPath> createPath(const QString& text, int option = 0,
                                              const Variables& variables = {}) const = 0;

    // A text whose named location was looked up when it was read, for a holder that may never
    // need its path object: what the leading "$(Name)" stood for then is kept with it.
    struct DeferredPath
    {
        QString text;
        QString folder;
    };
    // The text checked as createPath checks it (throwing where it throws), its path object left to
    // completePath; no value, and the text left alone, from a factory that makes every path at once.
    // sameRead: a text deferred before in the same read (a file's paths), whose lookup serves again
    // where it names the same location.
    virtual std::optional<DeferredPath> deferPath(QString&&, const DeferredPath* = nullptr) const { return std::nullopt; }
    // A new path object naming the place the text named when deferPath read it, even if its named
    // location moved since; empty from a factory that defers nothing.
    virtual std::shared_ptr<IPath> completePath(const DeferredPath&) const { return nullptr; }
};

} // namespace JXV::FileSystem
