// The clamp node, the point of "bounds" nearest to "value", and its factory.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/types/Rectangle.h>

namespace JXV::Kinetra {

class IClampNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "clamp";
};

template <class Value, class Bounds>
class ClampNode;

// The point of "bounds" nearest to "value"; the value unchanged while no bounds are known.
template <>
class ClampNode<Vec2, Rectangle> : public IClampNode, public AtomicNode<ClampNode<Vec2, Rectangle>>
{
public:
    ClampNode();
    ~ClampNode() override;

    std::string type() const override { return "clamp:vec2:rectangle"; }
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<Vec2>> m_value = std::make_shared<InputSlot<Vec2>>();
    std::shared_ptr<InputSlot<Rectangle>> m_bounds = std::make_shared<InputSlot<Rectangle>>();
    std::shared_ptr<OutputSlot<Vec2>> m_result = OutputSlot<Vec2>::create(true);
};

class JXV_KINETRA_EXPORT ClampNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
