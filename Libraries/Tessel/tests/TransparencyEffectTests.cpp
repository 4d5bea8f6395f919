/*
 * Tests an effect that turns an image into ARGB32 with its alpha scaled by one minus a stored
 * transparency, while the colours stay. The transparency is kept as given, even when it is NaN or
 * far out of range; just the opacity derived from it is bounded to 0 to 1. The pixel tests compare
 * results with fixed values, with QPainter, and between input formats. The remaining tests cover
 * change signals, the JSON form and refused values.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/ITransparencyEffect.h>
#include <Tessel/impl/TransparencyEffect.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <functional>
#include <limits>
#include <typeinfo>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// NaN compares unequal to everything, itself included, so it can't be checked with EXPECT_EQ and
// it looks like a change to a setter that compares values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QImage filled(QSize size, QImage::Format format, const QColor& color)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// Each pixel byte is index 0, which the colour table maps to red. Code that took the bytes for
// colours would see black.
QImage indexedRed()
{
    QImage image(QSize(3, 2), QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0)});
    image.fill(0);
    return image;
}

} // namespace

TEST(TransparencyEffectTest, ProcessDrawsEveryInputAsArgb32AtTheOpacityLeft)
{
    struct Case
    {
        const char* name;
        QImage input;
        double transparency;
        int alpha;
        // An invalid colour switches the colour check off; the rows that expect alpha 0 use it.
        QColor colour;
    };
    const QColor red(255, 0, 0);
    const QImage opaqueRed = filled(QSize(4, 3), QImage::Format_RGB32, red);
    // Expected alphas are the input's alpha times the opacity: a transparency of 0.25 gives 255 *
    // 0.75 = 191.25, so 191, and the half green gives 128 * 0.5 = 64. Negative values and NaN draw
    // opaque, while values above 1 and positive infinity draw nothing.
    const std::vector<Case> cases = {
        {"a quarter", opaqueRed, 0.25, 191, red},
        {"none", opaqueRed, 0.0, 255, red},
        {"whole", opaqueRed, 1.0, 0, QColor()},
        {"more than whole", opaqueRed, 1.7, 0, QColor()},
        {"negative", opaqueRed, -0.5, 255, red},
        {"NaN draws opaque", opaqueRed, kNaN, 255, red},
        {"+inf", opaqueRed, kInfinity, 0, QColor()},
        {"-inf", opaqueRed, -kInfinity, 255, red},
        {"premultiplied half green", filled(QSize(2, 2), QImage::Format_ARGB32_Premultiplied, QColor(0, 255, 0, 128)),
         0.5, 64, QColor(0, 255, 0)},
        {"indexed", indexedRed(), 0.25, 191, red},
        {"grey", filled(QSize(5, 1), QImage::Format_Grayscale8, QColor(128, 128, 128)), 0.25, 191,
         QColor(128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to be a deep copy, because a plain QImage copy would share its pixels with the
        // input.
        const QImage before = c.input.copy();
        const QImage result = TransparencyEffect(c.transparency).process(c.input);
        EXPECT_EQ(result.format(), QImage::Format_ARGB32);
        EXPECT_EQ(result.size(), c.input.size());
        EXPECT_EQ(c.input, before) << "the input is left as it was";
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                const QColor pixel = result.pixelColor(x, y);
                EXPECT_NEAR(pixel.alpha(), c.alpha, 1) << x << "," << y;
                if (c.colour.isValid()) {
                    // Colours get a wider tolerance than alpha, since premultiplied input is
                    // rounded once when stored and again when its colour is recovered.
                    EXPECT_NEAR(pixel.red(), c.colour.red(), 2);
                    EXPECT_NEAR(pixel.green(), c.colour.green(), 2);
                    EXPECT_NEAR(pixel.blue(), c.colour.blue(), 2);
                }
            }
        }
    }
}

TEST(TransparencyEffectTest, FaintAndHalfTransparentPixelsKeepTheirColour)
{
    struct Case
    {
        QRgb pixel;
        double transparency;
        QRgb expected;
    };
    // These results are compared exactly, so they pin the integer rounding. Plain arithmetic for
    // the first row gives 255 * 0.01 = 2.55, yet 1 is expected, while 60 at 0.9 gives 6. The last
    // two rows end with alpha 0 and must still keep their red, green and blue.
    const std::vector<Case> cases = {
        {qRgba(10, 200, 30, 255), 0.99, qRgba(10, 200, 30, 1)},
        {qRgba(10, 200, 30, 255), 0.25, qRgba(10, 200, 30, 191)},
        {qRgba(120, 130, 140, 3), 0.5, qRgba(120, 130, 140, 1)},
        {qRgba(200, 180, 170, 128), 0.75, qRgba(200, 180, 170, 32)},
        {qRgba(90, 90, 91, 1), 0.0, qRgba(90, 90, 91, 1)},
        {qRgba(17, 34, 51, 60), 0.9, qRgba(17, 34, 51, 6)},
        {qRgba(33, 66, 99, 0), 0.5, qRgba(33, 66, 99, 0)},
        {qRgba(77, 150, 211, 200), 1.0, qRgba(77, 150, 211, 0)},
    };
    // ARGB32 is not premultiplied, so even a pixel with alpha 0 or 1 can hold its full colour. A
    // premultiplied row would lose these colours before the effect ran.
    QImage row(QSize(static_cast<int>(cases.size()), 1), QImage::Format_ARGB32);
    for (std::size_t i = 0; i < cases.size(); ++i)
        row.setPixel(static_cast<int>(i), 0, cases[i].pixel);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Every case processes the whole row with its own transparency, but just the pixel with
        // the same index is compared.
        const QImage result = TransparencyEffect(cases[i].transparency).process(row);
        const QRgb got = result.pixel(static_cast<int>(i), 0);
        EXPECT_EQ(got, cases[i].expected) << "case " << i << ": " << qRed(got) << "," << qGreen(got) << ","
                                          << qBlue(got) << "," << qAlpha(got);
    }
}

// The alpha a picture gets is the one a painter at that opacity gives it, within the painter's rounding.
TEST(TransparencyEffectTest, AlphasFollowThePaintersOpacity)
{
    // The column number is also the alpha, so one row covers all 256 values.
    QImage ramp(QSize(256, 1), QImage::Format_ARGB32);
    for (int alpha = 0; alpha < 256; ++alpha)
        ramp.setPixel(alpha, 0, qRgba(40, 90, 160, alpha));
    for (const double transparency : {0.0, 0.01, 0.1, 0.25, 0.333, 0.5, 0.66, 0.9, 0.99, 0.999}) {
        // The target starts fully transparent, so what the painter leaves behind is the source
        // alpha scaled by the opacity, with nothing of a background mixed in.
        QImage painted(ramp.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        painter.setOpacity(1.0 - transparency);
        painter.drawImage(QPoint(0, 0), ramp);
        // Painting has to be finished before the pixels of the target are read.
        painter.end();
        const QImage result = TransparencyEffect(transparency).process(ramp);
        for (int alpha = 0; alpha < 256; ++alpha)
            EXPECT_NEAR(qAlpha(result.pixel(alpha, 0)), qAlpha(painted.pixel(alpha, 0)), 1)
                << "alpha " << alpha << " at transparency " << transparency;
    }
}

// The common formats are read straight into the result, the rest after a conversion: both roads
// must give the same pixels, over every alpha and a width that is no multiple of a vector's.
TEST(TransparencyEffectTest, EveryRoadGivesTheSamePixelsAndKeepsTheDescription)
{
    // In the first row the alpha is x & 0xff, so columns 0 to 255 hold each value once. 261 is 32
    // * 8 + 5, which leaves 5 pixels over after groups of four, eight or more and so exercises the
    // end of a row.
    constexpr int width = 261;
    QImage varied(QSize(width, 3), QImage::Format_ARGB32);
    for (int y = 0; y < varied.height(); ++y)
        for (int x = 0; x < width; ++x)
            varied.setPixel(x, y, qRgba((x * 7) & 0xff, (y * 90 + x) & 0xff, (x * 13) & 0xff, (x + y * 85) & 0xff));
    // RGB32 promises opaque pixels whatever its top byte holds.
    QImage opaque(QSize(width, 2), QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        // Writing through the scan line puts x & 0xff into the unused top byte as it is. Column 0
        // therefore holds 0 there and must still come out as opaque red, green and blue.
        auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba((x * 3) & 0xff, (x * 5 + y) & 0xff, (x * 11) & 0xff, x & 0xff);
    }
    struct Case
    {
        const char* name;
        QImage direct;
        QImage converted;
    };
    const std::vector<Case> cases = {
        {"ARGB32 over RGBA8888", varied, varied.convertToFormat(QImage::Format_RGBA8888)},
        {"RGB32 over RGB888", opaque, opaque.convertToFormat(QImage::Format_RGB888)},
    };
    for (const Case& c : cases) {
        for (const double transparency : {0.0, 0.25, 0.6, 0.99, 1.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(transparency));
            const QImage direct = TransparencyEffect(transparency).process(c.direct);
            const QImage converted = TransparencyEffect(transparency).process(c.converted);
            ASSERT_EQ(direct.format(), QImage::Format_ARGB32);
            ASSERT_EQ(converted.format(), QImage::Format_ARGB32);
            EXPECT_EQ(direct, converted);
            // Column 260 of the second row is the very last of its line, where a loop working in
            // groups could stop short. The mask removes the alpha, which the effect is meant to
            // change; the colour must survive even a transparency of 1.0.
            const QRgb in = c.direct.convertToFormat(QImage::Format_ARGB32).pixel(width - 1, 1);
            EXPECT_EQ(direct.pixel(width - 1, 1) & RGB_MASK, in & RGB_MASK) << "the last pixel keeps its colour";
        }
    }

    QImage described = opaque;
    described.setDotsPerMeterX(5906);
    described.setDotsPerMeterY(2953);
    described.setOffset(QPoint(3, -4));
    described.setText(QStringLiteral("Author"), QStringLiteral("someone"));
    // RGB32 takes the direct road and RGB888 the converting one, so resolution, offset and text
    // have to be carried over on both.
    for (const QImage& input : {described, described.convertToFormat(QImage::Format_RGB888)}) {
        const QImage result = TransparencyEffect(0.5).process(input);
        EXPECT_EQ(result.dotsPerMeterX(), 5906);
        EXPECT_EQ(result.dotsPerMeterY(), 2953);
        EXPECT_EQ(result.offset(), QPoint(3, -4));
        EXPECT_EQ(result.text(QStringLiteral("Author")), QStringLiteral("someone"));
    }
}

TEST(TransparencyEffectTest, ProcessKeepsThePixelRatioAndGivesNothingForNothing)
{
    QImage sharp = filled(QSize(8, 6), QImage::Format_RGB32, Qt::blue);
    // At a ratio of 2 the 8 by 6 pixels stand for a logical size of 4 by 3. Code that mixed the
    // two sizes would fill just the upper left quarter, and pixel (7, 5) lies outside it.
    sharp.setDevicePixelRatio(2.0);
    const QImage result = TransparencyEffect(0.5).process(sharp);
    EXPECT_EQ(result.devicePixelRatioF(), 2.0);
    EXPECT_EQ(result.size(), QSize(8, 6));
    EXPECT_NEAR(result.pixelColor(7, 5).alpha(), 128, 1) << "the whole image is drawn, not a quarter of it";

    EXPECT_TRUE(TransparencyEffect(0.5).process(QImage()).isNull());
    // A QImage with a zero side is null as well, so both calls must return a null image.
    EXPECT_TRUE(TransparencyEffect(0.5).process(QImage(QSize(0, 4), QImage::Format_RGB32)).isNull());
}

TEST(TransparencyEffectTest, OpacityIsBoundedAndDefinedForEveryTransparency)
{
    const std::vector<std::pair<double, double>> cases = {
        {0.25, 0.75}, {0.0, 1.0}, {1.0, 0.0}, {1.7, 0.0}, {-0.5, 1.0}, {kNaN, 1.0}, {kInfinity, 0.0}, {-kInfinity, 1.0}};
    for (const auto& [transparency, opacity] : cases) {
        const TransparencyEffect effect(transparency);
        EXPECT_EQ(effect.opacity(), opacity) << transparency;
        // A stored NaN would fail an equality check even when it was kept correctly.
        if (!std::isnan(transparency)) {
            EXPECT_EQ(effect.transparency(), transparency) << "stored as given";
        }
    }
}

TEST(TransparencyEffectTest, SetterAndAssignmentEmitOnlyOnAChange)
{
    TransparencyEffect effect(0.25);
    const TransparencyEffect same(0.25);
    const TransparencyEffect other(0.5);
    // The steps share one effect and build on each other. 1.5 is stored without being bounded, and
    // setting NaN twice emits twice because NaN never equals the stored NaN. Reading JSON changes
    // the value to 0.75 without a signal, and the hold steps start from there.
    auto steps = std::vector<EmissionStep>{
        {"equal", [&] { effect.setTransparency(0.25); }, 0},
        {"new", [&] { effect.setTransparency(1.5); }, 1},
        {"NaN", [&] { effect.setTransparency(kNaN); }, 1},
        {"NaN again", [&] { effect.setTransparency(kNaN); }, 1},
        {"assigned back", [&] { effect = same; }, 1},
        {"assigned the equal", [&] { effect = same; }, 0},
        {"assigned another", [&] { effect = other; }, 1},
        {"reading its key", [&] { readJson(effect, Json{{"transparency", 0.75}}); }, 0},
    };
    // Both actions add to the current value, so each call is a real change however often the steps
    // repeat it.
    const auto hold = holdSteps(
        effect.changedSignal(), [&] { effect.setTransparency(effect.transparency() + 1); },
        [&] { effect.setTransparency(effect.transparency() + 2); });
    steps.insert(steps.end(), hold.begin(), hold.end());
    expectEmissions(effect.changedSignal(), steps);
    // The silent read left 0.75 and the hold steps add 4 in all, which gives 4.75. This also
    // proves that the read took effect.
    EXPECT_EQ(effect.transparency(), 4.75);
    EXPECT_EQ(other.transparency(), 0.5);
}

TEST(TransparencyEffectTest, GoldenFileReadsBackByTypeIdAndByRunTimeName)
{
    const TransparencyEffect expected(0.25);
    TransparencyEffect fresh;
    expectGoldenFile<ITransparencyEffect>("TransparencyEffect.json", expected, fresh);
    EXPECT_TRUE(TransparencyEffect(0.4) == static_cast<const ITransparencyEffect&>(TransparencyEffect(0.4)));
    EXPECT_FALSE(TransparencyEffect(0.4) == static_cast<const ITransparencyEffect&>(expected));

    // The name is taken from typeid because its spelling differs between compilers; the factory
    // must accept it next to the plain type id.
    const auto byName = readThroughFactory<ITransparencyEffect>(
        Json{{"$(type)", typeid(TransparencyEffect).name()}, {"transparency", 0.4}});
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->transparency(), 0.4);
    const auto unset = readThroughFactory<ITransparencyEffect>(Json{{"$(type)", "TransparencyEffect"}});
    ASSERT_TRUE(unset);
    EXPECT_EQ(unset->transparency(), 0.0) << "made with the default before its keys are read";
}

TEST(TransparencyEffectTest, BadValuesAreRefusedByKeyAndNonFiniteOnesAreNotSaved)
{
    // Documents nest no deeper than the reader's limit, so the value tried is as deep as a document gets.
    Json deep = Json::array();
    // Each round wraps one more array around the value, so the result is 501 arrays deep and must
    // be refused for its type like the simpler values.
    for (int depth = 0; depth < 500; ++depth)
        deep = Json::array({std::move(deep)});
    expectBadValuesRefused<TransparencyEffect>({{"transparency", "0.5", "number"},
                                                {"transparency", nullptr, "number"},
                                                {"transparency", true, "number"},
                                                {"transparency", Json::object(), "number"},
                                                {"transparency", deep, "number"}});

    // This goes in as text because the parser itself has to refuse the depth, before any effect is
    // involved.
    const std::string tooDeep = R"json({"$(type)": "TransparencyEffect", "transparency": )json" + std::string(10000, '[') +
                                std::string(10000, ']') + "}";
    EXPECT_THROW(serialization::parseJson(tooDeep), BaseException);

    TransparencyEffect huge;
    // 1e300 is finite, so it is read and stored unchanged; just the opacity is cut, to 0.
    readJson(huge, Json{{"transparency", 1e300}});
    EXPECT_EQ(huge.transparency(), 1e300);
    EXPECT_EQ(huge.opacity(), 0.0);
    expectMissingKeysKeepValues(huge);

    // JSON has no number for NaN or the infinities, so writing must throw and name the key instead
    // of saving something that cannot be read back.
    for (double value : {kNaN, kInfinity, -kInfinity}) {
        const TransparencyEffect broken(value);
        const std::string message = thrownMessage<BaseException>([&] { broken.toJson(JsonPointer(), nullptr); });
        EXPECT_NE(message.find("transparency"), std::string::npos) << message;
        EXPECT_NE(message.find("non-finite"), std::string::npos) << message;
    }
}
