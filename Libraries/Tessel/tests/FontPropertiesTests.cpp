/*
 * Checks the font record with its fifteen values: where its starting values come from, how it is
 * written to and read from JSON, when it signals a change, and how it reports bad input. Most
 * tests build a font, run one operation and compare the outcome with a second font through
 * sameValues or with literal JSON text. Signal counts come from a counter that is connected before
 * the operation under test, so setup done earlier does not count.
 */
#include <Tessel/impl/FontProperties.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationMemory.h>

#include <gmock/gmock.h>

#include <QVariantList>

namespace JXV::worksheet::model::test {
namespace {

using ::testing::HasSubstr;

const QString kSizeKey = QStringLiteral("App.TextFormat.RecentlyUsedFontSizes");
const QString kFaceKey = QStringLiteral("App.TextFormat.FontName");

// The values of the golden file, set through the public setters.
void fillGoldenValues(IFontProperties& font)
{
    // Each value differs from that of a default font, so a key that is dropped on writing or
    // reading cannot go unnoticed. Neighbouring flags get different numbers (italic 1, underline
    // 2, strikeOut 3) to expose swapped keys.
    font.setHeight(18);
    font.setWidth(2);
    font.setEscapement(900);
    font.setOrientation(-900);
    font.setWeight(700);
    font.setItalic(1);
    font.setUnderline(2);
    font.setStrikeOut(3);
    font.setCharSet(161);
    font.setOutPrecision(4);
    font.setClipPrecision(5);
    font.setQuality(6);
    font.setPitchAndFamily(255);
    font.setFaceName(QStringLiteral("Grüne Schrift"));
    font.setColor(0xffffffffu);
}

TEST(FontPropertiesTests, StartsWithTheDefaults)
{
    const FontProperties font;
    // Comparing the dumped text rather than parsed JSON also pins the order of the keys.
    EXPECT_EQ(writeJson(font).dump(),
              R"j({"$(type)":"FontProperties","height":14,"width":0,"escapement":0,"orientation":0,"weight":0,)j"
              R"j("italic":0,"underline":0,"strikeOut":0,"charSet":0,"outPrecision":0,"clipPrecision":0,"quality":0,)j"
              R"j("pitchAndFamily":0,"faceName":"Arial","color":0})j");

    // The named standard font is not the default-constructed one: weight is 400 instead of 0,
    // quality 2 instead of 0, and pitchAndFamily 18 instead of 0.
    const auto standard = FontProperties::defaultFont(QStringLiteral("Verdana"));
    EXPECT_EQ(standard->height(), 14);
    EXPECT_EQ(standard->weight(), 400);
    EXPECT_EQ(standard->quality(), 2);
    EXPECT_EQ(standard->pitchAndFamily(), 18);
    EXPECT_EQ(standard->faceName(), QStringLiteral("Verdana"));
}

TEST(FontPropertiesTests, StartsFromTheUsersLastTextSettings)
{
    const struct
    {
        const char* name;
        // An invalid QVariant stands for a key that was never written.
        QVariant stored;
        int height;
    } cases[] = {
        {"nothing stored", QVariant(), 14},
        {"a size", QVariant(18), 18},
        {"zero", QVariant(0), 14},
        {"negative", QVariant(-4), 14},
        {"no number", QVariant(QStringLiteral("large")), 14},
        {"a list", QVariant(QVariantList{12, 16}), 14},
    };
    // Only a positive number replaces the height of 14; zero, negative, non-numeric and list
    // values fall back to it. The face name stays Arial because its own key is not stored here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto memory = std::make_shared<ApplicationMemory>();
        if (c.stored.isValid())
            memory->writeValue(kSizeKey, c.stored);
        const FontProperties font(memory);
        EXPECT_EQ(font.height(), c.height);
        EXPECT_EQ(font.faceName(), QStringLiteral("Arial"));
    }
    auto memory = std::make_shared<ApplicationMemory>();
    memory->writeString(kFaceKey, QStringLiteral("Grüne Schrift"));
    EXPECT_EQ(FontProperties(memory).faceName(), QStringLiteral("Grüne Schrift"));
    // A null memory pointer is allowed and gives the same values as the default constructor.
    EXPECT_TRUE(sameValues(FontProperties(std::shared_ptr<IApplicationMemory>()), FontProperties()));
}

TEST(FontPropertiesTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    FontProperties expected;
    fillGoldenValues(expected);
    FontProperties fresh;
    expectGoldenFile<IFontProperties>("FontProperties.json", expected, fresh);
}

TEST(FontPropertiesTests, AssignmentAndCopiesEmitAtMostOnce)
{
    FontProperties font;
    SignalCounter counter(font.changedSignal());
    font = FontProperties();
    font.setFaceName(QStringLiteral("Arial"));
    font.applyProperties(nullptr);
    // The font lives on the stack, so the pointer to it gets a deleter that does nothing; the
    // usual one would delete a local object. This is the self-assignment case.
    font.applyProperties(std::shared_ptr<const IFontProperties>(&font, [](const IFontProperties*) {}));
    EXPECT_EQ(counter.count(), 0);

    auto other = std::make_shared<FontProperties>();
    other->setHeight(20);
    other->setItalic(1);
    other->setFaceName(QStringLiteral("Verdana"));
    // Height, italic and face name change together, yet listeners get one emission, not three.
    font.applyProperties(other);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(font, *other));

    const auto copied = font.copy();
    EXPECT_TRUE(sameValues(*copied, font));
    copied->setHeight(30);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(font.height(), 20);
}

TEST(FontPropertiesTests, NamesTheKeyOfBadValues)
{
    LogCapture capture;
    const struct
    {
        // The numbers lie just outside what a field takes: 4294967296 is one more than the
        // 0xffffffff that the golden values use for the color.
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"italic": 300})", "italic"},      {R"({"quality": -1})", "quality"},  {R"({"color": -1})", "color"},
        {R"({"color": 4294967296})", "color"}, {R"({"faceName": 5})", "faceName"}, {R"({"height": "14"})", "height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        FontProperties font;
        const std::string message = thrownMessage<BaseException>([&] { readJson(font, Json::parse(c.json)); });
        EXPECT_THAT(message, HasSubstr(std::string("Failed to deserialize Framework B property '") + c.key + "'"));
        // A refused value leaves the font with its defaults, not with a truncated number such as
        // 300 cut to 44.
        EXPECT_TRUE(sameValues(font, FontProperties()));
    }
}

} // namespace
} // namespace JXV::worksheet::model::test
