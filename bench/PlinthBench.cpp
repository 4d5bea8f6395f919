// The required version of a document tree: every feature's node checkers are asked on every node
// when no node uses a feature, so the walk is the extractor's worst case. Reports the time per node
// and checks that it stays flat as the tree grows (linear total time).

#include <Plinth/AbstractNode.h>
#include <Plinth/AbstractNodeFactory.h>
#include <Plinth/Comparable.h>
#include <Plinth/impl/FeatureVersionExtractor.h>
#include <Plinth/impl/NodeCheckerFactory.h>

#include <Core/FeatureRegistry.h>
#include <Serialization/SerializationObject.h>
#include <Serialization/SerializationPropertyUtils.h>

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace JXV;
using namespace JXV::worksheet::model;

// Twenty features over four checker kinds give five of each kind.
constexpr int kFeatures = 20;
// With the page itself, a full page adds 50 nodes to the tree.
constexpr int kItemsPerPage = 49;

// A node with two properties that answers lookups from its property list, as the model's nodes do.
class BenchNode : public AbstractNode, public Comparable<BenchNode, INode>
{
public:
    explicit BenchNode(QString type, int x) : m_type(std::move(type)), m_x(x) {}

    const QString& type() const override { return m_type; }
    PropertyValue findPropertyValue(const std::string& key) const override
    {
        return SerializationPropertyUtils::findSerializedScalarPropertyValue(*this, key);
    }
    PropertyValue findPropertyValue(const ComponentAddress& address, const std::string& key) const override
    {
        return SerializationPropertyUtils::findAddressedPropertyValue(this, address, key);
    }
    bool hasSubObject(const ComponentAddress& address) const override
    {
        return SerializationPropertyUtils::hasAddressedSubObject(this, address);
    }
    // Equality looks at x alone; type and editable play no part, so two nodes of different types
    // with the same x are equal.
    bool equals(const BenchNode& other) const { return m_x == other.m_x; }

private:
    QString m_type;
    int m_x;
    bool m_editable = true;
    // The accessors capture this, so a node has to stay where it was constructed; the factory
    // makes it in place behind a shared pointer. The properties are declared after the values they
    // read, which are therefore initialized first and destroyed last.
    serialization::SerializationProperty<int> m_xProperty{this, "x", [this] { return m_x; },
                                                          [this](const int& v) { m_x = v; }};
    serialization::SerializationProperty<bool> m_editableProperty{this, "editable", [this] { return m_editable; },
                                                                  [this](const bool& v) { m_editable = v; }};
};

class BenchNodeFactory : public AbstractNodeFactory
{
public:
    BenchNodeFactory() : AbstractNodeFactory(nullptr) {}

    std::shared_ptr<INode> createNode(QString type) const override { return make(std::move(type), 0); }

    // Default components are set up before a node is handed out, and buildTree then uses
    // hierarchy() with no setup of its own. createNode takes the same path with x = 0.
    std::shared_ptr<INode> make(QString type, int x) const
    {
        auto node = std::make_shared<BenchNode>(std::move(type), x);
        initDefaultComponents(node);
        return node;
    }
};

// document > pages > items; returns the document and the number of nodes.
std::pair<std::shared_ptr<INode>, std::int64_t> buildTree(std::int64_t nodes)
{
    const BenchNodeFactory factory;
    auto document = factory.make(QStringLiteral("DOCUMENT"), 0);
    // The document is the first node counted. For 1,250 nodes, 24 full pages bring the count to
    // 1,201, and the last page with 48 items ends it at exactly 1,250.
    std::int64_t count = 1;
    while (count < nodes) {
        auto page = factory.make(QStringLiteral("DOCUMENTPAGE"), 0);
        ++count;
        // The second condition cuts the last page short, so the tree never exceeds a requested
        // size of one or more.
        for (int i = 0; i < kItemsPerPage && count < nodes; ++i, ++count)
            page->hierarchy()->appendChild(factory.make(QStringLiteral("TEXTBOX_ITEM"), i));
        document->hierarchy()->appendChild(page);
    }
    return {document, count};
}

// Twenty features that no node of the tree uses, with the checker kinds features are described with.
std::shared_ptr<FeatureRegistry> unusedFeatures()
{
    auto features = std::make_shared<FeatureRegistry>();
    for (int i = 0; i < kFeatures; ++i) {
        const QString absentType = QStringLiteral("FUTURE_ITEM_%1").arg(i);
        QList<QJsonObject> checkers;
        switch (i % 4) {
        case 0:
            checkers = {{{"Type", "NodeTypeChecker"}, {"WhiteList", QJsonArray{absentType}}}};
            break;
        case 1:
            // The wanted values are negative, from -2 for feature 1 to -18 for feature 17, while x
            // in the tree lies between 0 and 48, so none can match.
            checkers = {{{"Type", "NodePropertyChecker"}, {"Property", "x"}, {"WhiteList", QJsonArray{-1 - i}}}};
            break;
        case 2:
            checkers = {{{"Type", "NodeComponentChecker"}, {"ComponentAddress", QJsonArray{"future"}}}};
            break;
        default:
            // The type part accepts pages and items, so the outcome for them rests on editable,
            // which starts as true and is never changed here, while the list wants false.
            checkers = {{{"Type", "NodeCheckerAND"},
                         {"Checkers", QJsonArray{QJsonObject{{"Type", "NodeTypeChecker"}, {"BlackList", QJsonArray{"DOCUMENT"}}},
                                                 QJsonObject{{"Type", "NodePropertyChecker"}, {"Property", "editable"},
                                                             {"WhiteList", QJsonArray{false}}}}}}};
        }
        // Versions run from 2020.1 to 2020.20, all above the 2013.1 expected below, so a feature
        // wrongly found would show in the result.
        features->addFeature(std::make_shared<Feature>("FEATURE_" + std::to_string(i), true,
                                                       Version(QStringLiteral("2020.%1").arg(i + 1)), checkers));
    }
    return features;
}

void BM_RequiredVersion(benchmark::State& state)
{
    const auto [document, nodes] = buildTree(state.range(0));
    const FeatureVersionExtractor extractor(unusedFeatures(), std::make_shared<NodeCheckerFactory>(nullptr), nullptr,
                                            nullptr);
    // The measurement means something only if no feature matches, so this is checked before timing
    // and the run is abandoned otherwise. The call also keeps one-time work of a first extraction
    // out of the loop.
    if (extractor.getRequiredVersion(document).text() != QLatin1String("2013.1")) {
        state.SkipWithError("a feature was found in the tree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(extractor.getRequiredVersion(document));
    // The library fits time against the number of nodes actually built, which the linear estimate
    // requested at registration relies on.
    state.SetComplexityN(nodes);
    state.counters["nodes"] = static_cast<double>(nodes);
    // The flags multiply the nodes by the iterations, divide by the time and invert the result,
    // giving seconds per node. At 10 ms for 5,000 nodes this would show 2 microseconds; a flat
    // figure across the sizes means linear growth.
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(nodes),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

} // namespace

// 1,250 to 20,000 nodes, doubling; 5,000 is the reference size.
BENCHMARK(BM_RequiredVersion)
    ->Apply([](benchmark::internal::Benchmark* b) {
        // Each of the five sizes becomes a run of its own and reaches the benchmark as
        // state.range(0).
        for (int nodes = 1250; nodes <= 20000; nodes *= 2)
            b->Arg(nodes);
    })
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
