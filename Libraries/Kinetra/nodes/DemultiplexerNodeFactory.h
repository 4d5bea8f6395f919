// The demultiplexer node, which routes "value" to the output "result_<control>", and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/nodes/MultiplexerNodeFactory.h>

namespace JXV::Kinetra {

class IDemultiplexerNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "demux";
};

// Routes the value of "value" to the output "result_<control>"; every other output holds no value.
template <class T>
class DemultiplexerNode : public virtual IDemultiplexerNode, public AtomicNode<DemultiplexerNode<T>>
{
public:
    explicit DemultiplexerNode(std::size_t resultOutputSlotCount)
    {
        this->addInputSlot(m_control, "control");
        this->addInputSlot(m_value, "value");
        m_resultSlots.reserve(resultOutputSlotCount);
        for (std::size_t index = 0; index < resultOutputSlotCount; ++index)
        {
            m_resultSlots.push_back(OutputSlot<T>::create(true));
            this->addOutputSlot(m_resultSlots.back(), "result_" + std::to_string(index));
        }
        this->addProperty(std::make_shared<Property<int>>(static_cast<int>(resultOutputSlotCount)),
                          "resultOutputSlotCount");
    }

    std::string type() const override { return NODE_TYPE_ID + ":" + ValueTypeSuffix<T>::TEXT; }

    // Its outputs follow from its inputs and its settings alone.

    bool repeatsItsResult() const override { return true; }

    void process() override
    {
        // The output chosen last step is cleared first, so at most one output holds a value.
        if (m_lastSelectedIndex)
        {
            m_resultSlots[*m_lastSelectedIndex]->setValue(std::nullopt);
            m_lastSelectedIndex.reset();
        }
        const std::optional<int> control = m_control->value();
        if (!control || *control < 0 || static_cast<std::size_t>(*control) >= m_resultSlots.size())
            return;
        const auto index = static_cast<std::size_t>(*control);
        m_resultSlots[index]->setValue(m_value->value());
        m_lastSelectedIndex = index;
    }

private:
    std::shared_ptr<InputSlot<int>> m_control = std::make_shared<InputSlot<int>>();
    std::shared_ptr<InputSlot<T>> m_value = std::make_shared<InputSlot<T>>();
    std::vector<std::shared_ptr<OutputSlot<T>>> m_resultSlots;
    std::optional<std::size_t> m_lastSelectedIndex;
};

class JXV_KINETRA_EXPORT DemultiplexerNodeFactory : public AbstractNodeFactory
{
public:
    DemultiplexerNodeFactory();

    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
