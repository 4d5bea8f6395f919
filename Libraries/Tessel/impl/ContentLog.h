#pragma once

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QString>

#include <string>

namespace JXV::worksheet::model {

// Warning and debug lines in the throw-site form under a function name of the caller's choosing.
inline void contentWarning(const char* sourceFile, int line, const char* function, const QString& text)
{
    Logger::warning() << throwSitePrefix(sourceFile, std::to_string(line), function) << text.toStdString();
}

inline void contentDebug(const char* sourceFile, int line, const char* function, const QString& text)
{
    Logger::debug() << throwSitePrefix(sourceFile, std::to_string(line), function) << text.toStdString();
}

} // namespace JXV::worksheet::model

#define JXV_CONTENT_WARN(function, text) ::JXV::worksheet::model::contentWarning(__FILE__, __LINE__, function, text)
#define JXV_CONTENT_DEBUG(function, text) ::JXV::worksheet::model::contentDebug(__FILE__, __LINE__, function, text)
