// InvalidItemPathException, an item path that leads to no item: "Invalid item path '0:3:1'".
#pragma once

#include <Kinetra/KinetraException.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/ThrowBuilt.h>

#include <cstddef>
#include <deque>
#include <string>

namespace JXV::Kinetra {

// Page index, then the item's index on the page, then its index among its parent's children at each
// further level.
using ItemPath = std::deque<std::size_t>;

// The indices in decimal joined by ":" ("0:3:1"); empty for an empty path.
JXV_KINETRA_EXPORT std::string itemPathText(const ItemPath& path);

// An item path that leads to no item: "Invalid item path '0:3:1'".
class JXV_KINETRA_EXPORT InvalidItemPathException : public KinetraException
{
public:
    explicit InvalidItemPathException(const ItemPath& path);
};

} // namespace JXV::Kinetra
