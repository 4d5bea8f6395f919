/*
 * Builds the exception's message from an item path, written as its indices joined by colons.
 */
#include <Kinetra/scene/InvalidItemPathException.h>

namespace JXV::Kinetra {

std::string itemPathText(const ItemPath& path)
{
    std::string text;
    for (std::size_t index = 0; index < path.size(); ++index)
    {
        // Indices 0, 2, 1 give "0:2:1"; an empty path gives empty text.
        if (index > 0)
            text += ':';
        text += std::to_string(path[index]);
    }
    return text;
}

InvalidItemPathException::InvalidItemPathException(const ItemPath& path)
    : KinetraException("Invalid item path '" + itemPathText(path) + "'")
{
}

} // namespace JXV::Kinetra
