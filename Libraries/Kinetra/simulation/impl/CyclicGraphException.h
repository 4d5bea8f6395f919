#pragma once

#include <Kinetra/KinetraException.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/ThrowBuilt.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra {

class INode;

// Nodes left on a loop of non-breaker connections: "Unbroken cycle detected: 'A', 'B'".
class JXV_KINETRA_EXPORT CyclicGraphException : public KinetraException
{
public:
    explicit CyclicGraphException(const std::vector<std::shared_ptr<INode>>& nodes);

    // Named nodes as 'name', unnamed ones by type id, joined by ", ".
    static std::string asNodeTypeList(const std::vector<std::shared_ptr<INode>>& nodes);
};

} // namespace JXV::Kinetra
