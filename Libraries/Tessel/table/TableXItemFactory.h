// TableXItemFactory, which makes table items for the document model and the document reader.
#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>
#include <Tessel/table/ITableXFormatManager.h>
#include <Tessel/table/TableXTextSerializationFactory.h>

#include <Serialization/ISerializationFactory.h>

#include <Plinth/INodeFactory.h>

#include <QString>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::worksheet::model::tableX {

// Makes table items for the document model ("TABLEXITEM") and for the document reader
// ("TableXItem"), each with the generic node factory, the shared text factory of its cells, a copy
// of the "Default" table format and the host's text size calculator.
class JXV_TESSEL_EXPORT TableXItemFactory : public AbstractItemFactory, public virtual serialization::ISerializationFactory
{
public:
    explicit TableXItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    // Without a registry: tables without links, format or calculator.
    TableXItemFactory();
    ~TableXItemFactory() override;

    // A live registry without "TABLE_TEXT_SIZE_CALCULATOR" throws the registry lookup's error.
    std::shared_ptr<INode> createNode(QString type) const override;
    std::shared_ptr<INodeFactory> nodeFactory() const;
    void initializeTextSerializationFactory() const;

    bool isTypeSupported(const std::string& type) const override;
    std::any createDefaultObject(const std::type_info& type, const serialization::Json& json) const override;
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info& type,
                                                                       const serialization::Json& json,
                                                                       const std::any& object) const override;
    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info& type, const std::any& object,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override;

private:
    mutable std::weak_ptr<INodeFactory> m_nodeFactory;
    mutable std::shared_ptr<TableXTextSerializationFactory> m_textSerializationFactory;
    std::weak_ptr<ITableXFormatManager> m_formatManager;
};

} // namespace JXV::worksheet::model::tableX
