/*
 * Builds start-up input for tests: an argument vector in the shape main() takes, and a library
 * handler configuration either as an object or as a JSON file. Both configuration forms carry the
 * same search paths and requests. The helpers share no state and can be called in any order.
 */
#pragma once

#include <Core/LibraryHandler.h>
#include <Core/testing/ScopedEnvironment.h>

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

using ScopedEnvironment = JXV::ScopedEnvironment;

// A program's argument vector: the program path, then the arguments.
struct Arguments
{
    explicit Arguments(std::vector<std::string> texts) : storage(std::move(texts))
    {
        // Iterates by reference because the pointers must refer to the stored strings, not to loop
        // copies that end with each pass.
        for (std::string& text : storage)
            pointers.push_back(text.data());
        // Ends the list as argv does, outside count: {"app", "-v"} gives three pointers and a
        // count of 2.
        pointers.push_back(nullptr);
        count = static_cast<int>(storage.size());
    }

    std::vector<std::string> storage;
    // Points into storage, so it holds only while those strings stay in place and unchanged.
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
    // WriteOnly empties an existing file first; a failed open throws without trying to write.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0)
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

} // namespace JXV::Hostwork::Testing
