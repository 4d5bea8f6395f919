// The "and" node, the conjunction of every value arriving at "input", and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/AtomicNode.h>

#include <algorithm>

namespace JXV::Kinetra {

// What the and and or nodes share: every value arriving at "input" combined into "result", no value
// when none arrives. Decisive is the value that settles the result as soon as one arrives.
template <class Node, bool Decisive>
class BooleanCombinationNode : public AtomicNode<Node>
{
public:
    std::string type() const override { return Node::NODE_TYPE_ID; }

    // Its outputs follow from its inputs and its settings alone.

    bool repeatsItsResult() const override { return true; }

    void process() override
    {
        // Read in place: a list built every step would cost more than the test.
        bool any = false;
        bool decided = false;
        m_input->visitValues([&](bool value) {
            any = true;
            decided = decided || value == Decisive;
        });
        if (!any)
            m_result->setValue(std::nullopt);
        else
            m_result->setValue(decided ? Decisive : !Decisive);
    }

protected:
    explicit BooleanCombinationNode(std::optional<UniString> id) : AtomicNode<Node>(std::move(id))
    {
        this->addInputSlot(m_input, "input");
        this->addOutputSlot(m_result, "result");
    }

private:
    std::shared_ptr<AllInputSlot<bool>> m_input = std::make_shared<AllInputSlot<bool>>();
    std::shared_ptr<OutputSlot<bool>> m_result = OutputSlot<bool>::create(true);
};

// The conjunction of every value arriving at "input".
class JXV_KINETRA_EXPORT AndNode : public BooleanCombinationNode<AndNode, false>
{
public:
    static inline const std::string NODE_TYPE_ID = "and";

    explicit AndNode(std::optional<UniString> id = std::nullopt);
    ~AndNode() override;
};

class JXV_KINETRA_EXPORT AndNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
