// The scene events: an item's bounds, placement, visibility and z, an audio player's state and progress.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/AudioPlayerState.h>
#include <Kinetra/scene/ISceneEvent.h>
#include <Kinetra/types/Hyperlink.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <string>
#include <utility>

namespace JXV::Kinetra {

// An item's relative bounds changed.
class JXV_KINETRA_EXPORT RelBoundsItemEvent : public ItemEvent<Rectangle>
{
public:
    static const std::string EVENT_TYPE_ID;
    RelBoundsItemEvent(const Rectangle& oldValue, const Rectangle& newValue)
        : ItemEvent<Rectangle>(EVENT_TYPE_ID, oldValue, newValue)
    {
    }
};

// An item was placed differently.
class JXV_KINETRA_EXPORT RelTrafoItemEvent : public ItemEvent<Mat44>
{
public:
    static const std::string EVENT_TYPE_ID;
    RelTrafoItemEvent(const Mat44& oldValue, const Mat44& newValue)
        : ItemEvent<Mat44>(EVENT_TYPE_ID, oldValue, newValue)
    {
    }
};

// An item was shown or hidden.
class JXV_KINETRA_EXPORT VisibilityFlagItemEvent : public ItemEvent<bool>
{
public:
    static const std::string EVENT_TYPE_ID;
    VisibilityFlagItemEvent(bool oldValue, bool newValue) : ItemEvent<bool>(EVENT_TYPE_ID, oldValue, newValue) {}
};

// An item's drawing order changed.
class JXV_KINETRA_EXPORT ZItemEvent : public ItemEvent<int>
{
public:
    static const std::string EVENT_TYPE_ID;
    ZItemEvent(int oldValue, int newValue) : ItemEvent<int>(EVENT_TYPE_ID, oldValue, newValue) {}
};

// A sound player started, paused or stopped.
class JXV_KINETRA_EXPORT StateAudioPlayerEvent : public ItemEvent<AudioPlayerState>
{
public:
    static const std::string EVENT_TYPE_ID;
    StateAudioPlayerEvent(AudioPlayerState oldValue, AudioPlayerState newValue)
        : ItemEvent<AudioPlayerState>(EVENT_TYPE_ID, oldValue, newValue)
    {
    }
};

// A sound player's progress advanced.
class JXV_KINETRA_EXPORT ProgressAudioPlayerEvent : public ItemEvent<int>
{
public:
    static const std::string EVENT_TYPE_ID;
    ProgressAudioPlayerEvent(int oldValue, int newValue) : ItemEvent<int>(EVENT_TYPE_ID, oldValue, newValue) {}
};

// The camera switched to another page.
class JXV_KINETRA_EXPORT ActivePageCameraEvent : public ItemEvent<int>
{
public:
    static const std::string EVENT_TYPE_ID;
    ActivePageCameraEvent(int oldValue, int newValue) : ItemEvent<int>(EVENT_TYPE_ID, oldValue, newValue) {}
};

// A browser node asks the host to open a hyperlink.
class JXV_KINETRA_EXPORT OpenBrowserEvent : public virtual ISceneEvent
{
public:
    static const std::string EVENT_TYPE_ID;
    explicit OpenBrowserEvent(Hyperlink hyperlink) : m_hyperlink(std::move(hyperlink)) {}

    const std::string& eventType() const override { return EVENT_TYPE_ID; }
    const Hyperlink& hyperlink() const { return m_hyperlink; }

private:
    Hyperlink m_hyperlink;
};

} // namespace JXV::Kinetra
