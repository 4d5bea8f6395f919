#pragma once

#include <Core/LibraryHandler.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::Hostwork::Testing {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_previous = qgetenv(name);
        qputenv(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        if (m_previous)
            qputenv(m_name, *m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

// A program's argument vector: the program path, then the arguments.
struct Arguments
{
    explicit Arguments(std::vector<std::string> texts) : storage(std::move(texts))
    {
        for (std::string& text : storage)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(storage.size());
    }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
    int count = 0;
};

// Core services only, application memory in this process.
inline LibraryHandler::Configuration inMemoryConfiguration(QStringList searchPaths = {},
                                                           std::vector<LibraryHandler::Request> requests = {})
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths = std::move(searchPaths);
    configuration.applicationMemoryFile = QString();
    configuration.requests = std::move(requests);
    return configuration;
}

// Writes a library handler configuration file with in-memory application memory.
inline void writeConfigurationFile(const QString& fileName, const QStringList& searchPaths,
                                   const std::vector<LibraryHandler::Request>& requests)
{
    QJsonArray requestArray;
    for (const auto& request : requests)
        requestArray.append(QJsonObject{{"library", request.library}, {"id", QString::fromStdString(request.id)}});
    const QJsonObject root{{"searchPaths", QJsonArray::fromStringList(searchPaths)},
                           {"applicationMemory", ""},
                           {"requests", requestArray}};
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0)
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

} // namespace JXV::Hostwork::Testing
