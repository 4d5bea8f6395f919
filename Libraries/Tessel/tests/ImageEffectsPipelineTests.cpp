/*
 * Exercises the image effects pipeline through its public calls and compares JSON text, signature
 * keys, emitted signals and processed pixels with expected values. Settings arrive by setter, by
 * JSON or by assignment, and the same rules hold for each way: an effect already held stays the
 * same object and takes over the new values, and a crop change is announced before the general
 * change. The picture tests send small images with hand-computed results through process, and the
 * last test repeats the main rules on seeded random input.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/CropEffect.h>
#include <Tessel/HueColorizeEffect.h>
#include <Tessel/impl/ImageEffectsPipeline.h>
#include <Tessel/impl/TransparencyEffect.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Large enough that no picture of these tests is reduced.
const QSize kLargeDisplay(1000000, 1000000);

// QImage::fill with a number writes the raw pixel value, so the colour fits the 32-bit formats
// that the callers pass. With the default RGB32 the alpha byte has no meaning; pass ARGB32 where
// the alpha matters.
QImage filledPicture(QSize size, QRgb pixel, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(pixel);
    return image;
}

// The settings of the golden file: every flag but one and every effect.
void setFully(ImageEffectsPipeline& pipeline)
{
    // The vertical mirror stays off, so a test can switch it on as a visible difference from the
    // golden values. The colorize flag has to be on for the hue to appear in the signature key.
    pipeline.setMirrorHorizontally(true);
    pipeline.setShowAsTransparent(true);
    pipeline.setShowColorizeEffect(true);
    pipeline.setCropEffect(std::make_shared<CropEffect>(QRect(10, 20, 100, 50), QSize(640, 480)));
    pipeline.setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.25, 0.75, 0.5));
    pipeline.setTransparencyEffect(std::make_shared<TransparencyEffect>(0.25));
}

// Counts the change signal and the crop change signal, and the order they came in.
class PipelineSignals
{
public:
    // Both slots capture this, so the object has to stay where it was built; after a move they
    // would still write to the old address. K marks the crop signal and C the general one.
    explicit PipelineSignals(IImageEffectsPipeline& pipeline)
        : m_change(pipeline.changedSignal().connect([this] { m_order += "C"; })),
          m_crop(pipeline.cropEffectChangedSignal().connect([this] { m_order += "K"; }))
    {
    }
    // Empties the record while returning it, so the next call reports only what was emitted in
    // between.
    std::string take() { return std::exchange(m_order, std::string()); }

private:
    // Declared before the connections, so it exists when they are made and is destroyed after they
    // are cut.
    std::string m_order;
    nod::scoped_connection m_change;
    nod::scoped_connection m_crop;
};

} // namespace

TEST(ImageEffectsPipelineTest, GoldenFilesReadBackEqualThroughTheFactoryManager)
{
    const ImageEffectsPipeline empty;
    ImageEffectsPipeline full;
    setFully(full);
    // The first entry spells out the pair type because the element type of the list is deduced
    // from it; the second is a bare brace list and gives nothing to deduce from.
    for (const auto& [file, expected] : {std::pair<const char*, const ImageEffectsPipeline*>{
                                             "ImageEffectsPipelineDefault.json", &empty},
                                         {"ImageEffectsPipeline.json", &full}}) {
        SCOPED_TRACE(file);
        const Json golden = readGolden(file);
        // Both directions are held against the same text: writing has to reproduce the golden
        // file, and reading it has to give back the values. Comparing the dumps also catches an
        // extra key in the output.
        EXPECT_EQ(writeJsonShared(*expected).dump(), golden.dump());
        const auto read = readThroughFactory<IImageEffectsPipeline>(golden);
        ASSERT_TRUE(read);
        const IImageEffectsPipeline& object = *read;
        // typeid on a reference yields the dynamic type, so this shows that the factory made the
        // concrete class behind the interface.
        EXPECT_EQ(typeid(object), typeid(ImageEffectsPipeline));
        EXPECT_TRUE(sameValues(object, *expected));
        EXPECT_EQ(object.getSignatureKey(), expected->getSignatureKey());
    }
    // Guards the comparison itself: if sameValues were true for two different pipelines, the
    // checks in the loop would prove nothing.
    EXPECT_FALSE(sameValues(full, empty));
    // The type key also accepts the name that typeid gives. That name depends on the compiler, so
    // it is asked for here and not written out.
    const auto byName = readThroughFactory<IImageEffectsPipeline>(
        Json{{"$(type)", typeid(ImageEffectsPipeline).name()}, {"mirrorVertically", true}});
    ASSERT_TRUE(byName);
    EXPECT_TRUE(byName->mirrorVertically());
}

TEST(ImageEffectsPipelineTest, ReadingHandsEachEffectKeyToItsSetter)
{
    ImageEffectsPipeline pipeline;
    setFully(pipeline);
    // Kept to compare identity after the read: other code may hold this pointer, and it has to go
    // on showing the pipeline's crop.
    const auto heldCrop = pipeline.cropEffect();
    Json json = readGolden("ImageEffectsPipeline.json");
    // The rectangle is stored as a nested point followed by width and height, so [[1, 2], 3, 4]
    // reads as QRect(1, 2, 3, 4).
    json["cropEffect"]["cropRect"] = Json::array({Json::array({1, 2}), 3, 4});
    json.erase("hueColorizeEffect");
    json["mirrorVertically"] = true;

    // Connected after setFully, so only the signals of the read are recorded. The crop gives K and
    // C and the missing hue one more C; the transparency in the file equals the held one and adds
    // nothing.
    PipelineSignals signals(pipeline);
    readJsonShared(pipeline, json);
    EXPECT_FALSE(pipeline.hueColorizeEffect()) << "a missing key removes the effect";
    EXPECT_EQ(pipeline.cropEffect(), heldCrop) << "a held effect takes over the values read";
    EXPECT_EQ(heldCrop->cropRect(), QRect(1, 2, 3, 4));
    EXPECT_TRUE(pipeline.mirrorVertically());
    EXPECT_EQ(signals.take(), "KCC") << "the crop's change and the hue's removal; the flag is silent";

    // The crop and transparency keys are missing, so both effects still held are dropped: for
    // effects, a read replaces the state and does not merge into it.
    readJsonShared(pipeline, Json{{"mirrorVertically", true}});
    EXPECT_FALSE(pipeline.cropEffect());
    EXPECT_FALSE(pipeline.transparencyEffect());

    // No crop is held by now, so the read has to create one from the type name and then fails on
    // the text in place of a rectangle. The message has to name the key, so that a broken document
    // can be traced to it.
    const std::string message = thrownMessage<BaseException>(
        [&] { readJsonShared(pipeline, Json{{"cropEffect", {{"$(type)", "CropEffect"}, {"cropRect", "x"}}}}); });
    EXPECT_NE(message.find("cropRect"), std::string::npos) << message;
}

TEST(ImageEffectsPipelineTest, SignatureKeyNamesWhatShapesTheOutput)
{
    struct Case
    {
        const char* name;
        std::function<void(ImageEffectsPipeline&)> set;
        std::string key;
    };
    // The key joins its parts in a fixed order: Mh, Mv, Tr, Cr, Hc, Tra. Tr comes from the
    // show-as-transparent flag, Tra from the transparency effect. Fractions carry six decimals, so
    // 0.25 is written as 0.250000.
    const std::vector<Case> cases = {
        {"nothing", [](ImageEffectsPipeline&) {}, ""},
        {"mirrors and crop",
         [](ImageEffectsPipeline& p) {
             p.setMirrorHorizontally(true);
             p.setMirrorVertically(true);
             // The key holds the edges of the crop and not its size. The right and bottom of a
             // QRect are inclusive, so they are 10 + 100 - 1 = 109 and 20 + 50 - 1 = 69.
             p.setCropEffect(std::make_shared<CropEffect>(QRect(10, 20, 100, 50), QSize(640, 480)));
         },
         "MhMvCr:10/20/109/69"},
        {"hue while shown",
         [](ImageEffectsPipeline& p) {
             // The hue counts only while this flag is on; the next case sets the same effect
             // without the flag and expects an empty key.
             p.setShowColorizeEffect(true);
             p.setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.5, 1.0, 1.0));
         },
         "Hc:0.500000/1.000000/1.000000"},
        {"hue while hidden",
         [](ImageEffectsPipeline& p) { p.setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.5, 1.0, 1.0)); },
         ""},
        {"transparency", [](ImageEffectsPipeline& p) { p.setTransparencyEffect(std::make_shared<TransparencyEffect>(0.25)); },
         "Tra:0.250000"},
        {"everything in order",
         [](ImageEffectsPipeline& p) {
             setFully(p);
             p.setMirrorVertically(true);
         },
         "MhMvTrCr:10/20/109/69Hc:0.250000/0.750000/0.500000Tra:0.250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEffectsPipeline pipeline;
        c.set(pipeline);
        EXPECT_EQ(pipeline.getSignatureKey(), c.key);
    }
}

TEST(ImageEffectsPipelineTest, StepsRunInOrderOnACopy)
{
    // Red tells the column and green the row, so a pixel can be recognised after the steps: (2, 1)
    // holds (20, 100, 0).
    QImage picture(QSize(4, 2), QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            picture.setPixel(x, y, qRgb(10 * x, 100 * y, 0));
    // copy() makes a deep copy, so a step that wrote into the buffer of the caller's picture would
    // show up in the last comparison.
    const QImage before = picture.copy();

    ImageEffectsPipeline plain;
    // Without settings the picture comes back equal, and a null picture comes back null.
    EXPECT_EQ(plain.process(picture, kLargeDisplay), picture);
    EXPECT_TRUE(plain.process(QImage(), kLargeDisplay).isNull());

    ImageEffectsPipeline cropThenMirror;
    // The reference size equals the picture, so the rectangle applies without scaling. It keeps
    // columns 1 and 2 with red 10 and 20, and the mirror puts 20 on the left. The lower row keeps
    // its green of 100, since the mirror is horizontal.
    cropThenMirror.setCropEffect(std::make_shared<CropEffect>(QRect(1, 0, 2, 2), QSize(4, 2)));
    cropThenMirror.setMirrorHorizontally(true);
    const QImage result = cropThenMirror.process(picture, kLargeDisplay);
    ASSERT_EQ(result.size(), QSize(2, 2));
    EXPECT_EQ(result.pixel(0, 0), qRgb(20, 0, 0)) << "cut first, then mirrored";
    EXPECT_EQ(result.pixel(1, 1), qRgb(10, 100, 0));
    EXPECT_EQ(picture, before);
}

TEST(ImageEffectsPipelineTest, NearWhiteTurnsTransparentOnlyInOpaquePictures)
{
    ImageEffectsPipeline pipeline;
    pipeline.setShowAsTransparent(true);
    // The limit lies at 240 in each channel: (240, 240, 240) turns transparent, while a single
    // channel at 239 keeps the pixel opaque.
    QImage picture(QSize(2, 1), QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(240, 240, 240));
    picture.setPixel(1, 0, qRgb(240, 240, 239));
    const QImage result = pipeline.process(picture, kLargeDisplay);
    // RGB32 cannot store alpha, so the result has to come back in another format than the input.
    EXPECT_EQ(result.format(), QImage::Format_ARGB32);
    EXPECT_EQ(result.pixel(0, 0), qRgba(240, 240, 240, 0)) << "the colour stays";
    EXPECT_EQ(result.pixel(1, 0), qRgb(240, 240, 239));

    // One pixel with alpha 254 makes the picture count as translucent, and then even the opaque
    // near-white pixel at (0, 0) is left alone.
    QImage translucent(QSize(2, 1), QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(250, 250, 250, 255));
    translucent.setPixel(1, 0, qRgba(0, 0, 0, 254));
    EXPECT_EQ(pipeline.process(translucent, kLargeDisplay), translucent);
    // The pixels decide and not the format: an ARGB32 picture with alpha 255 throughout counts as
    // opaque, so its white turns transparent.
    const QImage opaqueArgb = filledPicture(QSize(1, 1), qRgba(255, 255, 255, 255), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(pipeline.process(opaqueArgb, kLargeDisplay).pixel(0, 0)), 0);
}

TEST(ImageEffectsPipelineTest, FinePicturesAreReducedTo300PixelsPerInch)
{
    struct Case
    {
        const char* name;
        QSize picture;
        QSize display;
        QSize expected;
    };
    // Display sizes are in hundredths of a millimetre, so 2540 is one inch. The lower of the two
    // resolutions decides: above 350 the picture is scaled to 300, otherwise it is kept. For 800 x
    // 400 on one inch it is 400, the factor is 300 / 400 = 0.75 and the result 600 x 300; for 800
    // x 300 it is 300 and nothing happens. On the 1 x 1 display the computed side is about 0.12
    // pixels, and the result still has one.
    const std::vector<Case> cases = {
        {"3000 at one inch", QSize(3000, 3000), QSize(2540, 2540), QSize(300, 300)},
        {"exactly 350", QSize(350, 350), QSize(2540, 2540), QSize(350, 350)},
        {"351 is reduced", QSize(351, 351), QSize(2540, 2540), QSize(300, 300)},
        {"the smaller resolution counts", QSize(800, 400), QSize(2540, 2540), QSize(600, 300)},
        {"the smaller resolution keeps it", QSize(800, 300), QSize(2540, 2540), QSize(800, 300)},
        {"wide display", QSize(1000, 500), QSize(2540, 1270), QSize(300, 150)},
        {"zero width skips", QSize(1000, 1000), QSize(0, 2540), QSize(1000, 1000)},
        {"negative height skips", QSize(1000, 1000), QSize(2540, -5), QSize(1000, 1000)},
        {"a tiny display keeps a pixel", QSize(1000, 1000), QSize(1, 1), QSize(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEffectsPipeline pipeline;
        EXPECT_EQ(pipeline.process(filledPicture(c.picture, qRgb(1, 2, 3)), c.display).size(), c.expected);
    }
}

TEST(ImageEffectsPipelineTest, MeanGrayLevelIsTakenOnceFromTheUnprocessedPicture)
{
    ImageEffectsPipeline pipeline;
    pipeline.setShowColorizeEffect(true);
    pipeline.setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.0, 1.0, 1.0));
    // Mean 51 over the picture; the crop keeps only the darker half, so a mean taken after the crop
    // would differ.
    QImage first(QSize(2, 1), QImage::Format_RGB32);
    // The mean is (34 + 68) / 2 = 51 and the gain 255 / 51 = 5, so the dark pixel becomes 34 * 5 =
    // 170. A mean of 34, taken after the crop, would give a gain of 7.5 and a red of 255.
    first.setPixel(0, 0, qRgb(34, 34, 34));
    first.setPixel(1, 0, qRgb(68, 68, 68));
    pipeline.setCropEffect(std::make_shared<CropEffect>(QRect(0, 0, 1, 1), QSize(2, 1)));
    EXPECT_EQ(pipeline.process(first, kLargeDisplay).pixel(0, 0), qRgb(170, 0, 0));
    pipeline.resetCropEffect();

    const QImage second = filledPicture(QSize(1, 1), qRgb(51, 51, 51));
    EXPECT_EQ(pipeline.process(second, kLargeDisplay).pixel(0, 0), qRgb(255, 0, 0)) << "the first mean is reused";
    // Assignment copies the settings but not the mean already taken. The copy measures 20 and
    // lifts it to 255; with the mean of 51 carried over, the gain of 5 would give only 100.
    ImageEffectsPipeline copy;
    copy = pipeline;
    EXPECT_EQ(copy.process(filledPicture(QSize(1, 1), qRgb(20, 20, 20)), kLargeDisplay).pixel(0, 0),
              qRgb(255, 0, 0)) << "a copy takes its own mean";

    ImageEffectsPipeline black;
    // The black picture comes first, so the mean is taken from it. The gain stays 1 for the next
    // picture too: 90 * 1 = 90, in red alone because the hue is 0.
    black.setShowColorizeEffect(true);
    black.setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.0, 1.0, 0.2));
    EXPECT_EQ(black.process(filledPicture(QSize(3, 3), qRgb(0, 0, 0)), kLargeDisplay).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(black.process(filledPicture(QSize(1, 1), qRgb(90, 90, 90)), kLargeDisplay).pixel(0, 0),
              qRgb(90, 0, 0)) << "a mean that is not a number leaves the gain at 1";

    // Transparent pixels weigh nothing; half-transparent ones half.
    ImageEffectsPipeline weighted;
    weighted.setShowColorizeEffect(true);
    weighted.setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.0, 1.0, 1.0));
    // The white pixel has alpha 0, so the mean is 51 and the gain 5, which lifts 51 to 255.
    // Counted in full, white would raise the mean to (255 + 51 + 51) / 3 = 119, and the result
    // would be about 109.
    QImage translucent(QSize(3, 1), QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(255, 255, 255, 0));
    translucent.setPixel(1, 0, qRgba(51, 51, 51, 255));
    translucent.setPixel(2, 0, qRgba(51, 51, 51, 128));
    EXPECT_EQ(weighted.process(translucent, kLargeDisplay).pixel(1, 0), qRgb(255, 0, 0));
}

TEST(ImageEffectsPipelineTest, ResetAndTheQuestionsAboutIt)
{
    ImageEffectsPipeline pipeline;
    // The argument decides whether the show-as-transparent flag counts as something to reset.
    pipeline.setShowAsTransparent(true);
    EXPECT_FALSE(pipeline.hasSomethingToReset(false));
    EXPECT_TRUE(pipeline.hasSomethingToReset(true));
    pipeline.setShowAsTransparent(false);
    // The presence of the effect is what counts, even with a transparency of 0.0.
    pipeline.setTransparencyEffect(std::make_shared<TransparencyEffect>(0.0));
    EXPECT_TRUE(pipeline.hasSomethingToReset(false));

    EXPECT_FALSE(pipeline.isCropped());
    pipeline.setCropEffect(std::make_shared<CropEffect>(QRect(0, 0, 640, 480), QSize(640, 480)));
    EXPECT_FALSE(pipeline.isCropped()) << "the full image";
    // Edits the held effect in place, and isCropped follows its current values. One pixel less on
    // the left is enough, since the rectangle no longer covers the reference size.
    pipeline.cropEffect()->setCropRect(QRect(1, 0, 639, 480));
    EXPECT_TRUE(pipeline.isCropped());

    setFully(pipeline);
    // Recording starts after setFully. The first reset reports all it drops together, the crop
    // first and then one general change; the second finds nothing to change.
    PipelineSignals signals(pipeline);
    pipeline.reset();
    EXPECT_EQ(signals.take(), "KC");
    EXPECT_FALSE(pipeline.hasSomethingToReset(true));
    pipeline.reset();
    EXPECT_EQ(signals.take(), "");
}

TEST(ImageEffectsPipelineTest, SettersAndEffectsEmitByKind)
{
    ImageEffectsPipeline pipeline;
    PipelineSignals signals(pipeline);
    // Both effects live outside the steps, so later steps can edit the very objects that the
    // pipeline holds.
    const auto crop = std::make_shared<CropEffect>(QRect(1, 2, 3, 4), QSize(10, 10));
    const auto hue = std::make_shared<HueColorizeEffect>();
    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::string order;
    };
    // The steps share one pipeline and build on one another, so their order matters: the repeated
    // flag is silent only because the step before has set it, and a crop has to be held before
    // another can hand its values to it.
    const std::vector<Step> steps = {
        {"flag", [&] { pipeline.setMirrorHorizontally(true); }, "C"},
        {"same flag", [&] { pipeline.setMirrorHorizontally(true); }, ""},
        {"each flag", [&] {
             // Three setters give three signals; separate calls are not gathered into one.
             pipeline.setMirrorVertically(true);
             pipeline.setShowAsTransparent(true);
             pipeline.setShowColorizeEffect(true);
         }, "CCC"},
        {"crop adopted", [&] { pipeline.setCropEffect(crop); }, "KC"},
        {"same crop", [&] { pipeline.setCropEffect(crop); }, ""},
        {"held crop changes", [&] { crop->setCropRect(QRect(0, 0, 3, 4)); }, "KC"},
        {"another crop's values", [&] {
             // This crop is not adopted. Its values go into the crop already held, which the check
             // after the loop confirms.
             pipeline.setCropEffect(std::make_shared<CropEffect>(QRect(5, 5, 5, 5), QSize(10, 10)));
         }, "KC"},
        {"an equal crop", [&] {
             pipeline.setCropEffect(std::make_shared<CropEffect>(QRect(5, 5, 5, 5), QSize(10, 10)));
         }, ""},
        {"hue adopted", [&] { pipeline.setHueColorizeEffect(hue); }, "C"},
        {"held hue changes", [&] { hue->setHueValue(0.1); }, "C"},
        {"transparency adopted", [&] { pipeline.setTransparencyEffect(std::make_shared<TransparencyEffect>(0.5)); }, "C"},
        {"held transparency changes", [&] { pipeline.transparencyEffect()->setTransparency(0.6); }, "C"},
        {"crop removed by an empty one", [&] { pipeline.setCropEffect(nullptr); }, "KC"},
        {"hue removed", [&] { pipeline.resetHueColorizeEffect(); }, "C"},
        {"removed hue is no longer heard", [&] { hue->setHueValue(0.2); }, ""},
        {"removing nothing", [&] { pipeline.resetCropEffect(); }, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(signals.take(), step.order);
    }
    // Removing the crop and the hue leaves the transparency alone, with the value from the step
    // that edited it in place.
    EXPECT_EQ(pipeline.transparencyEffect()->transparency(), 0.6);
    EXPECT_EQ(crop->cropRect(), QRect(5, 5, 5, 5)) << "the held crop took the values";
}

TEST(ImageEffectsPipelineTest, AssignmentEmitsOnceAndNeverSharesEffects)
{
    ImageEffectsPipeline source;
    setFully(source);
    ImageEffectsPipeline target;
    PipelineSignals signals(target);
    // The target holds no effects yet, so it has to get objects of its own. Flags and three
    // effects change, yet listeners hear one crop signal and one general signal.
    target = source;
    EXPECT_EQ(signals.take(), "KC");
    EXPECT_TRUE(sameValues(target, source));
    EXPECT_EQ(target.getSignatureKey(), source.getSignatureKey());
    EXPECT_NE(target.cropEffect(), source.cropEffect());
    EXPECT_NE(target.hueColorizeEffect(), source.hueColorizeEffect());
    EXPECT_NE(target.transparencyEffect(), source.transparencyEffect());
    // A shared effect would show here twice: the target's crop would follow the source, and the
    // recorder on the target would hear the change.
    source.cropEffect()->setCropRect(QRect(0, 0, 1, 1));
    EXPECT_EQ(target.cropEffect()->cropRect(), QRect(10, 20, 100, 50));
    EXPECT_EQ(signals.take(), "");

    // With effects on both sides the held ones take the values; an absent one removes.
    const auto heldCrop = target.cropEffect();
    // The source now differs in its crop and lacks the transparency; both differences reach the
    // target with one pair of signals.
    source.resetTransparencyEffect();
    target = source;
    EXPECT_EQ(signals.take(), "KC");
    EXPECT_EQ(target.cropEffect(), heldCrop);
    EXPECT_EQ(heldCrop->cropRect(), QRect(0, 0, 1, 1));
    EXPECT_FALSE(target.transparencyEffect());
    target = source;
    EXPECT_EQ(signals.take(), "") << "nothing differs";

    ImageEffectsPipeline viaAssignFrom;
    viaAssignFrom.assignFrom(&source);
    EXPECT_TRUE(sameValues(viaAssignFrom, source));
    EXPECT_NE(viaAssignFrom.hueColorizeEffect(), source.hueColorizeEffect());
}

// Random pictures, formats and settings: colourising keeps alpha and premultiplication, the output is
// never larger than the crop, and equal settings give equal keys.
TEST(ImageEffectsPipelineTest, SeededPropertiesHoldForRandomPicturesAndSettings)
{
    // The list mixes opaque, alpha and premultiplied formats with pixels of 8, 24 and 32 bits, so
    // that the conversions in the effects are covered too.
    const std::vector<QImage::Format> formats = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                                 QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                                 QImage::Format_Grayscale8, QImage::Format_RGBA8888};
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        // The standard fixes the output of mt19937 for a given seed, which it does not do for its
        // distributions; the numbers are therefore cut to range by hand below.
        std::mt19937 random(seed);
        // Gives 0 to n - 1. n must not be 0, which holds because the picture measures at least 1 x
        // 1.
        const auto below = [&random](std::uint32_t n) { return static_cast<int>(random() % n); };
        // Runs from 0 to 1 in steps of 0.0001, both ends included because the remainder goes up to
        // 10000.
        const auto fraction = [&random] { return static_cast<double>(random() % 10001) / 10000.0; };
        const QSize size(1 + below(24), 1 + below(24));
        const QImage::Format format = formats[static_cast<std::size_t>(below(formats.size()))];
        // Drawn in ARGB32 and converted afterwards, so a format without alpha loses it before the
        // pipeline sees the picture. About two in three pixels are fully opaque.
        QImage picture(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgba(below(256), below(256), below(256), below(3) ? 255 : below(256)));
        picture.convertTo(format);

        ImageEffectsPipeline pipeline;
        pipeline.setMirrorHorizontally(below(2));
        pipeline.setMirrorVertically(below(2));
        pipeline.setShowAsTransparent(below(2));
        pipeline.setShowColorizeEffect(below(2));
        // Values outside 0 to 1 are included: about one hue in five is -1, the second argument
        // runs from -0.5 to 1 and the third from -0.5 to 2.5.
        const auto hue = std::make_shared<HueColorizeEffect>(below(5) ? fraction() : -1.0, fraction() * 1.5 - 0.5,
                                                             fraction() * 3 - 0.5);
        pipeline.setHueColorizeEffect(hue);
        // The corner lies inside the picture, but width and height go up to 30, so the crop may
        // reach past the edges.
        const QRect crop(below(size.width()), below(size.height()), 1 + below(30), 1 + below(30));
        // The reference size is off by up to one pixel in each direction, and can be 0 where the
        // picture is one pixel wide or high.
        const QSize reference(size.width() + below(3) - 1, size.height() + below(3) - 1);
        if (below(2))
            pipeline.setCropEffect(std::make_shared<CropEffect>(crop, reference));
        if (below(3) == 0)
            pipeline.setTransparencyEffect(std::make_shared<TransparencyEffect>(fraction()));
        // The settings go into the trace as JSON, so a failing case can be read off and rebuilt
        // from the message.
        const std::string settings = writeJsonShared(pipeline).dump();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", format " + std::to_string(format) + ": " + settings);

        // The effect is called directly so that the mean can be chosen. It runs from -20 to 280,
        // past both ends of the gray scale.
        const double mean = fraction() * 300 - 20;
        const QImage colourised = hue->process(picture, mean);
        ASSERT_EQ(colourised.size(), picture.size());
        const bool premultiplied = picture.format() == QImage::Format_ARGB32_Premultiplied;
        // RGB32 and ARGB32 input does not come out premultiplied; RGB888, Grayscale8 and RGBA8888
        // do, as does premultiplied input.
        EXPECT_EQ(colourised.format() == QImage::Format_ARGB32_Premultiplied,
                  premultiplied || !(format == QImage::Format_RGB32 || format == QImage::Format_ARGB32));
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb in = picture.pixel(x, y);
                const QRgb out = colourised.pixel(x, y);
                ASSERT_EQ(qAlpha(out), qAlpha(in)) << x << "," << y;
                if (premultiplied) {
                    // Taken from the scan line to see the stored values. A premultiplied channel
                    // is already scaled by alpha and cannot exceed it: at alpha 100 a red of 101
                    // would be invalid.
                    const QRgb raw = reinterpret_cast<const QRgb*>(colourised.constScanLine(y))[x];
                    ASSERT_LE(std::max({qRed(raw), qGreen(raw), qBlue(raw)}), qAlpha(raw)) << "still premultiplied";
                }
            }
        }

        LogCapture uncropped;
        const QImage output = pipeline.process(picture, kLargeDisplay);
        ASSERT_FALSE(output.isNull());
        if (pipeline.cropEffect()) {
            const QRect cut = dynamic_cast<const CropEffect&>(*pipeline.cropEffect()).getCropRectForImage(size);
            EXPECT_LE(output.width(), std::max(cut.width(), size.width()));
            // A crop can be far larger than a small picture, such as 30 pixels on a width of 1.
            // The exact size is therefore checked only while the cut is at most twice the picture
            // in both directions.
            if (cut.width() <= 2 * size.width() && cut.height() <= 2 * size.height()) {
                EXPECT_EQ(output.size(), cut.size());
            }
        } else {
            EXPECT_EQ(output.size(), size);
        }

        // Assignment and a JSON round trip are two separate ways to equal settings, and both have
        // to lead to the same key.
        ImageEffectsPipeline same;
        same = pipeline;
        ImageEffectsPipeline read;
        readJsonShared(read, writeJsonShared(pipeline));
        EXPECT_EQ(same.getSignatureKey(), pipeline.getSignatureKey());
        EXPECT_EQ(read.getSignatureKey(), pipeline.getSignatureKey());
        EXPECT_TRUE(sameValues(read, pipeline));
    }
}
