#include <Tessel/table/TableXTextSerializationFactory.h>

#include <Tessel/IFontManagerProvider.h>

#include <Serialization/SerializationFactoryRegistry.h>

namespace JXV::worksheet::model::tableX {

namespace {

struct TableXTextContentSerializationFactoryRegistrator
{
    TableXTextContentSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) {
                return std::make_shared<TableXTextSerializationFactory>(TableXTextContent::s_objectTypeID, registry);
            });
    }
};

const TableXTextContentSerializationFactoryRegistrator s_textContentFactoryRegistrator;

} // namespace

TableXTextSerializationFactory::TableXTextSerializationFactory(const std::string& typeName,
                                                               const std::shared_ptr<IObjectRegistry>& registry)
    : DefaultSerializationFactory<TableXTextContent>(typeName), m_registry(registry)
{
}

TableXTextSerializationFactory::~TableXTextSerializationFactory() = default;

std::any TableXTextSerializationFactory::createDefaultObject(const std::type_info&, const serialization::Json&) const
{
    return createTextContent();
}

std::shared_ptr<TableXTextContent> TableXTextSerializationFactory::createTextContent() const
{
    auto content = std::make_shared<TableXTextContent>();
    if (const auto registry = m_registry.lock())
        content->setTextSizeCalculator(
            registry->getObject<ITableXTextSizeCalculator>(ITableXTextSizeCalculator::ID));
    if (const auto registry = m_registry.lock())
        content->formattedText()->setDefaultFont(
            registry->getObject<IFontManagerProvider>(IFontManagerProvider::ID)->defaultFont());
    return content;
}

} // namespace JXV::worksheet::model::tableX
