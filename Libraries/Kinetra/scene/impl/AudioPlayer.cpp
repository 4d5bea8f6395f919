#include <Kinetra/scene/impl/AudioPlayer.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/scene/SceneEvents.h>

#if __has_include(<Kinetra/nodes/AudioPlayerNodeFactory.h>)
#include <Kinetra/nodes/AudioPlayerNodeFactory.h>
#define KINETRA_SCENE_AUDIO_NODE 1
#endif

namespace JXV::Kinetra {

#ifdef KINETRA_SCENE_AUDIO_NODE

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

#else

AudioPlayer::AudioPlayer(const std::shared_ptr<AudioPlayerNode>& node) : m_node(node) {}

void AudioPlayer::sync(SceneEventList&) {}

#endif

} // namespace JXV::Kinetra
