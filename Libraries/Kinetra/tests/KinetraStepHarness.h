#pragma once

// Steps a small graph of nodes under test, fed by sources whose values each step sets, and reads any
// output or sub-slot by path as JSON, so a node's behaviour over several steps is a table of data.
//
//   StepHarness harness;
//   harness.source<int>("l");
//   auto node = harness.add(makeNode());
//   harness.connect("l", node, "left");
//   harness.runTable(node, {{{{"l", 3}}, {{"result", true}, {"result:not", false}}}, ...});
//
// A source holds its value until a later step sets another; JSON null means "no value". An expected
// JSON null means the output holds no value.

#include "KinetraTestSupport.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/JsonValue.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/types/Hyperlink.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/Tree.h>
#include <Kinetra/types/TreeManipulation.h>
#include <Kinetra/types/Vec2.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace JXV::Kinetra::Testing {

// A source of values of type T on its output "value" (with the sub-slots of T); the harness sets the
// value it offers from the step table, process hands it out.
template <class T>
class StepSourceNode : public AtomicNode<StepSourceNode<T>>
{
public:
    static inline const std::string NODE_TYPE_ID = "stepSource";

    static std::shared_ptr<StepSourceNode<T>> create()
    {
        return std::shared_ptr<StepSourceNode<T>>(new StepSourceNode<T>());
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override { this->template outputSlot<T>({"value"})->setValue(m_next); }

    // Null offers no value from the next step on.
    void offer(const Json& value)
    {
        m_next = value.is_null() ? std::nullopt : std::optional<T>(JsonValue<T>::read(value));
    }
    void offer(std::optional<T> value) { m_next = std::move(value); }

private:
    StepSourceNode() { this->addOutputSlot(OutputSlot<T>::create(true), "value"); }

    std::optional<T> m_next;
};

// A node made from its entry by the generic factory, as the graph builder makes it (no document, no
// builder: enough for every kind that needs neither).
inline std::shared_ptr<INode> nodeFromJson(const Json& entry)
{
    static const auto factory = [] {
        auto generic = std::make_shared<GenericNodeFactory>();
        generic->init(nullptr, nullptr);
        return generic;
    }();
    return factory->createNode(entry);
}

// The node's entry as the graph export writes it.
inline Json nodeToJson(const INode& node)
{
    Json json;
    to_json(json, node);
    return json;
}

#ifdef KINETRA_TEST_DATA_DIR
// A JSON file of the tests' data folder.
inline Json readTestDataJson(const std::string& name)
{
    std::ifstream file(std::string(KINETRA_TEST_DATA_DIR) + "/" + name);
    if (!file)
        throw std::runtime_error("missing test data " + name);
    return Json::parse(file);
}
#endif

// Splits "a:b:c" into a slot path.
inline SlotPath slotPath(const std::string& text)
{
    SlotPath path;
    std::string::size_type start = 0;
    for (;;) {
        const auto colon = text.find(':', start);
        path.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            return path;
        start = colon + 1;
    }
}

class StepHarness
{
public:
    // One step's source values by source name, and the expected outputs by path ("result:hasValue").
    struct Step
    {
        Json in = Json::object();
        Json out = Json::object();
    };

    StepHarness()
    {
        addReader<bool>();
        addReader<int>();
        addReader<double>();
        addReader<Vec2>();
        addReader<Rectangle>();
        addReader<Mat44>();
        addReader<Hyperlink>();
        addReader<Tree<int>>();
        addReader<TreeManipulation<int>>();
    }

    // Teaches readOutput the output slots of another value type.
    template <class T>
    void addReader()
    {
        m_readers.push_back([](const IOutputSlot& slot) -> std::optional<Json> {
            const auto* typed = dynamic_cast<const OutputSlot<T>*>(&slot);
            if (!typed)
                return std::nullopt;
            const std::optional<T> value = typed->value();
            return value ? JsonValue<T>::write(*value) : Json(nullptr);
        });
    }

    const std::shared_ptr<BehaviorGraph>& graph() const { return m_graph; }

    // A source named for the tables; sources run before the nodes in the order they were made.
    template <class T>
    std::shared_ptr<StepSourceNode<T>> source(const std::string& name)
    {
        auto node = StepSourceNode<T>::create();
        node->setName(name);
        m_graph->addNode(node);
        m_sources.push_back(node);
        m_sourceByName[name] = [node](const Json& value) { node->offer(value); };
        return node;
    }

    // A node under test; nodes run in the order they were added, after the sources.
    template <class N>
    std::shared_ptr<N> add(std::shared_ptr<N> node)
    {
        m_graph->addNode(node);
        m_nodes.push_back(node);
        return node;
    }

    std::shared_ptr<Connection> connect(const std::shared_ptr<INode>& source, const std::string& outputPath,
                                        const std::shared_ptr<INode>& target, const std::string& input)
    {
        return m_graph->addConnection(source, slotPath(outputPath), target, input, false);
    }

    // From the named source's "value" (or the given sub-slot path below it).
    std::shared_ptr<Connection> connect(const std::string& sourceName, const std::shared_ptr<INode>& target,
                                        const std::string& input, const std::string& subPath = {})
    {
        return connect(sourceNode(sourceName), subPath.empty() ? "value" : "value:" + subPath, target, input);
    }

    void set(const std::string& sourceName, const Json& value)
    {
        const auto found = m_sourceByName.find(sourceName);
        if (found == m_sourceByName.end())
            throw std::invalid_argument("no source named '" + sourceName + "'");
        found->second(value);
    }

    // Every source, then every node, processes once.
    void step()
    {
        for (const auto& node : m_sources)
            node->process();
        for (const auto& node : m_nodes)
            node->process();
    }

    // The output's current value as JSON, null for no value.
    Json readOutput(const std::shared_ptr<INode>& node, const std::string& path) const
    {
        const std::shared_ptr<const IOutputSlot> slot = node->outputSlot(slotPath(path));
        if (!slot)
            throw std::invalid_argument("no output '" + path + "'");
        for (const auto& reader : m_readers)
            if (auto json = reader(*slot))
                return *json;
        throw std::invalid_argument("no reader for the value type of '" + path + "'");
    }

    // Sets the step's sources, steps once and compares every expected output of node.
    void runStep(const std::shared_ptr<INode>& node, const Step& step, const std::string& label = {})
    {
        for (const auto& [name, value] : step.in.items())
            set(name, value);
        this->step();
        for (const auto& [path, expected] : step.out.items())
            EXPECT_EQ(readOutput(node, path), expected) << label << " output '" << path << "'";
    }

    void runTable(const std::shared_ptr<INode>& node, const std::vector<Step>& steps, const std::string& label = {})
    {
        for (std::size_t index = 0; index < steps.size(); ++index)
            runStep(node, steps[index], label + " step " + std::to_string(index));
    }

private:
    std::shared_ptr<INode> sourceNode(const std::string& name) const
    {
        for (const auto& node : m_sources)
            if (node->name() == name)
                return node;
        throw std::invalid_argument("no source named '" + name + "'");
    }

    std::shared_ptr<BehaviorGraph> m_graph = std::make_shared<BehaviorGraph>();
    std::vector<std::shared_ptr<INode>> m_sources;
    std::vector<std::shared_ptr<INode>> m_nodes;
    std::map<std::string, std::function<void(const Json&)>> m_sourceByName;
    std::vector<std::function<std::optional<Json>(const IOutputSlot&)>> m_readers;
};

} // namespace JXV::Kinetra::Testing
