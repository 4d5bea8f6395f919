// The "or" node, the disjunction of every value arriving at "input", and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/nodes/AndNodeFactory.h>

namespace JXV::Kinetra {

// The disjunction of every value arriving at "input".
class OrNode : public BooleanCombinationNode<OrNode, true>
{
public:
    static inline const std::string NODE_TYPE_ID = "or";

    explicit OrNode(std::optional<UniString> id = std::nullopt);
    ~OrNode() override;
};

class JXV_KINETRA_EXPORT OrNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
