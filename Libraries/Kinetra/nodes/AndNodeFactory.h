#pragma once

#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/AtomicNode.h>

#include <vector>

namespace JXV::Kinetra {

// The conjunction of every value arriving at "input"; no value when none arrives.
class AndNode : public AtomicNode<AndNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "and";

    explicit AndNode(std::optional<UniString> id = std::nullopt);
    ~AndNode() override;

    std::string type() const override;
    void process() override;

private:
    std::shared_ptr<AllInputSlot<bool>> m_input = std::make_shared<AllInputSlot<bool>>();
    std::shared_ptr<OutputSlot<bool>> m_result = OutputSlot<bool>::create(true);
};

class AndNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

// "and" (decisive false) or "or" (decisive true) over values: the decisive value when one is among
// them, else its opposite; no value for an empty list.
std::optional<bool> combineBooleans(const std::vector<bool>& values, bool decisive);

} // namespace JXV::Kinetra
