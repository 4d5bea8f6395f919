/*
 * Checks the five-field font used as a value inside other objects: its defaults, its JSON form,
 * its change signal, and its conversion from the larger font record. The recurring rule is that
 * setters signal real changes, whereas copying, assigning and reading through an owner move values
 * silently and leave each object's connections alone. FontOwner supplies such an owner, and
 * fillOtherValues supplies a font that differs from the default in every field.
 */
#include <Tessel/Font.h>
#include <Tessel/impl/FontProperties.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Serialization/SerializationProperty.h>

#include <limits>

namespace JXV::worksheet::model::test {
namespace {

// An owner that holds a font by value, as formatted texts and charts do.
class FontOwner : public serialization::AbstractSerializationPropContainer
{
public:
    Font font;

private:
    // Reading assigns to the existing font instead of replacing the object, so connections made to
    // its signal stay in place. The callbacks hold this and therefore reach the font of the owner
    // they were built in.
    serialization::SerializationProperty<Font> m_fontProperty{
        this, "font", [this] { return font; }, [this](const Font& value) { font = value; }};
};

void fillOtherValues(Font& font)
{
    font.setPointSize(9);
    font.setWeight(700);
    font.setItalic(true);
    font.setUnderline(true);
    font.setFamily("Grüne Schrift");
}

TEST(FontTests, MatchesTheGoldenFileAndIsFoundByItsRunTimeTypeName)
{
    const Font defaults;
    EXPECT_EQ(defaults.pointSize(), 14);
    EXPECT_EQ(defaults.weight(), 400);
    EXPECT_FALSE(defaults.italic());
    EXPECT_FALSE(defaults.underline());
    EXPECT_EQ(defaults.family(), "Arial");
    EXPECT_FALSE(defaults.isBold());
    EXPECT_EQ(Font("Verdana").family(), "Verdana");
    Font fresh;
    fillOtherValues(fresh);
    // Here the golden file holds the defaults and the font read into holds other values, so the
    // read must overwrite all five fields to match.
    expectGoldenFile<Font>("Font.json", defaults, fresh);

    // No type text selects the font's factory.
    EXPECT_EQ(readThroughFactory<Font>(Json{{"$(type)", "Font"}}), nullptr);
}

TEST(FontTests, BoldStartsAtWeight600)
{
    Font font;
    font.setWeight(599);
    EXPECT_FALSE(font.isBold());
    font.setWeight(600);
    EXPECT_TRUE(font.isBold());
}

TEST(FontTests, SettersEmitOnlyOnAChange)
{
    Font font;
    // Each row gives a name, an action and the number of emissions expected from it. Families
    // compare case-sensitively: "arial" after "Arial" is a change.
    expectEmissions(font.changedSignal(), {
        {"same size", [&] { font.setPointSize(14); }, 0},
        {"new size", [&] { font.setPointSize(15); }, 1},
        {"same weight", [&] { font.setWeight(400); }, 0},
        {"same italic", [&] { font.setItalic(false); }, 0},
        {"underline", [&] { font.setUnderline(true); }, 1},
        {"same family", [&] { font.setFamily("Arial"); }, 0},
        {"family differing in case", [&] { font.setFamily("arial"); }, 1},
    });
    // The weight is still 400 here, since the table only set it to its present value, so 100 and
    // 200 are both real changes.
    expectEmissions(font.changedSignal(),
                    holdSteps(font.changedSignal(), [&] { font.setWeight(100); }, [&] { font.setWeight(200); }));
}

TEST(FontTests, CopiesShareNoSignal)
{
    Font source;
    fillOtherValues(source);
    SignalCounter sourceCounter(source.changedSignal());

    Font copy(source);
    EXPECT_TRUE(copy == source);
    copy.setPointSize(30);
    EXPECT_EQ(sourceCounter.count(), 0);
    EXPECT_FALSE(copy == source);

    Font target;
    SignalCounter targetCounter(target.changedSignal());
    target = source;
    // Assignment changes the target's values without an emission. The setter below then raises the
    // count to 1, which shows that the target kept its own listener.
    EXPECT_EQ(targetCounter.count(), 0);
    EXPECT_TRUE(target == source);
    target.setItalic(false);
    EXPECT_EQ(targetCounter.count(), 1);
    EXPECT_EQ(sourceCounter.count(), 0);
}

TEST(FontTests, TakesFiveFieldsOfAFontRecord)
{
    // The braces matter: with parentheses this line would declare a function. The record's weight
    // of 0 is taken over as it is, not replaced by the font's own default of 400.
    const Font plain{FontProperties()};
    EXPECT_EQ(plain.pointSize(), 14);
    EXPECT_EQ(plain.weight(), 0);
    EXPECT_FALSE(plain.italic());
    EXPECT_FALSE(plain.underline());
    EXPECT_EQ(plain.family(), "Arial");

    FontProperties record;
    record.setHeight(22);
    record.setWeight(700);
    // The record stores italic as a number, and any nonzero one counts as true, hence 2 and not 1.
    record.setItalic(2);
    record.setUnderline(1);
    record.setStrikeOut(1);
    record.setFaceName(QString::fromUtf8("Schönschrift"));
    const Font font(record);
    EXPECT_EQ(font.pointSize(), 22);
    EXPECT_TRUE(font.isBold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.family(), "Schönschrift");
}

TEST(FontTests, AsAnOwnersValueReadsSilentlyAndNullGivesTheDefault)
{
    FontOwner owner;
    fillOtherValues(owner.font);
    const Json json = writeJson(owner);
    // As an owned value the font is written without a "$(type)" entry.
    EXPECT_EQ(json.dump(),
              R"j({"font":{"pointSize":9,"weight":700,"italic":true,"underline":true,"family":"Grüne Schrift"}})j");

    FontOwner read;
    SignalCounter counter(read.font.changedSignal());
    readJson(read, json);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(read.font == owner.font);
    EXPECT_TRUE(owner == static_cast<const serialization::ISerializationObject&>(read));

    // A null is accepted for the whole font and resets it to the defaults, again without a signal.
    // For a single field, such as underline, null is an error.
    readJson(read, Json{{"font", nullptr}});
    EXPECT_TRUE(read.font == Font());
    EXPECT_EQ(counter.count(), 0);
}

TEST(FontTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    // Starting from non-default values makes a field that is wrongly reset for a missing key
    // visible.
    Font font;
    fillOtherValues(font);
    expectMissingKeysKeepValues(font);

    // Each row holds a key, a bad value and a part of the expected message. 1e300 is a valid
    // double but far beyond an integer size, so the range check has to catch it.
    expectBadValuesRefused<Font>({
        {"pointSize", "14", "type must be number, but is string"},
        {"pointSize", 1e300, "out of range"},
        {"weight", std::numeric_limits<double>::infinity(), "out of range"},
        {"italic", 1, "type must be boolean, but is number"},
        {"underline", nullptr, "type must be boolean, but is null"},
        {"family", 3, "type must be string, but is number"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
