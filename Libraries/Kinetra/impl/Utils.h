#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/InvalidItemPathException.h>
#include <Kinetra/types/Hyperlink.h>

#include <string>
#include <vector>

namespace JXV::Kinetra::Utils {

// "image", "video" or "website"; any other value fails.
JXV_KINETRA_EXPORT std::string to_string(ContentType contentType);
// The texts joined with ":"; leading empty texts leave no separator behind.
JXV_KINETRA_EXPORT std::string to_string(const std::vector<std::string>& texts);
// A scene item's path as its node id: the numbers in decimal joined with ":".
JXV_KINETRA_EXPORT std::string to_string(const ItemPath& path);
// "<persistent ID>:<slot name>", an end point of an exported connection.
JXV_KINETRA_EXPORT std::string to_string(const INode& node, const std::string& slotName);
// "<persistent ID>:<path joined with ':'>".
JXV_KINETRA_EXPORT std::string to_string(const INode& node, const SlotPath& slotPath);

} // namespace JXV::Kinetra::Utils
