/*
 * Makes decomposition exercise items available to the node factory mechanism: a static registrator
 * ties the factory to the type id, and the factory then creates the items on request.
 */
#include <Tessel/impl/DecompositionExerciseItemFactory.h>

#include <Tessel/impl/DecompositionExerciseItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IDecompositionExerciseItem::NODE_TYPE_ID = QStringLiteral("DECOMPOSITIONEXERCISE_ITEM");

using DecompositionExerciseItemFactoryRegistrator = NodeFactoryRegistrator<DecompositionExerciseItemFactory>;
// Nothing refers to this object by name; its constructor does the work during static
// initialization. Removing it as unused would leave the node type unregistered.
static const DecompositionExerciseItemFactoryRegistrator
    s_DecompositionExerciseItemFactoryRegistrator(IDecompositionExerciseItem::NODE_TYPE_ID);

DecompositionExerciseItemFactory::DecompositionExerciseItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

DecompositionExerciseItemFactory::~DecompositionExerciseItemFactory() = default;

std::shared_ptr<INode> DecompositionExerciseItemFactory::createNode(QString type) const
{
    return createItemOfType<DecompositionExerciseItem>(type);
}

} // namespace JXV::worksheet::model
