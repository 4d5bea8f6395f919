// AudioPlayerState, the play state of an audio player node as its scene events carry it.
#pragma once

namespace JXV::Kinetra {

// The play state of an audio player node, as its scene events carry it.
enum class AudioPlayerState : int
{
    Stopped = 0,
    Playing = 1,
    Paused = 2,
};

} // namespace JXV::Kinetra
