/*
 * Registers the same factory in two places while the library loads: under the node type id, so
 * that nodes can be made, and with the exercise items' serialization registrator, so that stored
 * objects can be read.
 */
#include <Tessel/impl/NumberHouseItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrators, which read it while the library loads.
const QString INumberHouseItem::NODE_TYPE_ID = QStringLiteral("NUMBERHOUSE_ITEM");

using NumberHouseItemFactoryRegistrator = NodeFactoryRegistrator<NumberHouseItemFactory>;
static const NumberHouseItemFactoryRegistrator s_NumberHouseItemFactoryRegistrator(INumberHouseItem::NODE_TYPE_ID);

using NumberHouseItemSerializationFactoryRegistrator = ExerciseItemSerializationFactoryRegistrator<NumberHouseItemFactory>;
static const NumberHouseItemSerializationFactoryRegistrator s_NumberHouseItemSerializationFactoryRegistrator;

} // namespace JXV::worksheet::model
