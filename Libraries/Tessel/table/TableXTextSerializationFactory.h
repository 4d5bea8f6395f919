// TableXTextSerializationFactory, which makes the text contents of table cells.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/TableXTextContent.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/IObjectRegistry.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model::tableX {

// Makes the text contents of table cells, measured by the registry's text size calculator and in the
// registry's default font; also the factory that reads "TableXTextContent".
class JXV_TESSEL_EXPORT TableXTextSerializationFactory : public serialization::DefaultSerializationFactory<TableXTextContent>
{
public:
    TableXTextSerializationFactory(const std::string& typeName, const std::shared_ptr<IObjectRegistry>& registry);
    ~TableXTextSerializationFactory() override;

    // For JSON that stores a "formattedText", a content without text until it is read
    // (TableXTextContent::AwaitingText); otherwise createTextContent().
    std::any createDefaultObject(const std::type_info& type, const serialization::Json& json) const override;

    // A new text content with the calculator "TABLE_TEXT_SIZE_CALCULATOR" (held weakly) and the
    // default font of "FONT_MANAGER_PROVIDER". While the registry lives, a missing service throws the
    // registry lookup's BaseException; once it is gone, the content is bare (no calculator, default
    // font).
    std::shared_ptr<TableXTextContent> createTextContent() const;

private:
    // The calculator and, where it has a text, the default font given to content.
    std::shared_ptr<TableXTextContent> makeTextContent(std::shared_ptr<TableXTextContent> content) const;

    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV::worksheet::model::tableX
