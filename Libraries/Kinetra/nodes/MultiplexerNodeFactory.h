// The "mux" nodes, which pass on the input "value_<control>" for seven value types, and their factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/types/Hyperlink.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/TreeManipulation.h>
#include <Kinetra/types/Vec2.h>

#include <vector>

namespace JXV::Kinetra {

// Base without a template parameter: the factory can name the kind before a value type is chosen,
// and a multiplexer can be recognised whatever its T.
class IMultiplexerNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "mux";
};

// The suffix naming a value type in the type text of value-typed nodes ("mux:vec2").
template <class T>
struct ValueTypeSuffix;
// The primary template is only declared, so a MultiplexerNode for a type without a specialisation
// does not compile. A further value type needs both a specialisation here and a row in the
// factory's table.
template <>
struct ValueTypeSuffix<bool>
{
    static inline const std::string TEXT = "bool";
};
template <>
struct ValueTypeSuffix<Hyperlink>
{
    static inline const std::string TEXT = "hyperlink";
};
template <>
struct ValueTypeSuffix<int>
{
    static inline const std::string TEXT = "int";
};
template <>
struct ValueTypeSuffix<Mat44>
{
    static inline const std::string TEXT = "mat44";
};
template <>
struct ValueTypeSuffix<Rectangle>
{
    static inline const std::string TEXT = "rectangle";
};
template <>
struct ValueTypeSuffix<TreeManipulation<int>>
{
    // The colon belongs to the suffix: splitting the full type text at every colon gives three
    // parts here, not two.
    static inline const std::string TEXT = "treeManipulation:int";
};
template <>
struct ValueTypeSuffix<Vec2>
{
    static inline const std::string TEXT = "vec2";
};

// Passes on the value of the input "value_<control>"; no value when the control names no input or
// that input has none.
template <class T>
class MultiplexerNode : public virtual IMultiplexerNode, public AtomicNode<MultiplexerNode<T>>
{
public:
    // A count of 3 makes the inputs value_0, value_1 and value_2. A count of 0 is possible too;
    // the result then never gets a value.
    explicit MultiplexerNode(std::size_t valueInputSlotCount) : m_valueInputSlotCount(valueInputSlotCount)
    {
        // The slot functions come from a base class that depends on T, so they are found only
        // through this.
        this->addInputSlot(m_control, "control");
        this->addOutputSlot(m_result, "result");
        m_values.reserve(valueInputSlotCount);
        for (std::size_t index = 0; index < valueInputSlotCount; ++index)
        {
            // The position in m_values equals the number in the slot's name; process relies on
            // that to index the vector directly.
            m_values.push_back(std::make_shared<InputSlot<T>>());
            this->addInputSlot(m_values.back(), "value_" + std::to_string(index));
        }
        // Counts read by the factory are at most 4096 and fit an int; other callers must stay
        // within the int range themselves.
        this->addProperty(std::make_shared<Property<int>>(static_cast<int>(valueInputSlotCount)),
                          "valueInputSlotCount");
    }

    // For Vec2 this gives "mux:vec2", the text from which the factory gets "vec2" back.
    std::string type() const override { return NODE_TYPE_ID + ":" + ValueTypeSuffix<T>::TEXT; }

    // Its outputs follow from its inputs and its settings alone.

    bool repeatsItsResult() const override { return true; }

    void process() override
    {
        std::optional<T> result;
        const std::optional<int> control = m_control->value();
        // The sign is tested before the cast, since the comparison with the count is unsigned.
        // With three inputs, control 2 picks value_2, while 3 and -1 leave the result empty.
        if (control && *control >= 0 && static_cast<std::size_t>(*control) < m_valueInputSlotCount)
            result = m_values[static_cast<std::size_t>(*control)]->value();
        // Set on every run, even when empty, so that an unusable control also reaches the output.
        m_result->setValue(result);
    }

private:
    // Equals the size of m_values once the constructor has finished, and bounds the index in
    // process.
    std::size_t m_valueInputSlotCount;
    std::shared_ptr<InputSlot<int>> m_control = std::make_shared<InputSlot<int>>();
    std::shared_ptr<OutputSlot<T>> m_result = OutputSlot<T>::create(true);
    std::vector<std::shared_ptr<InputSlot<T>>> m_values;
};

class JXV_KINETRA_EXPORT MultiplexerNodeFactory : public AbstractNodeFactory
{
public:
    MultiplexerNodeFactory();

    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
