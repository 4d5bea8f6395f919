/*
 * Registers a creator for table text content while the program's statics are initialised, and
 * builds that content when JSON is read. createDefaultObject chooses between content that awaits
 * its stored text and content with the default text; both ways end in makeTextContent, which adds
 * the size calculator and the default font from the object registry. The registry is held weakly,
 * so content can still be built after it has gone, though without those services.
 */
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

// Constructing this constant performs the registration; nothing refers to it by name.
const TableXTextContentSerializationFactoryRegistrator s_textContentFactoryRegistrator;

} // namespace

TableXTextSerializationFactory::TableXTextSerializationFactory(const std::string& typeName,
                                                               const std::shared_ptr<IObjectRegistry>& registry)
    : DefaultSerializationFactory<TableXTextContent>(typeName), m_registry(registry)
{
}

TableXTextSerializationFactory::~TableXTextSerializationFactory() = default;

std::any TableXTextSerializationFactory::createDefaultObject(const std::type_info&, const serialization::Json& json) const
{
    // A stored "formattedText" always replaces the default text (or fails the reading), so none is
    // made for it.
    const bool storesText = json.is_object() && json.contains("formattedText");
    return storesText ? makeTextContent(std::make_shared<TableXTextContent>(TableXTextContent::AwaitingText()))
                      : createTextContent();
}

std::shared_ptr<TableXTextContent> TableXTextSerializationFactory::createTextContent() const
{
    return makeTextContent(std::make_shared<TableXTextContent>());
}

std::shared_ptr<TableXTextContent>
TableXTextSerializationFactory::makeTextContent(std::shared_ptr<TableXTextContent> content) const
{
    // With the registry gone, both blocks are skipped and the content is returned as it came in.
    if (const auto registry = m_registry.lock())
        content->setTextSizeCalculator(
            registry->getObject<ITableXTextSizeCalculator>(ITableXTextSizeCalculator::ID));
    if (const auto registry = m_registry.lock()) {
        // Looked up either way, so a missing service fails alike.
        const auto fonts = registry->getObject<IFontManagerProvider>(IFontManagerProvider::ID);
        // Content without formatted text has nothing to take the font, hence the test.
        if (const auto& text = content->formattedText())
            text->setDefaultFont(fonts->defaultFont());
    }
    return content;
}

} // namespace JXV::worksheet::model::tableX
