#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IAudioPlaybackItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

#include <Core/IApplicationMemory.h>

#include <nod/nod.hpp>

#include <memory>
#include <optional>

namespace JXV::worksheet::model {

// Writes no "$(type)"; "voiceLocale" only while one is set. Reading stores the values as they are,
// without signals and without the tap and loop rule; a missing key keeps the value, except that a
// missing "voiceLocale" unsets it. The content wrapper is the item's for its whole life.
class JXV_TESSEL_EXPORT AudioPlaybackItem : public virtual IAudioPlaybackItem,
                                            public BaseItem,
                                            public Comparable<AudioPlaybackItem, INode>
{
public:
    // The application-memory keys of the last playback settings.
    static const QString VOICE_LOCALE_KEY;
    static const QString BEHAVIOR_ON_TAP_KEY;
    static const QString LOOP_PLAYBACK_KEY;

    // appMem may be null; loading and saving then fail.
    explicit AudioPlaybackItem(const std::shared_ptr<IApplicationMemory>& appMem);
    ~AudioPlaybackItem() override;

    const QString& type() const override;

    std::shared_ptr<IContentWrapper> contentWrapper() const override;
    void setContentWrapper(const std::shared_ptr<IContentWrapper>& wrapper) override;
    QString speechText() const override;
    void setSpeechText(const QString& text) override;
    QLocale voiceLocale() const override;
    void setVoiceLocale(const QLocale& locale) override;
    PlaybackBehaviorOnTap behaviorOnTap() const override;
    void setBehaviorOnTap(PlaybackBehaviorOnTap behavior) override;
    Signals::Signal<>& playbackBehaviorChangedSignal() override;
    bool loopPlayback() const override;
    void setLoopPlayback(bool loop) override;
    void loadFromAppMem(QString defaultVoiceLocale) override;
    void saveToAppMem() override;

    void connectContentWrapperSignal();
    // Restart on tap turns looping off, without a signal.
    void ensurePlaybackBehaviorSettingsValid();

    bool equals(const AudioPlaybackItem& other) const;

    using Comparable<AudioPlaybackItem, INode>::operator==;
    using Comparable<AudioPlaybackItem, INode>::operator!=;

private:
    std::shared_ptr<IApplicationMemory> lockedAppMem(const char* function) const;

    std::shared_ptr<Signals::Signal<>> m_playbackBehaviorChangedSignal;
    std::weak_ptr<IApplicationMemory> m_appMem;
    nod::scoped_connection m_contentWrapperConnection;

    UniString m_speechText;
    FieldProperty<UniString> m_propYspeechText{this, "speechText", m_speechText};
    std::optional<UniString> m_voiceLocale;
    FieldProperty<std::optional<UniString>> m_propYvoiceLocale{this, "voiceLocale", m_voiceLocale};
    PlaybackBehaviorOnTap m_behaviorOnTap = StartStop;
    FieldProperty<PlaybackBehaviorOnTap> m_propYbehaviorOnTap{this, "behaviorOnTap", m_behaviorOnTap};
    bool m_loopPlayback = false;
    FieldProperty<bool> m_propYloopPlayback{this, "loopPlayback", m_loopPlayback};
    // Compared by value; a missing key leaves the wrapper as it is.
    std::shared_ptr<IContentWrapper> m_contentWrapper;
    serialization::MemberProperty<&AudioPlaybackItem::m_contentWrapper, &AudioPlaybackItem::setContentWrapper>
        m_propYcontentWrapper{this, "contentWrapper"};
};

} // namespace JXV::worksheet::model
