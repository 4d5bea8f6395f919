#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "EQUATIONEDITOR_ITEM" nodes with the default components.
class JXV_TESSEL_EXPORT EquationEditorItemFactory : public AbstractItemFactory
{
public:
    explicit EquationEditorItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~EquationEditorItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
