// The int node, a bounded counter that steps, stops or wraps round, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/Property.h>

namespace JXV::Kinetra {

// A bounded counter: takes the value arriving at "value", keeps it within "min" and "max", and counts
// up at every step whose "inc" is true, stopping at the maximum or, with "loop", wrapping round.
class JXV_KINETRA_EXPORT IntNode : public AtomicNode<IntNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "int";

    explicit IntNode(int value);
    IntNode(std::optional<UniString> id, int value);
    ~IntNode() override;

    std::string type() const override;
    // While nothing can make it count, it holds what it last read.
    bool repeatsItsResult() const override
    {
        return m_increment->connections().empty() && m_increment->value() != true;
    }
    void process() override;

private:
    std::shared_ptr<InputSlot<int>> m_input = std::make_shared<InputSlot<int>>();
    std::shared_ptr<InputSlot<bool>> m_increment = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<OutputSlot<int>> m_output = OutputSlot<int>::create(true);
    std::shared_ptr<Property<int>> m_value;
    std::shared_ptr<Property<std::optional<int>>> m_min = std::make_shared<Property<std::optional<int>>>();
    std::shared_ptr<Property<std::optional<int>>> m_max = std::make_shared<Property<std::optional<int>>>();
    std::shared_ptr<Property<std::optional<bool>>> m_loop = std::make_shared<Property<std::optional<bool>>>();
};

class JXV_KINETRA_EXPORT IntNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
