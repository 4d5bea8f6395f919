// IAudioPlaybackItem, a sound on the page: its content or spoken text, tap behaviour and looping.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/IContentWrapper.h>

#include <Serialization/EnumNameTable.h>

#include <Core/Signals/Signal.h>

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::worksheet::model {

// A sound on the page: its content, a text spoken with a voice of a locale, what a tap does while it
// plays and whether it loops. The user's last playback settings are kept in the application memory.
class JXV_TESSEL_EXPORT IAudioPlaybackItem : public virtual IItem
{
public:
    enum PlaybackBehaviorOnTap : std::int32_t
    {
        StartStop = 0,
        // Never combined with looping.
        Restart = 1,
        Pause = 2
    };

    static const QString NODE_TYPE_ID;

    ~IAudioPlaybackItem() override = default;

    // Never empty; the setter copies the values into it (null or the own wrapper does nothing).
    virtual std::shared_ptr<IContentWrapper> contentWrapper() const = 0;
    virtual void setContentWrapper(const std::shared_ptr<IContentWrapper>& wrapper) = 0;
    virtual QString speechText() const = 0;
    virtual void setSpeechText(const QString& text) = 0;
    // The default locale while none is set; once set, it stays set.
    virtual QLocale voiceLocale() const = 0;
    virtual void setVoiceLocale(const QLocale& locale) = 0;
    virtual PlaybackBehaviorOnTap behaviorOnTap() const = 0;
    // Restart turns looping off. Emits the playback-behaviour signal and then the change signal on
    // every call, also for the stored value.
    virtual void setBehaviorOnTap(PlaybackBehaviorOnTap behavior) = 0;
    virtual Signals::Signal<>& playbackBehaviorChangedSignal() = 0;
    virtual bool loopPlayback() const = 0;
    virtual void setLoopPlayback(bool loop) = 0;
    // The remembered voice locale (defaultVoiceLocale when none), tap behaviour and looping; without
    // an application memory a BaseException and nothing changed.
    virtual void loadFromAppMem(QString defaultVoiceLocale) = 0;
    virtual void saveToAppMem() = 0;
};

JXV_SERIALIZATION_ENUM(IAudioPlaybackItem::PlaybackBehaviorOnTap,
                       {{IAudioPlaybackItem::StartStop, "StartStop"},
                        {IAudioPlaybackItem::Restart, "Restart"},
                        {IAudioPlaybackItem::Pause, "Pause"}})

} // namespace JXV::worksheet::model
