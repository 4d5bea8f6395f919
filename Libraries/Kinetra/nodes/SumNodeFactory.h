// The sum node, which adds every value its input gathers, and its factory.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/types/Vec2.h>

#include <optional>

namespace JXV::Kinetra {

class ISumNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "sum";
};

// Adds every value its input gathers (defaults first, then the connected sources holding one), left
// to right; nothing gathered gives no value.
template <class T>
class SumNode : public ISumNode, public AtomicNode<SumNode<T>>
{
public:
    SumNode()
    {
        this->addInputSlot(m_input, "input");
        this->addOutputSlot(m_result, "result");
    }

    std::string type() const override;

    // Its outputs follow from its inputs and its settings alone.

    bool repeatsItsResult() const override { return true; }

    void process() override
    {
        // Added as they are read: a list built every step would cost more than the sum.
        std::optional<T> total;
        m_input->visitValues([&total](const T& value) { total = total ? *total + value : value; });
        m_result->setValue(total);
    }

private:
    std::shared_ptr<AllInputSlot<T>> m_input = std::make_shared<AllInputSlot<T>>();
    std::shared_ptr<OutputSlot<T>> m_result = OutputSlot<T>::create(true);
};

template <>
inline std::string SumNode<double>::type() const
{
    return "sum:double";
}

template <>
inline std::string SumNode<Vec2>::type() const
{
    return "sum:vec2";
}

class JXV_KINETRA_EXPORT SumNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
