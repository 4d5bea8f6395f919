#pragma once

#include <Core/IRegisteredObject.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model::tableX {

class TableXFormat;

// The built-in table formats ("TABLE_FORMAT_MANAGER"), handed out as copies a table may change.
class ITableXFormatManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "TABLE_FORMAT_MANAGER";

    ~ITableXFormatManager() override = default;

    // A new copy of the named built-in format; no name gives "Default".
    virtual std::shared_ptr<TableXFormat> createFormat(const std::optional<std::string>& name) const = 0;
};

} // namespace JXV::worksheet::model::tableX
