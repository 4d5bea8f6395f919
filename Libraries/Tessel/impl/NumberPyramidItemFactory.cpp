/*
 * Makes number pyramid items available by two routes while the library loads: by node type id, and
 * through the serialization factories. Both registrators take the same factory type, whose
 * behaviour comes from a shared template.
 */
#include <Tessel/impl/NumberPyramidItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrators, which read it while the library loads.
const QString INumberPyramidItem::NODE_TYPE_ID = QStringLiteral("NUMBERPYRAMID_ITEM");

using NumberPyramidItemFactoryRegistrator = NodeFactoryRegistrator<NumberPyramidItemFactory>;
// Nothing refers to this object by name; constructing it is what registers the factory.
static const NumberPyramidItemFactoryRegistrator s_NumberPyramidItemFactoryRegistrator(INumberPyramidItem::NODE_TYPE_ID);

using NumberPyramidItemSerializationFactoryRegistrator = ExerciseItemSerializationFactoryRegistrator<NumberPyramidItemFactory>;
static const NumberPyramidItemSerializationFactoryRegistrator s_NumberPyramidItemSerializationFactoryRegistrator;

} // namespace JXV::worksheet::model
