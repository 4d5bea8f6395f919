/*
 * Registers the factory for audio playback nodes while the library loads, and on request builds an
 * item, gives it default components and then wires its content wrapper.
 */
#include <Tessel/impl/AudioPlaybackItemFactory.h>

#include <Tessel/impl/AudioPlaybackItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

#include <Plinth/IContentRefCollector.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IAudioPlaybackItem::NODE_TYPE_ID = QStringLiteral("AUDIOPLAYBACK_ITEM");

using AudioPlaybackItemFactoryRegistrator = NodeFactoryRegistrator<AudioPlaybackItemFactory>;
static const AudioPlaybackItemFactoryRegistrator s_AudioPlaybackItemFactoryRegistrator(IAudioPlaybackItem::NODE_TYPE_ID);

AudioPlaybackItemFactory::AudioPlaybackItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

AudioPlaybackItemFactory::~AudioPlaybackItemFactory() = default;

std::shared_ptr<INode> AudioPlaybackItemFactory::createNode(QString type) const
{
    // Compared by exact text, so an id in different case yields null as well.
    if (type != IAudioPlaybackItem::NODE_TYPE_ID)
        return nullptr;
    auto item = std::make_shared<AudioPlaybackItem>(appMem());
    initDefaultComponents(item);
    const auto wrapper = item->contentWrapper();
    // The factory is set before the wrapper is listed, so a path can be turned into a reference by
    // the time the collector sees it.
    if (const auto factory = contentRefFactory())
        wrapper->setContentRefFactory(factory);
    if (const auto collector = item->contentRefCollector())
        collector->addRefProvider(wrapper);
    return item;
}

} // namespace JXV::worksheet::model
