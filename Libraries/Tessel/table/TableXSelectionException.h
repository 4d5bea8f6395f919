// TableXSelectionException, a selection of cells that cannot be merged.
#pragma once

#include <Core/BaseException.h>

#include <string>

namespace JXV::worksheet::model::tableX {

// A selection of cells that cannot be merged.
class TableXSelectionException : public BaseException
{
public:
    explicit TableXSelectionException(const std::string& message) : BaseException(message) {}
};

} // namespace JXV::worksheet::model::tableX
