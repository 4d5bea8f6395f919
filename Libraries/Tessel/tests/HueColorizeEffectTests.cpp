/*
 * Checks an effect that tints an image from a hue, a saturation and a brightness, along with its
 * signals and its JSON form. process() multiplies a pixel's gray level by a gain, taken from the
 * brightness and the caller's mean, and spreads the result over the channels of the tint. The
 * image tests use tiny pictures and compare exact channel values, so rounding and the point of
 * clamping are fixed too.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/IHueColorizeEffect.h>
#include <Tessel/HueColorizeEffect.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// NaN compares false with every number, so a test such as mean <= 0 would not catch it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QImage onePixel(QRgb pixel, QImage::Format format)
{
    QImage image(QSize(1, 1), format);
    image.setPixel(0, 0, pixel);
    return image;
}

QRgb colourised(const HueColorizeEffect& effect, QRgb pixel, double mean,
                QImage::Format format = QImage::Format_RGB32)
{
    return effect.process(onePixel(pixel, format), mean).pixel(0, 0);
}

} // namespace

TEST(HueColorizeEffectTest, GrayLevelsAreScaledToTheBrightnessAndTintedPerChannel)
{
    struct Case
    {
        const char* name;
        std::array<double, 3> hueSaturationBrightness;
        // Coloured input is weighted as by qGray(): pure red gives 255 · 11 / 32 = 87, not the
        // plain average 85.
        QRgb input;
        // The hue-only rows turn 100 into 150 for means of 51 and 7 alike, so that form ignores
        // the mean.
        double mean;
        QRgb expected;
    };
    // For a usable mean the gain is brightness · 255 / mean, and fractions are cut off. Brightness
    // 0.5 and mean 100 give 1.275, so gray 100 becomes 127.5 and is stored as 127. Gray 255
    // becomes 325, which is clamped only after the tint: 325 · 128 / 255 is 163, where clamping
    // first would give 128.
    const std::vector<Case> cases = {
        {"mean 51 reaches full red", {0.0, 1.0, 1.0}, qRgb(51, 51, 51), 51, qRgb(255, 0, 0)},
        {"100 times 2.55 stays below 255", {0.0, 1.0, 1.0}, qRgb(100, 100, 100), 100,
         qRgb(254, 0, 0)},
        {"brightness half: level 127", {0.0, 1.0, 0.5}, qRgb(100, 100, 100), 100, qRgb(127, 0, 0)},
        {"brightness half: 325 clamps", {0.0, 1.0, 0.5}, qRgb(255, 255, 255), 100, qRgb(255, 0, 0)},
        // Saturation 0.498 tints (255, 128, 128): 325 · 128 / 255 = 163.
        {"brightness half: channel 128 gives 163", {0.0, 0.498, 0.5}, qRgb(255, 255, 255), 100,
         qRgb(255, 163, 163)},
        {"no hue: white tint", {-1.0, 0.0, 1.0}, qRgb(51, 51, 51), 51, qRgb(255, 255, 255)},
        {"no hue at half gain", {-1.0, 0.0, 0.5}, qRgb(40, 40, 40), 51, qRgb(100, 100, 100)},
        {"hue-only form", {1.0 / 3.0, -1.0, 1.0}, qRgb(100, 100, 100), 51, qRgb(0, 150, 0)},
        {"hue-only by brightness", {1.0 / 3.0, 0.2, -1.0}, qRgb(100, 100, 100), 7, qRgb(0, 150, 0)},
        {"mean 0 keeps gain 1", {0.0, 1.0, 0.2}, qRgb(90, 90, 90), 0, qRgb(90, 0, 0)},
        {"mean NaN keeps gain 1", {0.0, 1.0, 0.2}, qRgb(90, 90, 90), kNaN, qRgb(90, 0, 0)},
        {"negative mean keeps gain 1", {0.0, 1.0, 0.2}, qRgb(90, 90, 90), -5, qRgb(90, 0, 0)},
        {"gray level by weights", {-1.0, 0.0, 1.0}, qRgb(255, 0, 0), 255, qRgb(87, 87, 87)},
        {"hue out of range paints black", {1.5, 1.0, 1.0}, qRgb(200, 200, 200), 100, qRgb(0, 0, 0)},
        {"huge gain clamps", {0.0, 1.0, 1e6}, qRgb(200, 200, 200), 1e-6, qRgb(255, 0, 0)},
        {"infinite brightness counts as gain 1", {0.0, 1.0, std::numeric_limits<double>::infinity()},
         qRgb(90, 90, 90), 100, qRgb(90, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& [hue, saturation, brightness] = c.hueSaturationBrightness;
        const QRgb result = colourised(HueColorizeEffect(hue, saturation, brightness), c.input, c.mean);
        EXPECT_EQ(result, c.expected) << std::hex << result;
    }
}

TEST(HueColorizeEffectTest, AlphaIsKeptAndPremultipliedPicturesComeBackPremultiplied)
{
    const HueColorizeEffect red(0.0, 1.0, 1.0);
    const QImage straight = onePixel(qRgba(51, 51, 51, 128), QImage::Format_ARGB32);
    const QImage straightOut = red.process(straight, 51);
    EXPECT_EQ(straightOut.format(), QImage::Format_ARGB32);
    EXPECT_EQ(straightOut.pixel(0, 0), qRgba(255, 0, 0, 128));

    // At alpha 128 the premultiplied gray is 26, not 51. Scaling it directly by the gain of 5
    // would give 130, more than the alpha allows, so the colour has to be divided out first and
    // multiplied in again, which gives a red of 128.
    const QImage premultiplied = onePixel(qPremultiply(qRgba(51, 51, 51, 128)), QImage::Format_ARGB32_Premultiplied);
    const QImage premultipliedOut = red.process(premultiplied, 51);
    EXPECT_EQ(premultipliedOut.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(premultipliedOut.pixel(0, 0), qPremultiply(qRgba(255, 0, 0, 128)));
    EXPECT_EQ(red.process(onePixel(0u, QImage::Format_ARGB32_Premultiplied), 51).pixel(0, 0), 0u);

    QImage opaque = onePixel(qRgb(51, 51, 51), QImage::Format_RGB32);
    const QImage opaqueOut = red.process(opaque, 51);
    EXPECT_EQ(opaqueOut.format(), QImage::Format_RGB32);
    EXPECT_EQ(qAlpha(opaqueOut.pixel(0, 0)), 255);
    EXPECT_EQ(opaque.pixel(0, 0), qRgb(51, 51, 51)) << "the input is left as it was";

    // Grayscale cannot hold the tint, so another format comes back. The second pixel shows that
    // the row is handled past its start.
    QImage gray(QSize(2, 1), QImage::Format_Grayscale8);
    gray.fill(QColor(51, 51, 51));
    const QImage grayOut = red.process(gray, 51);
    EXPECT_EQ(grayOut.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(grayOut.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(red.process(QImage(), 51).isNull());
}

// QColor reports a hue of -1 for a gray, and the effect keeps it. This does not select the
// hue-only form, which a negative saturation does.
TEST(HueColorizeEffectTest, ColourConstructorTakesTheHsvValues)
{
    const HueColorizeEffect red{QColor(Qt::red)};
    EXPECT_EQ(red.hueValue(), 0.0);
    EXPECT_EQ(red.saturationValue(), 1.0);
    EXPECT_EQ(red.brightnessValue(), 1.0);
    const HueColorizeEffect gray{QColor(128, 128, 128)};
    EXPECT_EQ(gray.hueValue(), -1.0);
    EXPECT_EQ(gray.saturationValue(), 0.0);
    EXPECT_NEAR(gray.brightnessValue(), 0.5, 0.01);
    EXPECT_FALSE(gray.useOldHueOnlyFormat());
    EXPECT_TRUE(HueColorizeEffect(0.2, -1.0, 1.0).useOldHueOnlyFormat());
}

TEST(HueColorizeEffectTest, SettersEmitOnlyOnAChangeAndAssignmentOnce)
{
    HueColorizeEffect effect(0.5, 1.0, 1.0);
    const HueColorizeEffect other(0.1, 0.2, 0.3);
    // The steps share one effect, so their order matters: the three that set the same value need
    // the constructor's values still in place. Assignment changes three values but emits once.
    // Reading emits nothing, although the file's values differ from those just assigned.
    auto steps = std::vector<EmissionStep>{
        {"same hue", [&] { effect.setHueValue(0.5); }, 0},
        {"same saturation", [&] { effect.setSaturationValue(1.0); }, 0},
        {"same brightness", [&] { effect.setBrightnessValue(1.0); }, 0},
        {"new hue", [&] { effect.setHueValue(0.6); }, 1},
        {"new saturation", [&] { effect.setSaturationValue(0.7); }, 1},
        {"new brightness", [&] { effect.setBrightnessValue(0.8); }, 1},
        {"assigned one differing in all three", [&] { effect = other; }, 1},
        {"assigned the equal", [&] { effect = other; }, 0},
        {"reading", [&] { readJson(effect, readGolden("HueColorizeEffect.json")); }, 0},
    };
    // Both changes add to the current value, so they alter it whatever the earlier steps have left
    // behind.
    const auto hold = holdSteps(
        effect.changedSignal(), [&] { effect.setHueValue(effect.hueValue() + 0.01); },
        [&] { effect.setBrightnessValue(effect.brightnessValue() + 0.01); });
    steps.insert(steps.end(), hold.begin(), hold.end());
    expectEmissions(effect.changedSignal(), steps);
    EXPECT_EQ(other.hueValue(), 0.1);
}

TEST(HueColorizeEffectTest, GoldenFileReadsBackByTypeIdAndByRunTimeName)
{
    const HueColorizeEffect expected(0.25, 0.75, 0.5);
    HueColorizeEffect fresh;
    expectGoldenFile<IHueColorizeEffect>("HueColorizeEffect.json", expected, fresh);
    EXPECT_EQ(writeJson(HueColorizeEffect()).dump(),
              R"json({"$(type)":"HueColorizeEffect","hueValue":0.5,"saturationValue":1.0,"brightnessValue":1.0})json");

    // The run-time name depends on the compiler, so it is taken from typeid and not spelled out.
    // Whole numbers are accepted, and a brightness of 2 is kept without clamping.
    const auto byName = readThroughFactory<IHueColorizeEffect>(Json{
        {"$(type)", typeid(HueColorizeEffect).name()}, {"hueValue", 1}, {"saturationValue", 0}, {"brightnessValue", 2}});
    ASSERT_TRUE(byName);
    EXPECT_TRUE(sameValues(*byName, HueColorizeEffect(1.0, 0.0, 2.0)));
    const auto partial = readThroughFactory<IHueColorizeEffect>(Json{{"$(type)", "HueColorizeEffect"}, {"hueValue", 0.1}});
    ASSERT_TRUE(partial);
    EXPECT_TRUE(sameValues(*partial, HueColorizeEffect(0.1))) << "missing keys keep the defaults";
}

TEST(HueColorizeEffectTest, NonNumbersAreRefusedByKeyAndNonFiniteValuesAreNotSaved)
{
    // Nothing is converted on the way in: true does not count as 1, and an array holding one
    // number is not unpacked.
    expectBadValuesRefused<HueColorizeEffect>({{"hueValue", "0.5", "type must be number, but is string"},
                                               {"saturationValue", nullptr, "type must be number, but is null"},
                                               {"brightnessValue", true, "number"},
                                               {"brightnessValue", Json::array({1}), "number"}});
    // The constructor accepts infinity, so the refusal comes on saving, as JSON has no number for
    // it.
    const HueColorizeEffect broken(std::numeric_limits<double>::infinity());
    const std::string message = thrownMessage<BaseException>([&] { broken.toJson(JsonPointer(), nullptr); });
    EXPECT_NE(message.find("hueValue"), std::string::npos) << message;
}
