/*
 * Makes equation editor items and registers their factory as the library loads, leaving the
 * building of the node to the template shared by item factories.
 */
#include <Tessel/impl/EquationEditorItemFactory.h>

#include <Tessel/impl/EquationEditorItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IEquationEditorItem::NODE_TYPE_ID = QStringLiteral("EQUATIONEDITOR_ITEM");

using EquationEditorItemFactoryRegistrator = NodeFactoryRegistrator<EquationEditorItemFactory>;
static const EquationEditorItemFactoryRegistrator
    s_EquationEditorItemFactoryRegistrator(IEquationEditorItem::NODE_TYPE_ID);

EquationEditorItemFactory::EquationEditorItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

EquationEditorItemFactory::~EquationEditorItemFactory() = default;

std::shared_ptr<INode> EquationEditorItemFactory::createNode(QString type) const
{
    // The type check happens inside the template: an id other than EQUATIONEDITOR_ITEM comes back
    // as an empty pointer, so no test is needed here.
    return createItemOfType<EquationEditorItem>(type);
}

} // namespace JXV::worksheet::model
