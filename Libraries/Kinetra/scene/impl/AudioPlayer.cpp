/*
 * Turns changes in an audio player node's state and progress into scene events, by comparing the
 * node with the values last reported.
 */
#include <Kinetra/scene/impl/AudioPlayer.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/scene/SceneEvents.h>

#include <Kinetra/nodes/AudioPlayerNodeFactory.h>

namespace JXV::Kinetra {

AudioPlayer::AudioPlayer(const std::shared_ptr<AudioPlayerNode>& node) : m_node(node)
{
    if (!m_node)
        KINETRA_THROW("An audio player needs an audio player node");
    m_state = m_node->state();
    m_progress = m_node->progress();
}

void AudioPlayer::sync(SceneEventList& events)
{
    const AudioPlayerState state = m_node->state();
    if (state != m_state)
    {
        // The event carries the old value too, so it is made before the stored state is
        // overwritten.
        events.push_back(std::make_shared<StateAudioPlayerEvent>(m_state, state));
        m_state = state;
    }
    const int progress = m_node->progress();
    if (progress != m_progress)
    {
        events.push_back(std::make_shared<ProgressAudioPlayerEvent>(m_progress, progress));
        m_progress = progress;
    }
}

} // namespace JXV::Kinetra
