#include <Tessel/impl/SpeechBubbleItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ISpeechBubbleItem::NODE_TYPE_ID = QStringLiteral("SPEECHBUBBLE_ITEM");

using SpeechBubbleItemFactoryRegistrator = NodeFactoryRegistrator<SpeechBubbleItemFactory>;
static const SpeechBubbleItemFactoryRegistrator s_SpeechBubbleItemFactoryRegistrator(ISpeechBubbleItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
