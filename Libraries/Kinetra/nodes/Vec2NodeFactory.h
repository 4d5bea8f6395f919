// The vector node, which holds a vector from step to step, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

// Holds a vector from step to step: a whole vector arriving replaces it, otherwise each arriving
// coordinate replaces its own component.
class JXV_KINETRA_EXPORT Vec2Node : public AtomicNode<Vec2Node>
{
public:
    static inline const std::string NODE_TYPE_ID = "vec2";

    Vec2Node(std::optional<UniString> id, Vec2 initial);

    std::string type() const override { return NODE_TYPE_ID; }
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<Vec2>> m_valueInput = std::make_shared<InputSlot<Vec2>>();
    std::shared_ptr<InputSlot<double>> m_xInput = std::make_shared<InputSlot<double>>();
    std::shared_ptr<InputSlot<double>> m_yInput = std::make_shared<InputSlot<double>>();
    std::shared_ptr<OutputSlot<Vec2>> m_output = OutputSlot<Vec2>::create(true);
    std::shared_ptr<Property<Vec2>> m_value;
};

class JXV_KINETRA_EXPORT Vec2NodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
