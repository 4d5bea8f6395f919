// ITableXFormatManager ("TABLE_FORMAT_MANAGER"), the built-in table formats and their previews.
#pragma once

#include <Core/IRegisteredObject.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace JXV::worksheet::model::tableX {

class TableXFormat;

// The built-in table formats ("TABLE_FORMAT_MANAGER"), handed out as copies a table may change, and
// their preview pictures.
class ITableXFormatManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "TABLE_FORMAT_MANAGER";

    ~ITableXFormatManager() override = default;

    // The ids of the built-in formats, in the order they are offered.
    virtual std::vector<std::string> formatIDList() const = 0;
    // A new copy of the named built-in format; no name gives "Default".
    virtual std::shared_ptr<TableXFormat> createFormat(const std::optional<std::string>& name) const = 0;
    // The format's preview scaled to height pixels; the set for a height is made at its first request
    // from the previews rendered until then.
    virtual std::shared_ptr<QImage> preview(const std::string& id, int height) const = 0;
};

} // namespace JXV::worksheet::model::tableX
