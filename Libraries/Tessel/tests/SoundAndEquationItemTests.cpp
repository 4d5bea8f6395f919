/*
 * Tests of the audio playback item and the equation editor item. A shared table describes both
 * kinds, and the general checks for golden files, factories, setters, equality and bad documents
 * run over it. The remaining tests cover what is special to sound: a tap behaviour that interacts
 * with looping, a voice locale that can be unset, a content wrapper that stays the same object,
 * and settings kept in the application memory. Tap behaviour and looping depend on the order in
 * which they are set, because choosing Restart clears looping, while setting looping later does
 * not touch the tap behaviour.
 */
#include "ItemKindTestSupport.h"
#include "ItemModelTestSupport.h"

#include <Tessel/IAudioPlaybackItem.h>
#include <Tessel/IEquationEditorItem.h>
#include <Tessel/impl/AudioPlaybackItem.h>
#include <Tessel/impl/AudioPlaybackItemFactory.h>
#include <Tessel/impl/ContentWrapper.h>
#include <Tessel/impl/EquationEditorItem.h>
#include <Tessel/impl/EquationEditorItemFactory.h>

#include <Plinth/IContentRefCollector.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Content/Contents.h>

#include <Core/LogCapture.h>
#include <Core/ApplicationMemory.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using Tap = IAudioPlaybackItem::PlaybackBehaviorOnTap;

// The rows whose setters follow the plain rule; the tap behaviour and the voice locale have their own.
std::vector<SettingRow> soundRows()
{
    using I = IAudioPlaybackItem;
    // Each array starts with the property's default, and each value differs from the one before
    // it, so walking through it makes a real change at every step after the first. The emoji lies
    // outside the basic plane and takes two QChars, which tests that text is not cut between them.
    return {
        settingRow<I>("speechText", &I::speechText, &I::setSpeechText,
                      std::array<QString, 4>{QString(), "Hallo", QString::fromUtf8("Straße 🙂"), "x"}),
        settingRow<I>("loopPlayback", &I::loopPlayback, &I::setLoopPlayback, std::array{false, true, false, true}),
    };
}

// The edited sound: a spoken text, a voice, a tap behaviour, looping and a stored content copy's name.
void editSound(INode& node)
{
    // The cast to a reference throws std::bad_cast if the table pairs this function with another
    // kind of item.
    auto& sound = dynamic_cast<IAudioPlaybackItem&>(node);
    sound.setSpeechText(QString::fromUtf8("Hör zu: Äpfel 🍎"));
    sound.setVoiceLocale(QLocale(QStringLiteral("de_DE")));
    sound.setBehaviorOnTap(IAudioPlaybackItem::Pause);
    // Looping is set after the tap behaviour. With Pause the order does not matter, but if the
    // behaviour were changed to Restart, setting it last would clear looping.
    sound.setLoopPlayback(true);
    sound.contentWrapper()->setFallbackFileName("5d41402abc4b2a76b9719d911017c592.mp3");
    sound.contentWrapper()->setUsedVariantIDs({{"VOICE_SWITCH", "female"}});
}

const std::vector<ItemKindCase>& soundAndEquationKinds()
{
    // The table is built once, on first use. The sound has to stay first, because the test of
    // plain keys takes the front entry. The equation item has no keys, setter rows or edit
    // function of its own, hence the empty lists and the nullptr.
    static const std::vector<ItemKindCase> table = {
        {"AUDIOPLAYBACK_ITEM", "AudioPlaybackItem", factoryOf<AudioPlaybackItemFactory>(), IItem::NoGeneratorMode,
         {"speechText", "behaviorOnTap", "loopPlayback", "contentWrapper"}, soundRows(), editSound},
        {"EQUATIONEDITOR_ITEM", "EquationEditorItem", factoryOf<EquationEditorItemFactory>(), IItem::NoGeneratorMode,
         {}, {}, nullptr},
    };
    return table;
}

class SoundAndEquationItemTest : public ItemKindTest
{
protected:
    std::shared_ptr<IAudioPlaybackItem> sound() const { return services.create<IAudioPlaybackItem>("AUDIOPLAYBACK_ITEM"); }

    // The key of a saved sound, or null when it is not written.
    Json saved(const IAudioPlaybackItem& item, const std::string& key) const
    {
        // A key stored as null gives the same result as a missing key, so this helper cannot tell
        // the two apart.
        const Json json = save(item);
        return json.contains(key) ? json.at(key) : Json();
    }
};

} // namespace

TEST_F(SoundAndEquationItemTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(soundAndEquationKinds());
}

TEST_F(SoundAndEquationItemTest, FactoriesMakeOnlyTheirOwnKindFromOneRegistryEntryEach)
{
    for (const ItemKindCase& kind : soundAndEquationKinds()) {
        // The count must be exactly one, so both a missing and a doubled registration fail here.
        const auto& entries = NodeFactoryRegistry::instance().entries();
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == kind.type; }),
                  1)
            << kind.golden;
        const auto factory = kind.factory.make(services.registry);
        // Beside the other kind in the table, two types that belong to neither kind are passed as
        // foreign ones.
        expectFactoryMakesItsKind(kind, *factory, otherKindTypes(soundAndEquationKinds(), kind, {"GRAPHICS_ITEM", "TEXTLINE_ITEM"}),
                                  *services.nodeFactory);
        expectLaterRegistryEntryServes(kind, services.registry);
    }
}

// The wrapper of a new sound has the registry's reference factory (a path becomes a reference) and
// is listed by the item's collector; each item has a wrapper of its own.
TEST_F(SoundAndEquationItemTest, ANewSoundsWrapperIsBoundAndListedByItsCollector)
{
    const auto first = sound();
    const auto second = sound();
    ASSERT_NE(first->contentWrapper(), second->contentWrapper());
    const auto wrappers = first->contentRefCollector()->contentWrappers();
    EXPECT_EQ(std::count(wrappers.begin(), wrappers.end(), first->contentWrapper()), 1);
    // The second item serves as the control: content given to the first wrapper must not show up
    // in its own.
    const auto bell = std::make_shared<content::BasicContent>("bell");
    first->contentWrapper()->setOriginalContent(bell);
    ASSERT_NE(first->contentWrapper()->originalContentRef(), nullptr);
    EXPECT_EQ(first->contentWrapper()->originalContentRef()->content(), bell);
    EXPECT_EQ(second->contentWrapper()->originalContentRef(), nullptr);
    // A wrapper without the factory makes no reference.
    AudioPlaybackItem unbound(services.memory);
    unbound.contentWrapper()->setOriginalContent(bell);
    EXPECT_EQ(unbound.contentWrapper()->originalContentRef(), nullptr);
}

// The remembered settings are applied only by loadFromAppMem: a new item has the defaults whatever
// the memory holds.
TEST_F(SoundAndEquationItemTest, ANewSoundHasTheDefaultsWhateverTheMemoryHolds)
{
    // The three stored values all differ from the defaults checked below, so an item that read the
    // memory on creation would fail.
    services.memory->writeString(AudioPlaybackItem::VOICE_LOCALE_KEY, "fr_FR");
    services.memory->writeInt(AudioPlaybackItem::BEHAVIOR_ON_TAP_KEY, 2);
    services.memory->writeBool(AudioPlaybackItem::LOOP_PLAYBACK_KEY, true);
    const auto item = sound();
    EXPECT_EQ(item->speechText(), QString());
    // An unset voice locale is reported as the default QLocale, so the getter cannot show whether
    // one was set. The missing key in the saved document can.
    EXPECT_EQ(item->voiceLocale(), QLocale());
    EXPECT_EQ(item->behaviorOnTap(), IAudioPlaybackItem::StartStop);
    EXPECT_FALSE(item->loopPlayback());
    const Json json = save(*item);
    EXPECT_FALSE(json.contains("voiceLocale"));
    EXPECT_EQ(json.at("behaviorOnTap"), "StartStop");
    EXPECT_EQ(json.at("loopPlayback"), false);
}

TEST_F(SoundAndEquationItemTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    expectEverySetterEmissions(soundAndEquationKinds());
}

// The tap behaviour emits on every call, playback signal first; Restart clears looping without a
// report of its own, while looping set later and reading are not checked.
TEST_F(SoundAndEquationItemTest, TheTapBehaviourEmitsOnEveryCallAndRestartEndsLooping)
{
    const auto item = sound();
    SignalLog log;
    log.watch(item->playbackBehaviorChangedSignal(), "playback");
    log.watch(item->changedSignal(), "changed");
    // Looping is switched on first so that the first Restart below has something to clear. Setting
    // it is no playback change and logs just "changed".
    item->setLoopPlayback(true);
    EXPECT_EQ(log.take(), std::vector<std::string>{"changed"});

    struct Step
    {
        Tap tap;
        bool loopsAfter;
    };
    // Each tap value is set twice to show that an unchanged value signals too. The first Restart
    // also clears looping, yet the log holds no additional "changed" for it. Going back to
    // StartStop does not bring looping back.
    for (const auto& [tap, loopsAfter] :
         {Step{IAudioPlaybackItem::Restart, false}, Step{IAudioPlaybackItem::Restart, false},
          Step{IAudioPlaybackItem::StartStop, false}, Step{IAudioPlaybackItem::StartStop, false}}) {
        SCOPED_TRACE(static_cast<int>(tap));
        item->setBehaviorOnTap(tap);
        EXPECT_EQ(item->behaviorOnTap(), tap);
        EXPECT_EQ(item->loopPlayback(), loopsAfter);
        EXPECT_EQ(log.take(), (std::vector<std::string>{"playback", "changed"}));
    }

    item->setBehaviorOnTap(IAudioPlaybackItem::Restart);
    log.take();
    // Restart with looping can still be reached by setting looping second. The single "changed"
    // expected below comes from this call; the correction that follows clears looping without a
    // signal.
    item->setLoopPlayback(true);
    EXPECT_TRUE(item->loopPlayback());
    dynamic_cast<AudioPlaybackItem&>(*item).ensurePlaybackBehaviorSettingsValid();
    EXPECT_FALSE(item->loopPlayback());
    EXPECT_EQ(log.take(), std::vector<std::string>{"changed"});
    item->setBehaviorOnTap(IAudioPlaybackItem::Pause);
    item->setLoopPlayback(true);
    // Pause and looping may be combined, so the correction leaves them alone.
    dynamic_cast<AudioPlaybackItem&>(*item).ensurePlaybackBehaviorSettingsValid();
    EXPECT_TRUE(item->loopPlayback());

    // The combination is put into the document by hand. Reading it keeps both values, so it
    // neither runs the correction nor loses looping to the Restart rule.
    Json json = save(*item);
    json["behaviorOnTap"] = "Restart";
    json["loopPlayback"] = true;
    const auto read = sound();
    load(*read, json, services);
    EXPECT_EQ(read->behaviorOnTap(), IAudioPlaybackItem::Restart);
    EXPECT_TRUE(read->loopPlayback());
}

// Once set, the voice locale compares by name; an unset one is always stored. Only a document
// without the key unsets it again.
TEST_F(SoundAndEquationItemTest, TheVoiceLocaleIsStoredByNameAndUnsetOnlyByReading)
{
    const auto item = sound();
    // The first step signals although the getter returns an equal locale before and after, because
    // going from unset to set is itself a change. The fourth step builds German for Germany from
    // its parts, which has the name "de_DE" and so equals the locale already set.
    expectEmissions(item->changedSignal(),
                    {{"default locale on an unset one", [&] { item->setVoiceLocale(QLocale()); }, 1},
                     {"the same again", [&] { item->setVoiceLocale(QLocale()); }, 0},
                     {"de_DE", [&] { item->setVoiceLocale(QLocale("de_DE")); }, 1},
                     {"the same name", [&] { item->setVoiceLocale(QLocale(QLocale::German, QLocale::Germany)); }, 0},
                     {"en_GB", [&] { item->setVoiceLocale(QLocale("en_GB")); }, 1}});
    EXPECT_EQ(item->voiceLocale().name(), "en_GB");
    EXPECT_EQ(saved(*item, "voiceLocale"), "en_GB");

    Json json = save(*item);
    json.erase("voiceLocale");
    // The missing key resets the locale instead of keeping the old value, as the wrapper's missing
    // key would. Otherwise an item reused for another document would keep "en_GB".
    load(*item, json, services);
    EXPECT_EQ(item->voiceLocale(), QLocale());
    EXPECT_TRUE(saved(*item, "voiceLocale").is_null());
    // The signal proves that the locale was really unset; if reading had stored the default
    // locale, this call would change nothing.
    expectEmissions(item->changedSignal(), {{"set after reading", [&] { item->setVoiceLocale(QLocale()); }, 1}});
}

TEST_F(SoundAndEquationItemTest, TheTapBehaviourIsReadByNameAndStoredNumbersConvertToNames)
{
    // The numbers 1 and 2 convert to Restart and Pause, while numbers outside the table, such as 9
    // and -1, become the first name, StartStop. The setter is given 7 to produce such a value in
    // an item. The list at the end includes 1e300, which is far beyond the range of an int and
    // could not be converted to one directly.
    expectNameTable({"AUDIOPLAYBACK_ITEM",
                     "behaviorOnTap",
                     {"Restart", "Pause"},
                     "StartStop",
                     {{1, "Restart"}, {2, "Pause"}, {9, "StartStop"}, {-1, "StartStop"}, {"Pause", "Pause"}},
                     [](INode& node) {
                         dynamic_cast<IAudioPlaybackItem&>(node).setBehaviorOnTap(static_cast<Tap>(7));
                     },
                     {1, 1e300, -1e300, Json::object({{"Restart", true}})}},
                    services);
}

TEST_F(SoundAndEquationItemTest, TheWrapperIsTheItemsForLifeAndItsChangesAreTheItems)
{
    auto item = sound();
    const auto own = item->contentWrapper();
    const auto other = std::make_shared<ContentWrapper>();
    other->setFallbackFileName("copy.mp3");
    // Another wrapper is copied into the item's own and is not adopted, so own is still the
    // current wrapper in the last step and its change reaches the item. A null is ignored.
    expectEmissions(item->changedSignal(), {{"null", [&] { item->setContentWrapper(nullptr); }, 0},
                                            {"its own", [&] { item->setContentWrapper(own); }, 0},
                                            {"another", [&] { item->setContentWrapper(other); }, 1},
                                            {"a change of the wrapper", [&] { own->setFallbackFileName("x.mp3"); }, 1}});
    EXPECT_EQ(item->contentWrapper(), own);
    EXPECT_EQ(own->fallbackFileName(), "x.mp3");

    // Reading keeps the wrapper object and what listens to it; a document without the key leaves it.
    SignalCounter wrapperListener(own->changedSignal());
    Json json = save(*item);
    json["contentWrapper"]["fallbackFileName"] = "read.mp3";
    load(*item, json, services);
    EXPECT_EQ(item->contentWrapper(), own);
    EXPECT_EQ(own->fallbackFileName(), "read.mp3");
    // The document differs from the wrapper in the file name alone, which gives one signal. The
    // second load, without the key, must add none, as the final count of 2 relies on it.
    EXPECT_EQ(wrapperListener.count(), 1);
    json.erase("contentWrapper");
    load(*item, json, services);
    EXPECT_EQ(own->fallbackFileName(), "read.mp3");

    // A wrapper that outlives its item reaches nobody.
    item.reset();
    own->setFallbackFileName("after.mp3");
    EXPECT_EQ(wrapperListener.count(), 2);
}

TEST_F(SoundAndEquationItemTest, ThePlaybackSettingsRoundTripThroughTheApplicationMemory)
{
    const auto item = sound();
    SignalLog log;
    log.watch(item->playbackBehaviorChangedSignal(), "playback");
    log.watch(item->changedSignal(), "changed");
    // The memory is empty, so the locale comes from the argument and the rest from the defaults.
    // The log shows the order: the locale gives "changed", the tap behaviour gives "playback" and
    // "changed" even though it stays StartStop, and looping stays false and gives nothing.
    item->loadFromAppMem("de_DE");
    EXPECT_EQ(item->voiceLocale().name(), "de_DE");
    EXPECT_EQ(item->behaviorOnTap(), IAudioPlaybackItem::StartStop);
    EXPECT_FALSE(item->loopPlayback());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"changed", "playback", "changed"}));

    item->setVoiceLocale(QLocale("fr_CA"));
    item->setBehaviorOnTap(IAudioPlaybackItem::Pause);
    item->setLoopPlayback(true);
    item->saveToAppMem();
    EXPECT_EQ(services.memory->readString(AudioPlaybackItem::VOICE_LOCALE_KEY, ""), "fr_CA");
    // The tap behaviour is kept in memory as the number of its enum value, 2 for Pause, whereas a
    // document holds the name.
    EXPECT_EQ(services.memory->readInt(AudioPlaybackItem::BEHAVIOR_ON_TAP_KEY, -1), 2);
    EXPECT_TRUE(services.memory->readBool(AudioPlaybackItem::LOOP_PLAYBACK_KEY, false));
    const auto next = sound();
    // The argument is just a fallback: the stored "fr_CA" wins over "de_DE".
    next->loadFromAppMem("de_DE");
    EXPECT_EQ(next->voiceLocale().name(), "fr_CA");
    EXPECT_EQ(next->behaviorOnTap(), IAudioPlaybackItem::Pause);
    EXPECT_TRUE(next->loopPlayback());

    // Restart with looping is loaded as stored, looping last.
    services.memory->writeInt(AudioPlaybackItem::BEHAVIOR_ON_TAP_KEY, IAudioPlaybackItem::Restart);
    next->loadFromAppMem("de_DE");
    EXPECT_EQ(next->behaviorOnTap(), IAudioPlaybackItem::Restart);
    EXPECT_TRUE(next->loopPlayback());

    // A value outside the table is kept as read and written as the table's first name.
    services.memory->writeInt(AudioPlaybackItem::BEHAVIOR_ON_TAP_KEY, 7);
    next->loadFromAppMem("de_DE");
    EXPECT_EQ(static_cast<int>(next->behaviorOnTap()), 7);
    EXPECT_EQ(saved(*next, "behaviorOnTap"), "StartStop");
    // The memory gets the number 7 back unchanged, while a document can hold only a name and falls
    // back to StartStop.
    next->saveToAppMem();
    EXPECT_EQ(services.memory->readInt(AudioPlaybackItem::BEHAVIOR_ON_TAP_KEY, -1), 7);

    // An unset voice locale saves the default locale's name.
    const auto fresh = sound();
    // Saving to memory thus loses the difference between an unset locale and the default one: a
    // later load finds a name and sets it.
    fresh->saveToAppMem();
    EXPECT_EQ(services.memory->readString(AudioPlaybackItem::VOICE_LOCALE_KEY, ""), QLocale().name());
}

TEST_F(SoundAndEquationItemTest, WithoutAnApplicationMemoryLoadingAndSavingFailAndChangeNothing)
{
    // The item does not keep the memory alive. Once the last owner lets go, it must behave like an
    // item that never had one. Neither case fails in the constructor; the error comes with the
    // first load or save.
    auto gone = std::make_shared<ApplicationMemory>();
    AudioPlaybackItem expired(gone);
    gone.reset();
    AudioPlaybackItem none(nullptr);
    for (AudioPlaybackItem* item : {&expired, &none}) {
        // A text other than the default gives the comparison at the end something to lose.
        item->setSpeechText("Text");
        const Json before = save(*item);
        SignalCounter counter(item->changedSignal());
        for (const auto& [function, call] : std::vector<std::pair<std::string, std::function<void()>>>{
                 {"loadFromAppMem", [item] { item->loadFromAppMem("de_DE"); }},
                 {"saveToAppMem", [item] { item->saveToAppMem(); }}}) {
            SCOPED_TRACE(function);
            // The capture is made anew for each call, so exactly one warning belongs to one
            // failure and those of earlier calls are not counted.
            LogCapture capture;
            try {
                call();
                ADD_FAILURE() << "no exception";
            } catch (const BaseException& error) {
                EXPECT_STREQ(error.what(), "Application Memory is not available.");
                EXPECT_EQ(error.functionName(), function);
            }
            const auto warnings = capture.warnings();
            // The check must stop the test on failure, because the next line reads the first
            // warning.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("[" + function + "] Exception thrown! Application Memory is not available."),
                      std::string::npos)
                << warnings[0];
        }
        // Both calls have failed by now. Loading must therefore notice the missing memory before
        // it sets a first property or emits a signal.
        EXPECT_EQ(save(*item), before);
        EXPECT_EQ(counter.count(), 0);
    }
}

TEST_F(SoundAndEquationItemTest, EqualityFollowsEveryPropertyAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(soundAndEquationKinds());
    const auto a = sound();
    const auto b = sound();
    // These are the properties left out of soundRows, so the table-driven check above does not
    // vary them. Every change is applied to a new item, so one difference cannot hide that another
    // goes unnoticed.
    for (const auto& [name, change] : std::vector<std::pair<const char*, std::function<void(IAudioPlaybackItem&)>>>{
             {"voice locale", [](IAudioPlaybackItem& item) { item.setVoiceLocale(QLocale("de_AT")); }},
             {"tap behaviour", [](IAudioPlaybackItem& item) { item.setBehaviorOnTap(IAudioPlaybackItem::Pause); }},
             {"wrapper", [](IAudioPlaybackItem& item) { item.contentWrapper()->setFallbackFileName("a.mp3"); }}}) {
        SCOPED_TRACE(name);
        const auto changed = sound();
        change(*changed);
        EXPECT_FALSE(*a == *changed);
    }
    // The two items have separate wrapper objects, so they can be equal only if wrappers are
    // compared by content and not by pointer.
    EXPECT_TRUE(*a == *b);
}

TEST_F(SoundAndEquationItemTest, ReadingTheKindsOwnPlainKeysEmitsNothing)
{
    expectReadingPlainKeysEmitsNothing(soundAndEquationKinds().front(), {});
}

// Wrong kinds name the key; a tap behaviour of any other kind reads as the first name (above);
// older and deeply nested documents keep the values.
TEST_F(SoundAndEquationItemTest, HostileDocumentsAreRefusedByKeyOrReadSafely)
{
    // Each case gives the item type, the key, the bad value and a part of the expected message. In
    // the last one the wrapper itself has the right type, and the error has to name the inner key
    // that is wrong. The tap behaviour is absent because values it cannot read fall back to a name
    // and are not refused.
    const std::vector<HostileValue> cases = {
        {"AUDIOPLAYBACK_ITEM", {"speechText", 12, "type must be string"}},
        {"AUDIOPLAYBACK_ITEM", {"speechText", Json::array({"a"}), "type must be string"}},
        {"AUDIOPLAYBACK_ITEM", {"loopPlayback", "yes", "type must be boolean"}},
        {"AUDIOPLAYBACK_ITEM", {"loopPlayback", nullptr, "type must be boolean"}},
        {"AUDIOPLAYBACK_ITEM", {"contentWrapper", 5, "contentWrapper"}},
        {"AUDIOPLAYBACK_ITEM", {"contentWrapper", Json::array(), "contentWrapper"}},
        {"AUDIOPLAYBACK_ITEM", {"contentWrapper", Json::object({{"$(type)", "ItemFrame"}}), "contentWrapper"}},
        {"AUDIOPLAYBACK_ITEM", {"contentWrapper", Json::object({{"$(type)", "ContentWrapper"}, {"usedVariantIDs", 3}}),
                                "usedVariantIDs"}},
    };
    expectHostileDocumentsHandled(soundAndEquationKinds(), cases);

    LogCapture capture;
    const auto item = sound();
    Json json = save(*item);
    // The locale is stored as a string, so an object cannot be read. The expected message names
    // the property, which lets a user find the place in the document.
    json["voiceLocale"] = Json::object();
    EXPECT_NE(thrownMessage<BaseException>([&] { load(*item, json, services); })
                  .find("Failed to deserialize Framework B property 'voiceLocale'"),
              std::string::npos);
}

TEST_F(SoundAndEquationItemTest, TenMegabyteTextsReadInLinearTime)
{
    // 10 << 20 is 10,485,760 characters, long enough for a cost that grows with the square of the
    // length to exceed the limit.
    const std::string huge(10 << 20, 'a');
    for (const std::string key : {"speechText", "voiceLocale"}) {
        SCOPED_TRACE(key);
        const auto item = sound();
        Json json = save(*item);
        json[key] = huge;
        // The text is built before the timer starts, so the measurement covers parsing, loading
        // and saving but not the preparation.
        const std::string text = json.dump();
        const ThreadCpuTimer cpu;
        load(*item, serialization::parseJson(text), services);
        const Json again = save(*item);
        EXPECT_LT(cpu.milliseconds(), 40000.0);
        // The full length must come back for the voice locale too. QLocale would not preserve such
        // a name, so the item has to keep the text as read. The reference avoids another copy of
        // ten megabytes and throws if the value is not a string.
        EXPECT_EQ(again.at(key).get_ref<const std::string&>().size(), huge.size());
    }
}
