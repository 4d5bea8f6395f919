#pragma once

#include <Kinetra/nodes/AndNodeFactory.h>

namespace JXV::Kinetra {

// The disjunction of every value arriving at "input"; no value when none arrives.
class OrNode : public AtomicNode<OrNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "or";

    explicit OrNode(std::optional<UniString> id = std::nullopt);
    ~OrNode() override;

    std::string type() const override;
    void process() override;

private:
    std::shared_ptr<AllInputSlot<bool>> m_input = std::make_shared<AllInputSlot<bool>>();
    std::shared_ptr<OutputSlot<bool>> m_result = OutputSlot<bool>::create(true);
};

class OrNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
