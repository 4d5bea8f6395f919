#pragma once

#include <Kinetra/INodeFactory.h>
#include <Kinetra/KinetraExport.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace JXV::Kinetra {

class IDocument;
class IGraphBuilder;

// The process-wide list of node factories, filled by the registrators while libraries load. One
// instance for every library of the process, however it was loaded.
class JXV_KINETRA_EXPORT NodeFactoryRegistry
{
public:
    using Creator = std::function<std::shared_ptr<INodeFactory>(const std::shared_ptr<const IDocument>&,
                                                                 const std::shared_ptr<const IGraphBuilder>&)>;

    struct Entry
    {
        std::vector<std::string> typeIds;
        Creator creator;
    };

    static NodeFactoryRegistry& instance();

    // Appends one entry; an id may be registered again, the generic factory takes the last.
    void registerFactory(const std::vector<std::string>& typeIds, Creator creator);
    // A copy, in the order of registration.
    std::vector<Entry> entries() const;

    // A creator for Factory: it is handed the document and the builder when it takes them.
    template <class Factory>
    static std::shared_ptr<INodeFactory> makeFactory(const std::shared_ptr<const IDocument>& document,
                                                     const std::shared_ptr<const IGraphBuilder>& builder)
    {
        if constexpr (std::is_constructible_v<Factory, const std::shared_ptr<const IDocument>&,
                                              const std::shared_ptr<const IGraphBuilder>&>)
            return std::make_shared<Factory>(document, builder);
        else
            return std::make_shared<Factory>();
    }

private:
    NodeFactoryRegistry() = default;

    std::vector<Entry> m_entries;
};

} // namespace JXV::Kinetra

// Defines the registrator class <Factory>Registrator and its one static object
// s_<Factory>Registrator, which registers Factory under the type ids given (texts) while the library
// loads. Use it once, in the factory's source file, after the factory class:
//     KINETRA_NODE_FACTORY_REGISTRATOR(SumNodeFactory, ISumNode::NODE_TYPE_ID)
//     KINETRA_NODE_FACTORY_REGISTRATOR(SensorNodeFactory, "clickSensor", "dragSensor")
#define KINETRA_NODE_FACTORY_REGISTRATOR(Factory, ...)                                                 \
    class Factory##Registrator                                                                         \
    {                                                                                                  \
    public:                                                                                            \
        Factory##Registrator()                                                                         \
        {                                                                                              \
            ::JXV::Kinetra::NodeFactoryRegistry::instance().registerFactory(                          \
                std::vector<std::string>{__VA_ARGS__},                                                 \
                &::JXV::Kinetra::NodeFactoryRegistry::makeFactory<Factory>);                          \
        }                                                                                              \
    };                                                                                                 \
    static const Factory##Registrator s_##Factory##Registrator;
