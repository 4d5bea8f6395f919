/*
 * Checks the interactive assistance settings through their setters, JSON reading, export, the
 * application memory and the factory. The central rule ties calling the teacher to customised
 * attempts: the switch stays enabled only while attempts are customised, and the call has to come
 * before the last attempt. Setters and loading from the memory apply this rule, while reading JSON
 * takes the values as they are until ensureConsistentValues runs. A setter or a load that brings
 * new values emits one signal, and one that repeats the stored values emits none.
 */
#include <Tessel/impl/InteractiveAssistanceSettings.h>
#include <Tessel/impl/InteractiveAssistanceSettingsFactory.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationMemory.h>
#include <Core/impl/ObjectRegistry.h>

#include <gmock/gmock.h>

#include <QJsonDocument>

#include <functional>

namespace JXV::worksheet::model::test {
namespace {

using OptionalBool = IInteractiveAssistanceSettings::OptionalBool;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts the storage prefix before a setting's name, so the tests read and write the same keys that
// loading and saving use.
QString key(const char* name)
{
    return QStringLiteral("App.Document.InteractiveAssistance.") + QLatin1String(name);
}

// The compact text can be compared literally because QJsonObject keeps its keys sorted, whatever
// the order of insertion.
QByteArray exported(const IInteractiveAssistanceSettings& settings)
{
    return QJsonDocument(settings.toJSON()).toJson(QJsonDocument::Compact);
}

// The values of the golden file, set through the public setters.
void fillGoldenValues(IInteractiveAssistanceSettings& settings)
{
    settings.setOpticalAssistance(OptionalBool::enabled);
    settings.setImgTargetAreaHighlightingAlwaysVisible(OptionalBool::disabled);
    settings.setVoiceAssistance(OptionalBool::enabled);
    settings.setSortSolutions(OptionalBool::disabled);
    settings.setShowOnlyValidSolutions(OptionalBool::disabled);
    settings.setMaxNumInvalidSolutions(7);
    // The order matters from here on. Attempts have to be customised before calling the teacher is
    // enabled, or the switch would fall back to appDefault. The 5 attempts have to be in place
    // before the call after attempt 3, since the default of 3 attempts would lower it to 2.
    settings.setCustomizeNumAttempts(true);
    settings.setNumAttempts(5);
    settings.setAllowCallTeacher(OptionalBool::enabled);
    settings.setCallTeacherAfterAttempt(3);
}

// A registry holding an in-memory application memory, as the host provides it.
struct Services
{
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();

    // Both members are built before this body runs. The registry and the struct share one memory
    // object, so a test can write through memory what settings made from the registry will load.
    Services() { registry->addRegisteredObject(IApplicationMemory::ID, memory); }
};

TEST(InteractiveAssistanceSettingsTests, StartsWithTheDefaults)
{
    // A null memory is enough for tests that neither load nor save.
    const InteractiveAssistanceSettings settings(nullptr);
    EXPECT_EQ(settings.opticalAssistance(), OptionalBool::appDefault);
    EXPECT_EQ(settings.allowCallTeacher(), OptionalBool::appDefault);
    EXPECT_EQ(settings.maxNumInvalidSolutions(), 4u);
    EXPECT_FALSE(settings.customizeNumAttempts());
    EXPECT_EQ(settings.numAttempts(), 3u);
    EXPECT_EQ(settings.callTeacherAfterAttempt(), 2u);
    EXPECT_TRUE(settings.isDefault());
    // An untouched object exports nothing, not even its default counts of 4, 3 and 2.
    EXPECT_TRUE(settings.toJSON().isEmpty());
}

TEST(InteractiveAssistanceSettingsTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    InteractiveAssistanceSettings expected(nullptr);
    fillGoldenValues(expected);
    InteractiveAssistanceSettings fresh(nullptr);
    expectGoldenFile<IInteractiveAssistanceSettings>("InteractiveAssistanceSettings.json", expected, fresh);
    // The fresh object started with the defaults, so this shows that the values read have reached
    // it.
    EXPECT_FALSE(fresh.isDefault());
}

TEST(InteractiveAssistanceSettingsTests, ReadsSwitchesByTheirExactNames)
{
    const struct
    {
        const char* value;
        OptionalBool expected;
    } cases[] = {
        {R"("enabled")", OptionalBool::enabled},    {R"("disabled")", OptionalBool::disabled},
        {R"("Enabled")", OptionalBool::appDefault}, {"true", OptionalBool::appDefault},
        {"null", OptionalBool::appDefault},         {"1", OptionalBool::appDefault},
    };
    // Names are matched with their case. Anything else here, including a boolean, null or a
    // number, becomes appDefault without an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        InteractiveAssistanceSettings settings(nullptr);
        // Starting from disabled tells a value that resets the switch to appDefault from one that
        // is merely ignored.
        settings.setVoiceAssistance(OptionalBool::disabled);
        readJson(settings, Json::parse(std::string(R"({"voiceAssistance": )") + c.value + "}"));
        EXPECT_EQ(settings.voiceAssistance(), c.expected);
    }
}

TEST(InteractiveAssistanceSettingsTests, TurnsStoredNumbersIntoSwitchNames)
{
    InteractiveAssistanceSettings settings(nullptr);
    // The property maps 1 to enabled and 2 to disabled, and a number without a name, such as 7, to
    // appDefault. Text passes through unchanged, even an unknown word.
    const serialization::ISerializationProperty* property = settings.findProperty("allowCallTeacher");
    ASSERT_TRUE(property);
    EXPECT_EQ(property->adjustJsonValue(Json(1)), Json("enabled"));
    EXPECT_EQ(property->adjustJsonValue(Json(2u)), Json("disabled"));
    EXPECT_EQ(property->adjustJsonValue(Json(7)), Json("appDefault"));
    EXPECT_EQ(property->adjustJsonValue(Json("other")), Json("other"));
}

TEST(InteractiveAssistanceSettingsTests, RejectsCountsThatDoNotFitWithTheKey)
{
    LogCapture capture;
    // The cases are a negative number, a number one above the largest unsigned 32-bit value of
    // 4294967295, text in place of a number and text in place of a boolean.
    const struct
    {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"numAttempts": -1})", "numAttempts"},
        {R"({"maxNumInvalidSolutions": 4294967296})", "maxNumInvalidSolutions"},
        {R"({"callTeacherAfterAttempt": "2"})", "callTeacherAfterAttempt"},
        {R"({"customizeNumAttempts": "yes"})", "customizeNumAttempts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        InteractiveAssistanceSettings settings(nullptr);
        const std::string message = thrownMessage<BaseException>([&] { readJson(settings, Json::parse(c.json)); });
        // The message has to carry the key, because the value alone would not tell which setting
        // is wrong.
        EXPECT_THAT(message, HasSubstr(std::string("Failed to deserialize Framework B property '") + c.key + "'"));
    }
    // Read values are taken as they are, even an inconsistent combination.
    InteractiveAssistanceSettings settings(nullptr);
    readJson(settings, Json::parse(R"({"allowCallTeacher": "enabled", "callTeacherAfterAttempt": 9})"));
    EXPECT_EQ(settings.allowCallTeacher(), OptionalBool::enabled);
    // Attempts are not customised, so the enabled call breaks the rule. The switch is taken back
    // to appDefault, while the 9 stays as it was read.
    settings.ensureConsistentValues();
    EXPECT_EQ(settings.allowCallTeacher(), OptionalBool::appDefault);
    EXPECT_EQ(settings.callTeacherAfterAttempt(), 9u);
}

struct RuleCase
{
    const char* name;
    // Runs before the counter is connected, so the signals it causes are not part of emissions.
    std::function<void(IInteractiveAssistanceSettings&)> prepare;
    std::function<void(IInteractiveAssistanceSettings&)> change;
    OptionalBool allowCallTeacher;
    // Listed even where the switch falls back to appDefault, because the attempt then keeps its
    // value.
    std::uint32_t callTeacherAfterAttempt;
    int emissions;
};

TEST(InteractiveAssistanceSettingsTests, KeepsCallingTheTeacherConsistent)
{
    // Builds a prepare step for the given numbers. The inner lambda copies them, since it runs
    // after this call has returned and its parameters are gone. Customising comes first, because
    // enabling without it would not last.
    const auto customised = [](std::uint32_t attempts, std::uint32_t after) {
        return [=](IInteractiveAssistanceSettings& s) {
            s.setCustomizeNumAttempts(true);
            s.setNumAttempts(attempts);
            s.setAllowCallTeacher(OptionalBool::enabled);
            s.setCallTeacherAfterAttempt(after);
        };
    };
    // The latest attempt for an enabled call is one below the number of attempts: with 5 attempts
    // a 7 is lowered to 4. With a single attempt no earlier one is left, so the switch falls back
    // and the 2 stays.
    const RuleCase cases[] = {
        {"fewer attempts", customised(5, 2), [](auto& s) { s.setNumAttempts(1); }, OptionalBool::appDefault, 2, 1},
        {"call after the last attempt", customised(5, 2), [](auto& s) { s.setCallTeacherAfterAttempt(7); },
         OptionalBool::enabled, 4, 1},
        {"enabling lowers the attempt",
         [](auto& s) {
             // The number of attempts is still the default of 3, so enabling lowers the attempt
             // from 3 to 3 - 1 = 2.
             s.setCustomizeNumAttempts(true);
             s.setCallTeacherAfterAttempt(3);
         },
         [](auto& s) { s.setAllowCallTeacher(OptionalBool::enabled); }, OptionalBool::enabled, 2, 1},
        {"enabling keeps an earlier attempt", [](auto& s) { s.setCustomizeNumAttempts(true); },
         [](auto& s) { s.setAllowCallTeacher(OptionalBool::enabled); }, OptionalBool::enabled, 2, 1},
        {"no customised attempts", customised(5, 2), [](auto& s) { s.setCustomizeNumAttempts(false); },
         OptionalBool::appDefault, 2, 1},
        {"enabling without customised attempts", [](auto&) {},
         [](auto& s) { s.setAllowCallTeacher(OptionalBool::enabled); }, OptionalBool::appDefault, 2, 1},
        {"disabling stays", customised(5, 2), [](auto& s) { s.setAllowCallTeacher(OptionalBool::disabled); },
         OptionalBool::disabled, 2, 1},
        {"unchanged value applies no rule",
         [](auto& s) {
             // The call is enabled with the default 3 attempts, so the 7 already ends as 2 in this
             // step. Setting 3 attempts again is no change and emits nothing.
             s.setCustomizeNumAttempts(true);
             s.setAllowCallTeacher(OptionalBool::enabled);
             s.setCallTeacherAfterAttempt(7);
         },
         [](auto& s) { s.setNumAttempts(3); }, OptionalBool::enabled, 2, 0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        InteractiveAssistanceSettings settings(nullptr);
        c.prepare(settings);
        // Connected after prepare, so only the change is counted. One emission is expected even
        // where the rule alters a second value, and also where enabling is taken back at once and
        // the switch ends as it began.
        SignalCounter counter(settings.changedSignal());
        c.change(settings);
        EXPECT_EQ(settings.allowCallTeacher(), c.allowCallTeacher);
        EXPECT_EQ(settings.callTeacherAfterAttempt(), c.callTeacherAfterAttempt);
        EXPECT_EQ(counter.count(), c.emissions);
    }
}

TEST(InteractiveAssistanceSettingsTests, SettersWithTheStoredValueEmitNothing)
{
    InteractiveAssistanceSettings settings(nullptr);
    SignalCounter counter(settings.changedSignal());
    // The cast selects the assignment from the interface. The temporary holds the same defaults as
    // the target, and applying the settings to themselves brings no difference either, so both are
    // silent.
    settings = static_cast<const IInteractiveAssistanceSettings&>(InteractiveAssistanceSettings(nullptr));
    settings.applySettings(&settings);
    settings.setRewardAnimations(OptionalBool::appDefault);
    settings.setMaxNumInvalidSolutions(4);
    EXPECT_EQ(counter.count(), 0);
    // A real change still reaches the counter, so the zero before it means silence and not a lost
    // connection.
    settings.setRewardAnimations(OptionalBool::enabled);
    EXPECT_EQ(counter.count(), 1);
}

TEST(InteractiveAssistanceSettingsTests, AssignmentEmitsOnceAndRunsTheRulesInOrder)
{
    InteractiveAssistanceSettings source(nullptr);
    fillGoldenValues(source);
    InteractiveAssistanceSettings target(nullptr);
    // The address is kept because an assignment that replaced the signal would cut off the
    // listeners already connected.
    const Signals::Signal<>* signal = &target.changedSignal();
    SignalCounter counter(target.changedSignal());
    target.applySettings(&source);
    // Ten values differ from the defaults of the target, yet listeners are told once.
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(target, source));
    EXPECT_EQ(&target.changedSignal(), signal);
}

TEST(InteractiveAssistanceSettingsTests, ExportsOnlyTheSetSettings)
{
    InteractiveAssistanceSettings settings(nullptr);
    settings.setVoiceAssistance(OptionalBool::enabled);
    settings.setShowOnlyValidSolutions(OptionalBool::disabled);
    // A switch is exported as an object with a boolean value. The count of 4 is only the default,
    // yet it appears here next to the disabled showOnlyValidSolutions.
    EXPECT_EQ(exported(settings), R"({"maxInvalidSolutionsCount":{"hidden":2,"value":4},)"
                                  R"("showOnlyValidSolutions":{"value":false},"voiceAssistance":{"value":true}})");

    InteractiveAssistanceSettings full(nullptr);
    fillGoldenValues(full);
    const QJsonObject json = full.toJSON();
    // keys() returns the names sorted, so the list is alphabetical. The number of attempts is
    // exported as maxAttempts, customizeNumAttempts has no key of its own, and switches left at
    // appDefault, such as the reward animations, are absent.
    EXPECT_EQ(json.keys(),
              QStringList({"allowCallTeacher", "callTeacherAfterAttempt", "imgTargetAreaHighlightingAlwaysVisible",
                           "maxAttempts", "maxInvalidSolutionsCount", "opticalAssistance", "showOnlyValidSolutions",
                           "sortSolutions", "voiceAssistance"}));
    EXPECT_EQ(QJsonDocument(json["maxAttempts"].toObject()).toJson(QJsonDocument::Compact), R"({"value":5})");
    EXPECT_EQ(QJsonDocument(json["callTeacherAfterAttempt"].toObject()).toJson(QJsonDocument::Compact),
              R"({"value":3})");
    EXPECT_EQ(QJsonDocument(json["sortSolutions"].toObject()).toJson(QJsonDocument::Compact), R"({"value":false})");
}

TEST(InteractiveAssistanceSettingsTests, LoadsTheUsersSettingsWithOneChange)
{
    const Services services;
    InteractiveAssistanceSettingsFactory factory(services.registry);

    // The memory is still empty, so loading arrives at the defaults and must not report a change.
    const auto untouched = factory.createSettings();
    SignalCounter silent(untouched->changedSignal());
    untouched->loadFromAppMem();
    EXPECT_EQ(silent.count(), 0);
    EXPECT_TRUE(untouched->isDefault());

    ApplicationMemory& memory = *services.memory;
    // The stored number 2 stands for disabled, so each of these switches leaves its default.
    for (const char* name :
         {"OpticalAssistance", "ImgTargetAreaHighlightingAlwaysVisible", "RewardAnimations", "VoiceAssistance",
          "ShowSingleSolutions", "SortSolutions", "AllowDoubleLineSolutionBar", "ShowOnlyValidSolutions"})
        memory.writeInt(key(name), 2);
    memory.writeInt(key("MaxNumInvalidSolutions"), 9);
    memory.writeBool(key("CustomizeNumAttempts"), true);
    memory.writeInt(key("NumAttempts"), 6);
    // The 1 enables the call. With 6 customised attempts the latest one allowed is 6 - 1 = 5, so
    // the stored 8 is loaded as 5: loading applies the rules, unlike reading JSON.
    memory.writeInt(key("AllowCallTeacher"), 1);
    memory.writeInt(key("CallTeacherAfterAttempt"), 8);

    const auto settings = factory.createSettings();
    SignalCounter counter(settings->changedSignal());
    settings->loadFromAppMem();
    // Thirteen stored values come in with this load, but listeners hear of them once.
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(settings->opticalAssistance(), OptionalBool::disabled);
    EXPECT_EQ(settings->showOnlyValidSolutions(), OptionalBool::disabled);
    EXPECT_EQ(settings->maxNumInvalidSolutions(), 9u);
    EXPECT_TRUE(settings->customizeNumAttempts());
    EXPECT_EQ(settings->numAttempts(), 6u);
    EXPECT_EQ(settings->allowCallTeacher(), OptionalBool::enabled);
    EXPECT_EQ(settings->callTeacherAfterAttempt(), 5u);

    // A stored number that names no switch value is kept as it is, saved back unchanged, and
    // exported like a switch that is not enabled.
    memory.writeInt(key("VoiceAssistance"), 7);
    settings->loadFromAppMem();
    // The load keeps the 7, whereas the JSON property would turn it into appDefault. The value is
    // compared as a number because no enumerator stands for it.
    EXPECT_EQ(static_cast<int>(settings->voiceAssistance()), 7);
    settings->saveToAppMem();
    EXPECT_EQ(memory.readInt(key("VoiceAssistance"), -1), 7);
    EXPECT_EQ(settings->toJSON().value(QStringLiteral("voiceAssistance")).toObject().value(QStringLiteral("value")),
              QJsonValue(false));
}

TEST(InteractiveAssistanceSettingsTests, SavesUnderTheUsersKeys)
{
    const Services services;
    InteractiveAssistanceSettings settings(services.memory);
    fillGoldenValues(settings);
    settings.saveToAppMem();
    // The fallback of -1 is not a value saved here, so a key that was not written fails the check.
    // The 0 for the reward animations shows that a switch at appDefault is saved too and not left
    // out.
    EXPECT_EQ(services.memory->readInt(key("OpticalAssistance"), -1), 1);
    EXPECT_EQ(services.memory->readInt(key("ImgTargetAreaHighlightingAlwaysVisible"), -1), 2);
    EXPECT_EQ(services.memory->readInt(key("RewardAnimations"), -1), 0);
    EXPECT_EQ(services.memory->readInt(key("MaxNumInvalidSolutions"), -1), 7);
    EXPECT_TRUE(services.memory->readBool(key("CustomizeNumAttempts"), false));
    EXPECT_EQ(services.memory->readInt(key("CallTeacherAfterAttempt"), -1), 3);

    // A second object on the same memory has to arrive at equal values. The golden values already
    // obey the rules, so loading has nothing to adjust.
    InteractiveAssistanceSettings loaded(services.memory);
    loaded.loadFromAppMem();
    EXPECT_TRUE(sameValues(loaded, settings));
}

TEST(InteractiveAssistanceSettingsTests, FailsWithoutTheApplicationMemory)
{
    auto memory = std::make_shared<ApplicationMemory>();
    InteractiveAssistanceSettings settings(memory);
    // This drops the last owner. The settings hold no share in the memory, so it is gone while
    // they live on, and both calls below have to notice that.
    memory.reset();
    LogCapture capture;
    SignalCounter counter(settings.changedSignal());
    EXPECT_EQ(thrownMessage<BaseException>([&] { settings.loadFromAppMem(); }), "Application Memory is not available.");
    EXPECT_EQ(thrownMessage<BaseException>([&] { settings.saveToAppMem(); }), "Application Memory is not available.");
    // The load fails before it takes over a value, so no signal is sent and the defaults remain.
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(settings.isDefault());
    // Each failed call logs one warning with the name of its method, in addition to the exception
    // that reaches the caller.
    ASSERT_EQ(capture.warnings().size(), 2u);
    EXPECT_THAT(capture.warnings()[0],
                HasSubstr("): [loadFromAppMem] Exception thrown! Application Memory is not available."));
    EXPECT_THAT(capture.warnings()[1], HasSubstr("): [saveToAppMem] Exception thrown! "));
}

TEST(InteractiveAssistanceSettingsTests, FactoryServesTheRegistryAndTheReader)
{
    // Questions about type names need no registry, so null is enough here. The short name is
    // compared with its case, and the name of the interface is not accepted in place of the
    // concrete class.
    InteractiveAssistanceSettingsFactory factory(nullptr);
    EXPECT_TRUE(factory.isTypeSupported("InteractiveAssistanceSettings"));
    EXPECT_TRUE(factory.isTypeSupported(typeid(InteractiveAssistanceSettings).name()));
    EXPECT_FALSE(factory.isTypeSupported("interactiveAssistanceSettings"));
    EXPECT_FALSE(factory.isTypeSupported(typeid(IInteractiveAssistanceSettings).name()));

    // Without an application memory in the registry the lookup's error reaches the caller.
    const auto empty = std::make_shared<ObjectRegistry>();
    // Construction succeeds with the empty registry; the lookup and its error come only with
    // create.
    InteractiveAssistanceSettingsFactory withoutMemory(empty);
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { withoutMemory.create(); }),
              "Object 'APPLICATION_MEMORY_ID' is registered but empty");

    // Read through the factory manager: bound to the registry's memory.
    const Services services;
    InteractiveAssistanceSettings expected(nullptr);
    fillGoldenValues(expected);
    const auto read = readThroughFactory<IInteractiveAssistanceSettings>(
        readGolden("InteractiveAssistanceSettings.json"), services.registry);
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameValues(*read, expected));
    // Saving works only if the object was given a memory when it was created. The 5 that arrives
    // in services.memory shows that it is the one from the registry.
    read->saveToAppMem();
    EXPECT_EQ(services.memory->readInt(key("NumAttempts"), -1), 5);
}

} // namespace
} // namespace JXV::worksheet::model::test
