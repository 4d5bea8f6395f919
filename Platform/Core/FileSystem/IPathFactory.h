#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <QMap>
#include <QString>

#include <memory>

namespace JXV::FileSystem {

class IPathFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "PATH_FACTORY_ID";
    using Variables = QMap<QString, QString>;

    // A path from a text: a leading "$(Name)" is resolved through the path provider,
    // further "$(Name)" placeholders through the variables. option is reserved (0).
    virtual std::shared_ptr<IPath> createPath(const QString& text, int option = 0,
                                              const Variables& variables = {}) const = 0;
};

} // namespace JXV::FileSystem
