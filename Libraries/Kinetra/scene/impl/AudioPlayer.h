#pragma once

#include <Kinetra/scene/AudioPlayerState.h>
#include <Kinetra/scene/ISceneEvent.h>

#include <memory>

namespace JXV::Kinetra {

class AudioPlayerNode;

// The scene side of one audio player node: reports changes of its play state and position.
class AudioPlayer
{
public:
    // Takes the node's current state and position as reported, so a new player reports nothing yet.
    explicit AudioPlayer(const std::shared_ptr<AudioPlayerNode>& node);

    // Appends a state event, then a progress event, for what changed since the last sync.
    void sync(SceneEventList& events);

private:
    std::shared_ptr<AudioPlayerNode> m_node;
    AudioPlayerState m_state = AudioPlayerState::Stopped;
    int m_progress = 0;
};

} // namespace JXV::Kinetra
