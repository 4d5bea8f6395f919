// The product node, the placement "left" applied to "right", and its factory.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/types/Mat44.h>

namespace JXV::Kinetra {

class IProductNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "product";
};

// The placement "left" applied to "right" (a point, a rectangle or a placement, which is then
// applied first); no value while either operand has none.
template <class Left, class Right>
class ProductNode : public IProductNode, public AtomicNode<ProductNode<Left, Right>>
{
public:
    explicit ProductNode(std::optional<UniString> id = std::nullopt)
        : AtomicNode<ProductNode<Left, Right>>(std::move(id))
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
        const std::optional<Left> left = m_left->value();
        const std::optional<Right> right = m_right->value();
        if (left && right)
            m_result->setValue(product(*left, *right));
        else
            m_result->setValue(std::nullopt);
    }

private:
    static Vec2 product(const Mat44& left, const Vec2& right) { return left.apply(right); }
    static Rectangle product(const Mat44& left, const Rectangle& right) { return left.apply(right); }
    static Mat44 product(const Mat44& left, const Mat44& right) { return compose(left, right); }

    std::shared_ptr<InputSlot<Left>> m_left = std::make_shared<InputSlot<Left>>();
    std::shared_ptr<InputSlot<Right>> m_right = std::make_shared<InputSlot<Right>>();
    std::shared_ptr<OutputSlot<Right>> m_result = OutputSlot<Right>::create(true);
};

template <>
inline std::string ProductNode<Mat44, Vec2>::type() const
{
    return "product:mat44:vec2";
}

template <>
inline std::string ProductNode<Mat44, Rectangle>::type() const
{
    return "product:mat44:rectangle";
}

template <>
inline std::string ProductNode<Mat44, Mat44>::type() const
{
    return "product:mat44:mat44";
}

class JXV_KINETRA_EXPORT ProductNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
