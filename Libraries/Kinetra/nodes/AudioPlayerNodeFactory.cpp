#include <Kinetra/nodes/AudioPlayerNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>
#include <Kinetra/nodes/SaturatedInt.h>

#include <cstdint>

namespace JXV::Kinetra {

AudioPlayerNode::AudioPlayerNode()
{
    addInputSlot(m_play, "play");
    addInputSlot(m_pause, "pause");
    addInputSlot(m_stop, "stop");
    addOutputSlot(m_progressMs, "progressMs");
    addOutputSlot(m_progressPercent, "progressPercent");
    addOutputSlot(m_isPlaying, "isPlaying");
    addProperty(m_audioContentIndex, "audioContentIndex");
    addProperty(m_durationMs, "durationMs");
    addProperty(m_loop, "loop");
}

AudioPlayerNode::~AudioPlayerNode() = default;

std::string AudioPlayerNode::type() const { return NODE_TYPE_ID; }

// Playing moves on at every step, so the player is never a constant.
bool AudioPlayerNode::resolve() { return false; }

void AudioPlayerNode::process()
{
    // The advance comes first: the step that starts a sound reports its start.
    advance();
    applyControls();

    const int duration = m_durationMs->value();
    m_isPlaying->setValue(m_state == AudioPlayerState::Playing);
    m_progressMs->setValue(m_position);
    // A sound without length has no share played.
    m_progressPercent->setValue(duration > 0 ? std::optional<double>(static_cast<double>(m_position) / duration)
                                             : std::nullopt);
}

void AudioPlayerNode::advance()
{
    if (m_state != AudioPlayerState::Playing)
        return;
    // The end is checked against the position before this step's millisecond.
    const int before = m_position;
    m_position = saturatedInt(std::int64_t{before} + 1);
    if (before < m_durationMs->value())
        return;
    if (m_loop->value()) {
        m_position = 1;
    } else {
        m_state = AudioPlayerState::Stopped;
        m_position = 0;
    }
}

void AudioPlayerNode::applyControls()
{
    if (m_stop->value().value_or(false)) {
        m_state = AudioPlayerState::Stopped;
        m_position = 0;
    } else if (m_pause->value().value_or(false)) {
        m_state = AudioPlayerState::Paused;
    } else if (m_play->value().value_or(false)) {
        m_state = AudioPlayerState::Playing;
    }
}

std::shared_ptr<INode> AudioPlayerNodeFactory::internalCreateNode(const std::string& typeId,
                                                                  const std::optional<UniString>& /*id*/,
                                                                  const Json& /*json*/) const
{
    requireNodeType(typeId, AudioPlayerNode::NODE_TYPE_ID);
    return std::make_shared<AudioPlayerNode>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(AudioPlayerNodeFactory, AudioPlayerNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
