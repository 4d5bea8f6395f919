#pragma once

#include <Core/BaseException.h>
#include <Core/FileSystem/Path.h>
#include <Core/JsonUtils.h>

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::uibase::test {

// A path that names itself by its text.
inline std::shared_ptr<FileSystem::IPath> pathOf(const QString& text)
{
    return std::make_shared<FileSystem::Path>(text, text, std::weak_ptr<const FileSystem::PathProvider>());
}

// An exception as the throw macro leaves it: message, then the site.
template <class E>
E located(E e, const std::string& file = "/src/impl/Loader", const std::string& line = "42",
          const std::string& function = "read")
{
    e.setSourceLocation(file, line, function);
    return e;
}

// A file-load exception holding one error per (file name, type).
inline FileLoadException fileLoad(const std::vector<std::pair<std::string, int>>& errors,
                                  const std::string& fileType = "WFT_UNDEFINED", const std::string& detail = {})
{
    FileLoadError first;
    first.reason = errors.empty() ? 0 : errors.front().second;
    first.detail = detail;
    FileLoadException e(first, errors.empty() ? std::string() : errors.front().first, fileType);
    e.errors.clear();
    for (std::size_t i = 0; i < errors.size(); ++i) {
        FileLoadError error;
        error.reason = errors[i].second;
        if (i == 0)
            error.detail = detail;
        e.errors.emplace_back(errors[i].first, error);
    }
    return located(std::move(e));
}

} // namespace JXV::uibase::test
