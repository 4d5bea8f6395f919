/*
 * Checks a document's defaults, setters, JSON reading and writing, comparison and assignment
 * through its public interface. A test usually gets a document from the shared services, changes
 * it with setters or by loading edited JSON, then looks at the getters, the saved JSON and the
 * number of changed signals. Switching the output target to Tablet reads the user's assistance
 * settings from the memory store, so a test has to fill that store before the switch. Setters
 * announce a real change once, while reading stores scalars silently and signals only through the
 * sub-objects.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/IDigitColors.h>
#include <Tessel/IInteractiveAssistanceSettings.h>
#include <Tessel/impl/DocumentNode.h>
#include <Tessel/impl/DocumentNodeFactory.h>

#include <Core/LogCapture.h>
#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using OptionalBool = IInteractiveAssistanceSettings::OptionalBool;

// Written as an integer: the tests below store 1 and get OptionalBool::enabled, and store 2 and
// get OptionalBool::disabled.
const QString kVoiceAssistanceKey = QStringLiteral("App.Document.InteractiveAssistance.VoiceAssistance");

// GoogleTest builds a new fixture object for each test, so the services member is constructed anew
// every time. Documents made within one test share it, and with it the stored user settings.
class DocumentNodeTest : public ::testing::Test
{
protected:
    std::shared_ptr<DocumentNode> newDocument() const { return services.create<DocumentNode>("DOCUMENT"); }

    ModelServices services;
};

} // namespace

TEST_F(DocumentNodeTest, NewDocumentWritesItsFiveKeysWithoutType)
{
    const auto document = newDocument();
    EXPECT_EQ(document->type(), "DOCUMENT");
    EXPECT_NE(document->hierarchy(), nullptr);
    EXPECT_NE(document->contentRefCollector(), nullptr);
    // A factory answers a type key that is not its own with null instead of throwing.
    EXPECT_EQ(DocumentNodeFactory(services.registry).createNode("DOCUMENTPAGE"), nullptr);

    const Json json = save(*document);
    // Absent assistance settings get no key at all, unlike absent search tags, which are written
    // as an explicit null.
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"outputTarget", "doubleSided", "niceName", "searchTags", "digitColors"}));
    EXPECT_EQ(json["outputTarget"], "Paper");
    EXPECT_EQ(json["doubleSided"], false);
    EXPECT_EQ(json["niceName"], "");
    EXPECT_TRUE(json["searchTags"].is_null());
    EXPECT_EQ(json["digitColors"]["$(type)"], "DigitColors");
}

TEST_F(DocumentNodeTest, MatchesTheGoldenFileAndReadsItBackEqual)
{
    // Both values must be in the store before setOutputTarget(Tablet) below, because the switch is
    // the moment they are read. Written later, they would be missing from the saved JSON.
    services.memory->writeInt(kVoiceAssistanceKey, 1);
    services.memory->writeBool(QStringLiteral("App.Document.InteractiveAssistance.CustomizeNumAttempts"), true);
    const auto document = newDocument();
    document->setNiceName(QStringLiteral("Brüche üben"));
    document->setSearchTags({QStringLiteral("Mathe"), QStringLiteral("Klasse 5")});
    document->digitColors()->setApplyColorToDigits(true);
    document->setOutputTarget(OutputTarget::Tablet);
    const Json json = save(*document);
    expectGolden(json, "DocumentNode.json");

    const auto read = newDocument();
    // Reads the golden file rather than the JSON just saved, so the stored form itself is shown to
    // load into an equal document and to be written again without loss.
    load(*read, readGolden("DocumentNode.json"), services);
    EXPECT_TRUE(*read == static_cast<const INode&>(*document));
    EXPECT_EQ(save(*read), json);
    ASSERT_NE(read->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(read->interactiveAssistanceSettings()->voiceAssistance(), OptionalBool::enabled);
}

TEST_F(DocumentNodeTest, ReadingStoresTheScalarsAsReadWithoutSignals)
{
    const auto document = newDocument();
    SignalCounter changes(document->changedSignal());
    Json json = save(*document);
    json["outputTarget"] = "Dodidure";
    json["niceName"] = "Übung";
    json["searchTags"] = Json::array({"a", "b"});
    load(*document, json, services);

    // Target, name and tags all differ from the old values here, yet the count stays at zero:
    // reading does not go through the announcing setters.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(document->outputTarget(), OutputTarget::Dodidure);
    // The JSON still says false from the first save. Reading keeps that stored value, whereas
    // setOutputTarget(Dodidure) would have switched it to true.
    EXPECT_FALSE(document->doubleSided());
    EXPECT_EQ(document->niceName(), QStringLiteral("Übung"));
    EXPECT_EQ(document->searchTags(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(document->interactiveAssistanceSettings(), nullptr);

    // A single text is a list of one tag, null an empty list.
    for (const auto& [tags, expected] : std::vector<std::pair<Json, QList<QString>>>{
             {Json("solo"), {"solo"}}, {Json(nullptr), {}}, {Json::array(), {}}}) {
        // The same document is loaded each round, so null has to clear the "solo" left by the
        // round before; a reader that merely skipped null would fail here.
        json["searchTags"] = tags;
        load(*document, json, services);
        EXPECT_EQ(document->searchTags(), expected) << tags.dump();
    }
    // One element that is not text makes the whole list fail, and the error names the property it
    // came from.
    json["searchTags"] = Json::array({"a", 5});
    LogCapture capture;
    EXPECT_NE(thrownMessage<BaseException>([&] { load(*document, json, services); })
                  .find("Failed to deserialize Framework B property 'searchTags'"),
              std::string::npos);
}

TEST_F(DocumentNodeTest, OutputTargetIsReadByItsExactName)
{
    const std::vector<std::pair<Json, OutputTarget>> cases = {
        {"Paper", OutputTarget::Paper},         {"Tablet", OutputTarget::Tablet},
        {"Dodidure", OutputTarget::Dodidure},   {"Boardwork", OutputTarget::Boardwork},
        {"dodidure", OutputTarget::Undefined},  {"printery", OutputTarget::Undefined},
        {2, OutputTarget::Undefined},           {nullptr, OutputTarget::Undefined},
    };
    const auto document = newDocument();
    Json json = save(*document);
    // The document is reused, so an unknown name must overwrite the earlier target: "dodidure"
    // follows Boardwork and has to give Undefined, not leave Boardwork in place.
    for (const auto& [stored, expected] : cases) {
        json["outputTarget"] = stored;
        load(*document, json, services);
        EXPECT_EQ(document->outputTarget(), expected) << stored.dump();
    }

    // Numbers from older forms become names; unknown ones the first name.
    const auto* property = document->findProperty("outputTarget");
    ASSERT_NE(property, nullptr);
    // Converting a number is a step of its own. Here 2 becomes "Dodidure", while the plain load
    // above turned the same 2 into Undefined, so older JSON has to be adjusted before it is read.
    EXPECT_EQ(property->adjustJsonValue(2), "Dodidure");
    EXPECT_EQ(property->adjustJsonValue(-1), "Undefined");
    EXPECT_EQ(property->adjustJsonValue(17), "Undefined");
}

TEST_F(DocumentNodeTest, OutputTargetSwitchesDoubleSidedWithOneChange)
{
    const auto document = newDocument();
    SignalCounter changes(document->changedSignal());

    // A new document starts as Paper and single-sided. This one call changes both the target and
    // the double-sided flag, but listeners hear a single signal, after which both values can be
    // read.
    document->setOutputTarget(OutputTarget::Dodidure);
    EXPECT_TRUE(document->doubleSided());
    EXPECT_EQ(changes.count(), 1);

    document->setOutputTarget(OutputTarget::Boardwork);
    EXPECT_FALSE(document->doubleSided());
    EXPECT_EQ(changes.count(), 2);

    // The current target changes nothing, even where the values disagree with it.
    document->setDoubleSided(true);
    // Drops whatever setDoubleSided emitted, so that the count below belongs to the repeated
    // target alone.
    changes.reset();
    // Boardwork is already set, so the setter stops before it derives the flag again; otherwise
    // double-sided would fall back to false.
    document->setOutputTarget(OutputTarget::Boardwork);
    EXPECT_TRUE(document->doubleSided());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(DocumentNodeTest, TabletLoadsTheUsersAssistanceSettingsWithOneChange)
{
    const auto document = newDocument();
    SignalCounter changes(document->changedSignal());

    // The user's settings are the defaults: nothing to keep.
    document->setOutputTarget(OutputTarget::Tablet);
    EXPECT_EQ(document->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(changes.count(), 1);

    // Leaving Tablet first is necessary: setting the target it already has does nothing, so the
    // new stored values would never be read.
    document->setOutputTarget(OutputTarget::Paper);
    services.memory->writeInt(kVoiceAssistanceKey, 1);
    services.memory->writeInt(QStringLiteral("App.Document.InteractiveAssistance.NumAttempts"), 5);
    changes.reset();
    document->setOutputTarget(OutputTarget::Tablet);
    // The new target and the newly created settings object arrive together as one change.
    EXPECT_EQ(changes.count(), 1);
    const auto settings = document->interactiveAssistanceSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->voiceAssistance(), OptionalBool::enabled);
    EXPECT_EQ(settings->numAttempts(), 5u);

    // A change inside the held settings is a change of the document.
    settings->setSortSolutions(OptionalBool::disabled);
    EXPECT_EQ(changes.count(), 2);

    document->setOutputTarget(OutputTarget::Paper);
    EXPECT_EQ(document->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(changes.count(), 3);
    // The test's own pointer keeps the settings alive after the document has dropped them. The
    // count stays at 3, which shows that the document no longer listens to the old object.
    settings->setSortSolutions(OptionalBool::enabled);
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(DocumentNodeTest, TabletWithoutTheSettingsFactoryStillSwitches)
{
    // Built directly with a null settings factory. The switch to Tablet must then still change the
    // target and signal once, merely leaving the settings null.
    DocumentNode document(OutputTarget::Paper, nullptr);
    SignalCounter changes(document.changedSignal());
    document.setOutputTarget(OutputTarget::Tablet);
    EXPECT_EQ(document.outputTarget(), OutputTarget::Tablet);
    EXPECT_FALSE(document.doubleSided());
    EXPECT_EQ(document.interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(changes.count(), 1);

    // Constructed for the print shop, the document is double-sided from the start.
    EXPECT_TRUE(DocumentNode(OutputTarget::Dodidure, nullptr).doubleSided());
}

TEST_F(DocumentNodeTest, ReadingTakesAndRemovesAssistanceSettings)
{
    const auto source = newDocument();
    // Settings can be placed on a document whose target is still Paper; they are not bound to
    // Tablet. Line by line below, reading them back leaves the target at Paper too.
    source->setInteractiveAssistanceSettings(services.registry
                                                 ->getObject<IInteractiveAssistanceSettingsFactory>(
                                                     IInteractiveAssistanceSettingsFactory::ID)
                                                 ->create());
    source->interactiveAssistanceSettings()->setRewardAnimations(OptionalBool::disabled);
    const Json withSettings = save(*source);
    Json withoutSettings = withSettings;
    withoutSettings.erase("interactiveAssistanceSettings");

    const auto document = newDocument();
    SignalCounter changes(document->changedSignal());
    load(*document, withSettings, services);
    ASSERT_NE(document->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(document->interactiveAssistanceSettings()->rewardAnimations(), OptionalBool::disabled);
    EXPECT_EQ(document->outputTarget(), OutputTarget::Paper);
    // The scalars are read silently, so this single signal stands for the settings object that the
    // document did not have before.
    EXPECT_EQ(changes.count(), 1);

    // Equal values read into held settings change nothing.
    load(*document, withSettings, services);
    EXPECT_EQ(changes.count(), 1);

    // A missing key is not ignored: it removes the settings the document holds, and that removal
    // counts as one more change.
    load(*document, withoutSettings, services);
    EXPECT_EQ(document->interactiveAssistanceSettings(), nullptr);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DocumentNodeTest, AssigningFromAnotherDocumentSharesNoSubObject)
{
    services.memory->writeInt(kVoiceAssistanceKey, 2);
    const auto source = newDocument();
    source->setOutputTarget(OutputTarget::Tablet);
    source->setNiceName(QStringLiteral("Quelle"));
    source->digitColors()->setApplyColorToDigits(true);
    ASSERT_NE(source->interactiveAssistanceSettings(), nullptr);

    const auto target = newDocument();
    // Taken before the assignment so that identity can be checked afterwards. The colours are
    // copied by value into the object the target already owns, and pointers handed out earlier
    // stay valid.
    const auto targetColors = target->digitColors();
    target->assignFrom(source.get());

    EXPECT_TRUE(*target == static_cast<const INode&>(*source));
    EXPECT_EQ(target->digitColors(), targetColors);
    const auto settings = target->interactiveAssistanceSettings();
    ASSERT_NE(settings, nullptr);
    // The target had no settings, so it receives an object of its own with equal values. Sharing
    // the source's pointer would let later edits on one document show up in the other.
    EXPECT_NE(settings, source->interactiveAssistanceSettings());
    EXPECT_EQ(settings->voiceAssistance(), OptionalBool::disabled);

    // Editing the source's settings leaves the copy alone.
    source->interactiveAssistanceSettings()->setVoiceAssistance(OptionalBool::enabled);
    EXPECT_EQ(settings->voiceAssistance(), OptionalBool::disabled);
    EXPECT_FALSE(*target == static_cast<const INode&>(*source));
}

TEST_F(DocumentNodeTest, DigitColorsAreCopiedIntoTheHeldObject)
{
    const auto document = newDocument();
    const auto held = document->digitColors();
    SignalCounter changes(document->changedSignal());

    // Neither null nor the held object itself is a change, so the document always keeps a colours
    // object and stays silent.
    document->setDigitColors(nullptr);
    document->setDigitColors(held);
    EXPECT_EQ(changes.count(), 0);

    const auto other = services.create<DocumentNode>("DOCUMENT")->digitColors();
    other->setApplyColorToDigits(true);
    document->setDigitColors(other);
    // Only the values moved: the held pointer is still the document's object, now with the flag
    // taken from the other one, and the copy was announced once.
    EXPECT_EQ(document->digitColors(), held);
    EXPECT_TRUE(held->applyColorToDigits());
    EXPECT_EQ(changes.count(), 1);

    {
        // Changes made while the blocker lives are lost to listeners, not postponed: the count is
        // still 1 after the scope ends.
        const auto blocker = Signals::SignalBlocker::create(document->changedSignal());
        held->setApplyColorToDigits(false);
    }
    EXPECT_EQ(changes.count(), 1);
    {
        // The delayer holds signals back and merges them. Two setter calls leave the count at 1
        // inside the scope, and its end brings one signal, making 2.
        const auto delayer = Signals::SignalDelayer::create(document->changedSignal());
        held->setApplyColorToDigits(true);
        held->setOverrideColorForSolutions(false);
        EXPECT_EQ(changes.count(), 1);
    }
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DocumentNodeTest, NameAndTagsChangeOnlyOnADifferentText)
{
    const auto document = newDocument();
    SignalCounter changes(document->changedSignal());
    document->setNiceName(QString());
    document->setSearchTags({});
    EXPECT_EQ(changes.count(), 0);

    document->setSearchTags({"a", "b"});
    document->setSearchTags({"a", "b"});
    EXPECT_EQ(changes.count(), 1);
    // The order of the tags counts: the same two texts swapped are a change.
    document->setSearchTags({"b", "a"});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(document->searchTags(), (QList<QString>{"b", "a"}));

    // Setting compares the exact text, document equality the collation: a composed and a
    // decomposed "é" are a change, yet the documents are equal.
    const auto other = newDocument();
    other->setSearchTags({"b", "a"});
    other->setSearchTags({QString::fromUtf8("caf\xc3\xa9")});
    // Bytes C3 A9 are the single character U+00E9, while an "e" followed by CC 81 is a letter plus
    // the combining accent U+0301. The setter sees different text and the count goes to 3.
    document->setSearchTags({QString::fromUtf8("cafe\xcc\x81")});
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(*document == static_cast<const INode&>(*other));
    other->setNiceName(QStringLiteral("x"));
    EXPECT_TRUE(*document != static_cast<const INode&>(*other));
}

TEST_F(DocumentNodeTest, FindsItsScalarPropertiesAndSubObjects)
{
    const auto document = newDocument();
    document->setNiceName(QStringLiteral("Name"));
    EXPECT_EQ(document->findPropertyValue("outputTarget"), QVariant(QStringLiteral("Paper")));
    EXPECT_EQ(document->findPropertyValue("doubleSided"), QVariant(false));
    EXPECT_EQ(document->findPropertyValue("niceName"), QVariant(QStringLiteral("Name")));
    // No value is reported for unset tags, for unset settings or for an unknown key, so a caller
    // cannot tell these apart from the result.
    EXPECT_EQ(document->findPropertyValue("searchTags"), std::nullopt);
    EXPECT_EQ(document->findPropertyValue("interactiveAssistanceSettings"), std::nullopt);
    EXPECT_EQ(document->findPropertyValue("noSuchKey"), std::nullopt);
    // An empty address means the document itself; an address with one name looks the property up
    // inside that sub-object.
    EXPECT_EQ(document->findPropertyValue(ComponentAddress{}, "doubleSided"), QVariant(false));
    EXPECT_EQ(document->findPropertyValue(ComponentAddress{"digitColors"}, "applyColorToDigits"), QVariant(false));
    EXPECT_TRUE(document->hasSubObject({"digitColors"}));
    EXPECT_FALSE(document->hasSubObject({"interactiveAssistanceSettings"}));

    LogCapture capture;
    // The colours object exists but is no scalar, and this lookup has no object manager to write
    // it with, so it throws. The unset settings above have nothing to write and give no value
    // instead.
    EXPECT_EQ(thrownMessage<BaseException>([&] { document->findPropertyValue("digitColors"); }),
              "toJson requires an object manager for sub-object property 'digitColors'");
}

TEST_F(DocumentNodeTest, CreatingNeedsTheSettingsFactory)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    // Constructing the factory on an empty registry succeeds. The missing settings factory is
    // noticed only when a document is created.
    DocumentNodeFactory factory(registry);
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("DOCUMENT"); }),
              "Object 'INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY' is registered but empty");
}
