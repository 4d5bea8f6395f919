#pragma once

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <Lexica/UniString.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::Wordling::test {

// A temporary "$(UserData)" and the path factory that resolves it.
struct UserData
{
    UserData() { provider->registerPath(QStringLiteral("UserData"), dir.path(), {}); }

    // A path from a text such as "$(UserData)/a.json" or ":/Dictionaries/Dictionaries".
    std::shared_ptr<FileSystem::IPath> path(const QString& text) const { return factory->createPath(text); }
    std::shared_ptr<FileSystem::IPath> file(const QString& name) const
    {
        return path(QStringLiteral("$(UserData)/") + name);
    }
    // Writes the bytes as the named file below the folder and returns its path.
    std::shared_ptr<FileSystem::IPath> write(const QString& name, const QByteArray& bytes) const
    {
        QFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the fixture " + name.toStdString());
        return file(name);
    }
    // The file's bytes; empty when it does not exist.
    QByteArray read(const QString& name) const
    {
        QFile in(dir.filePath(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> factory = std::make_shared<FileSystem::PathFactory>(provider);
};

// UTF-8 texts, so that failures print readably.
inline std::vector<std::string> texts(const std::vector<UniString>& words)
{
    std::vector<std::string> result;
    for (const UniString& word : words)
        result.push_back(word.toUtf8StdString());
    return result;
}

inline QByteArray readFixture(const char* name)
{
    QFile in(QStringLiteral(WORDLING_TEST_DATA_DIR "/") + QString::fromUtf8(name));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + name);
    return in.readAll();
}

} // namespace JXV::Wordling::test
