// The rectangle node, which passes on the last rectangle it received, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/types/Rectangle.h>

namespace JXV::Kinetra {

// Holds the last rectangle it received and passes it on in every step.
class JXV_KINETRA_EXPORT RectangleNode : public AtomicNode<RectangleNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "rectangle";

    explicit RectangleNode(Rectangle initial);
    RectangleNode(std::optional<UniString> id, Rectangle initial);

    std::string type() const override { return NODE_TYPE_ID; }
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<Rectangle>> m_valueInput = std::make_shared<InputSlot<Rectangle>>();
    std::shared_ptr<OutputSlot<Rectangle>> m_output = OutputSlot<Rectangle>::create(true);
    std::shared_ptr<Property<Rectangle>> m_value;
};

class JXV_KINETRA_EXPORT RectangleNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
