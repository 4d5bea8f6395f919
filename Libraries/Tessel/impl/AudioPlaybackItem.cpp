/*
 * Holds a speech text, a voice locale and playback settings next to a content wrapper, and moves
 * the locale and playback settings to and from the application memory. The wrapper is created
 * once, so its relay is connected in the constructor and later wrappers are copied into it. After
 * loadFromAppMem, ensurePlaybackBehaviorSettingsValid has to run to settle a stored mix of Restart
 * and looping.
 */
#include <Tessel/impl/AudioPlaybackItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/ContentWrapper.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/UniStringText.h>

#include <Lexica/ToUniString.h>

#include <Core/BaseException.h>

namespace JXV::worksheet::model {

// Loading and saving share these keys, and so do the items: the last one saved sets what the next
// load finds. Changing a string cuts off the values stored under it.
const QString AudioPlaybackItem::VOICE_LOCALE_KEY = QStringLiteral("App.Fields.FAudioPlaybackItem.VoiceLocale");
const QString AudioPlaybackItem::BEHAVIOR_ON_TAP_KEY =
    QStringLiteral("App.Fields.FAudioPlaybackItem.Sound.PlaybackBehavior.OnTap");
const QString AudioPlaybackItem::LOOP_PLAYBACK_KEY =
    QStringLiteral("App.Fields.FAudioPlaybackItem.Sound.PlaybackBehavior.Loop");

// The memory is kept as a weak reference, so the item does not prolong its life. The wrapper must
// exist before its signal is connected in the body.
AudioPlaybackItem::AudioPlaybackItem(const std::shared_ptr<IApplicationMemory>& appMem)
    : BaseItem(NoGeneratorMode),
      m_playbackBehaviorChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_appMem(appMem),
      m_contentWrapper(std::make_shared<ContentWrapper>())
{
    connectContentWrapperSignal();
}

AudioPlaybackItem::~AudioPlaybackItem() = default;

const QString& AudioPlaybackItem::type() const
{
    return IAudioPlaybackItem::NODE_TYPE_ID;
}

std::shared_ptr<IContentWrapper> AudioPlaybackItem::contentWrapper() const
{
    return m_contentWrapper;
}

void AudioPlaybackItem::setContentWrapper(const std::shared_ptr<IContentWrapper>& wrapper)
{
    // Null and the held wrapper are ignored. Copying leaves the connected object in place, so the
    // relay goes on working.
    if (wrapper && wrapper != m_contentWrapper)
        *m_contentWrapper = *wrapper;
}

QString AudioPlaybackItem::speechText() const
{
    return toQString(m_speechText);
}

void AudioPlaybackItem::setSpeechText(const QString& text)
{
    // Converted first, so that the comparison is made in the stored type and an equal text emits
    // nothing.
    UniString value = toUniString(text);
    if (value == m_speechText)
        return;
    m_speechText = std::move(value);
    changedSignal().emit();
}

QLocale AudioPlaybackItem::voiceLocale() const
{
    // With no locale set, this is Qt's default locale, which can differ between machines.
    return m_voiceLocale ? QLocale(toQString(*m_voiceLocale)) : QLocale();
}

void AudioPlaybackItem::setVoiceLocale(const QLocale& locale)
{
    UniString name = toUniString(locale.name());
    // An unset locale equals no name, so the first call emits even if it passes the default
    // locale.
    if (m_voiceLocale && *m_voiceLocale == name)
        return;
    m_voiceLocale = std::move(name);
    changedSignal().emit();
}

IAudioPlaybackItem::PlaybackBehaviorOnTap AudioPlaybackItem::behaviorOnTap() const
{
    return m_behaviorOnTap;
}

void AudioPlaybackItem::setBehaviorOnTap(PlaybackBehaviorOnTap behavior)
{
    // There is no test for an equal value: both signals go out on each call.
    m_behaviorOnTap = behavior;
    // Restart rules out looping. It is cleared before the signals, so a listener sees the final
    // pair: looping on, then Restart, is reported as Restart with looping off.
    if (behavior == Restart)
        m_loopPlayback = false;
    m_playbackBehaviorChangedSignal->emit();
    changedSignal().emit();
}

Signals::Signal<>& AudioPlaybackItem::playbackBehaviorChangedSignal()
{
    return *m_playbackBehaviorChangedSignal;
}

bool AudioPlaybackItem::loopPlayback() const
{
    return m_loopPlayback;
}

void AudioPlaybackItem::setLoopPlayback(bool loop)
{
    if (loop == m_loopPlayback)
        return;
    // Reported through the general signal alone; playbackBehaviorChangedSignal stays silent when
    // just looping changes.
    m_loopPlayback = loop;
    changedSignal().emit();
}

std::shared_ptr<IApplicationMemory> AudioPlaybackItem::lockedAppMem(const char* function) const
{
    // Returning the locked pointer keeps the memory alive for the whole load or save.
    auto memory = m_appMem.lock();
    if (!memory)
        throwAt(__FILE__, std::to_string(__LINE__), function, "Application Memory is not available.");
    return memory;
}

// Looping is read after the tap behaviour, so a stored Restart with looping stays looping until
// ensurePlaybackBehaviorSettingsValid.
void AudioPlaybackItem::loadFromAppMem(QString defaultVoiceLocale)
{
    // Fetched before the first setter, so a missing memory throws with the item unchanged.
    const auto memory = lockedAppMem("loadFromAppMem");
    // The second argument of each read is the fallback: the caller's locale here, then StartStop
    // and no looping.
    setVoiceLocale(QLocale(memory->readString(VOICE_LOCALE_KEY, defaultVoiceLocale)));
    setBehaviorOnTap(static_cast<PlaybackBehaviorOnTap>(memory->readInt(BEHAVIOR_ON_TAP_KEY, StartStop)));
    setLoopPlayback(memory->readBool(LOOP_PLAYBACK_KEY, false));
}

void AudioPlaybackItem::saveToAppMem()
{
    const auto memory = lockedAppMem("saveToAppMem");
    // An unset locale is written as the name of the current default, so a later load makes it an
    // explicit choice.
    memory->writeString(VOICE_LOCALE_KEY, voiceLocale().name());
    memory->writeInt(BEHAVIOR_ON_TAP_KEY, m_behaviorOnTap);
    memory->writeBool(LOOP_PLAYBACK_KEY, m_loopPlayback);
}

void AudioPlaybackItem::connectContentWrapperSignal()
{
    m_contentWrapperConnection = forwardChanges(m_contentWrapper->changedSignal(), *this);
}

void AudioPlaybackItem::ensurePlaybackBehaviorSettingsValid()
{
    // Applies the rule of setBehaviorOnTap without emitting. A stored Restart with looping on ends
    // with looping off, and listeners are not told.
    if (m_behaviorOnTap == Restart)
        m_loopPlayback = false;
}

bool AudioPlaybackItem::equals(const AudioPlaybackItem& other) const
{
    return BaseItem::equals(other) && nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
