// The "difference" nodes, left - right of doubles or vectors, and their factory.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

class IDifferenceNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "difference";
};

// left - right; without a right the left passes unchanged, without a left there is nothing.
template <class T>
class DifferenceNode : public IDifferenceNode, public AtomicNode<DifferenceNode<T>>
{
public:
    DifferenceNode()
    {
        this->addInputSlot(m_left, "left");
        this->addInputSlot(m_right, "right");
        this->addOutputSlot(m_result, "result");
    }

    std::string type() const override;

    // Its outputs follow from its inputs and its settings alone.

    bool repeatsItsResult() const override { return true; }

    void process() override
    {
        const std::optional<T> left = m_left->value();
        const std::optional<T> right = m_right->value();
        if (left && right)
            m_result->setValue(*left - *right);
        else
            m_result->setValue(left);
    }

private:
    std::shared_ptr<InputSlot<T>> m_left = std::make_shared<InputSlot<T>>();
    std::shared_ptr<InputSlot<T>> m_right = std::make_shared<InputSlot<T>>();
    std::shared_ptr<OutputSlot<T>> m_result = OutputSlot<T>::create(true);
};

template <>
inline std::string DifferenceNode<double>::type() const
{
    return "difference:double";
}

template <>
inline std::string DifferenceNode<Vec2>::type() const
{
    return "difference:vec2";
}

class JXV_KINETRA_EXPORT DifferenceNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
