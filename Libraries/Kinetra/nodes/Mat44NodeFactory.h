// The placement node, which holds a placement from step to step, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/types/Mat44.h>

namespace JXV::Kinetra {

// Holds a placement from step to step: a whole placement arriving replaces it, otherwise an arriving
// translation and an arriving angle each replace their own part.
class JXV_KINETRA_EXPORT Mat44Node : public AtomicNode<Mat44Node>
{
public:
    static inline const std::string NODE_TYPE_ID = "mat44";

    explicit Mat44Node(Mat44 initial);
    Mat44Node(std::optional<UniString> id, Mat44 initial);

    std::string type() const override { return NODE_TYPE_ID; }
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<Mat44>> m_valueInput = std::make_shared<InputSlot<Mat44>>();
    std::shared_ptr<InputSlot<Vec2>> m_transInput = std::make_shared<InputSlot<Vec2>>();
    std::shared_ptr<InputSlot<double>> m_rotInput = std::make_shared<InputSlot<double>>();
    std::shared_ptr<OutputSlot<Mat44>> m_output = OutputSlot<Mat44>::create(true);
    std::shared_ptr<Property<Mat44>> m_value;
};

class JXV_KINETRA_EXPORT Mat44NodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
