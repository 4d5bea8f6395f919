// The bool node, which holds one boolean and offers it every step, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/Property.h>

namespace JXV::Kinetra {

// Holds one boolean and offers it every step; a value arriving at its input replaces it.
class JXV_KINETRA_EXPORT BoolNode : public AtomicNode<BoolNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "bool";

    explicit BoolNode(bool value);
    BoolNode(const UniString& id, bool value);
    ~BoolNode() override;

    std::string type() const override;
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    BoolNode(std::optional<UniString> id, bool value);

    std::shared_ptr<InputSlot<bool>> m_input = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<OutputSlot<bool>> m_output = OutputSlot<bool>::create(true);
    std::shared_ptr<Property<bool>> m_value;
};

class JXV_KINETRA_EXPORT BoolNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
