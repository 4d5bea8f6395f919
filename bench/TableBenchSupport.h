#pragma once
// What the table benchmarks share: text sizes from the text's length and the services a table and
// its cells fetch, with the factories that make and read tables.

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTextContent.h>

#include <Serialization/SerializationFactoryManager.h>

#include <Content/ContentServices.h>

#include <Core/ApplicationMemory.h>
#include <Core/impl/ObjectRegistry.h>

#include <memory>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;

// Text sizes from the text's length, without a font: the benchmark measures the table, not text.
class LengthCalculator : public tableX::ITableXTextSizeCalculator, public AbstractRegisteredObject
{
public:
    using Content = std::shared_ptr<const tableX::TableXTextContent>;

    double calculateHeight(const Content& content, double) const override { return 0.5 + length(content) * 0.01; }
    double calculateIdealWidth(const Content& content, double) const override { return 0.2 * length(content); }
    double calculateMinWidth(const Content&) const override { return 0.4; }

private:
    static double length(const Content& content) { return static_cast<double>(content->formattedText()->text().size()); }
};

class BenchFontProvider : public IFontManagerProvider, public AbstractRegisteredObject
{
public:
    Font defaultFont() const override { return Font("DejaVu Sans"); }
};

// The services a table and its cells fetch, and the factories that read them.
struct TableServices
{
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<serialization::SerializationFactoryManager> factoryManager;
    std::shared_ptr<tableX::TableXItemFactory> factory;

    TableServices()
    {
        registry->addRegisteredObject(IApplicationMemory::ID, std::make_shared<ApplicationMemory>());
        registry->addRegisteredObject(content::IContentRefFactory::ID,
                                      std::make_shared<content::ContentRefFactory>(registry));
        registry->addRegisteredObject(tableX::ITableXTextSizeCalculator::ID, std::make_shared<LengthCalculator>());
        registry->addRegisteredObject(IFontManagerProvider::ID, std::make_shared<BenchFontProvider>());
        factoryManager = std::make_shared<serialization::SerializationFactoryManager>(registry);
        registry->addRegisteredObject(serialization::ISerializationFactoryManager::ID, factoryManager);
        factory = std::make_shared<tableX::TableXItemFactory>(registry);
    }

    // A table that makes the table of a split through the same factory.
    std::shared_ptr<tableX::TableXItem> table() const
    {
        auto made = std::dynamic_pointer_cast<tableX::TableXItem>(factory->createNode(tableX::ITableXItem::NODE_TYPE_ID));
        made->setNodeFactory(factory);
        return made;
    }
};

} // namespace bench
