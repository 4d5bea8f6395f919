#pragma once
// Paths over a temporary folder and a configuration that answers only what a test sets.

#include <Core/FileSystem/PathFactory.h>
#include <Core/IApplicationConfiguration.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace JXV::content::test {

inline std::shared_ptr<FileSystem::IPath> pathOf(const QString& text)
{
    static const auto factory = std::make_shared<FileSystem::PathFactory>(std::shared_ptr<const FileSystem::PathProvider>());
    return factory->createPath(text);
}

inline std::shared_ptr<FileSystem::IPathFactory> plainPathFactory()
{
    return std::make_shared<FileSystem::PathFactory>(std::shared_ptr<const FileSystem::PathProvider>());
}

inline void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

} // namespace JXV::content::test
