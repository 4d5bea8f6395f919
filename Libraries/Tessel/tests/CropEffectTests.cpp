/*
 * Tests CropEffect, which stores a rectangle together with the size of the image it was drawn on
 * and cuts the matching region out of a picture of any size. process() scales the rectangle from
 * the reference size to the picture, checks the result and then copies the region, or returns the
 * picture unchanged when there is nothing sensible to cut. Pictures with numbered pixels show
 * whether the cut was taken at the right place. Further tests cover change signals, the golden
 * file, refused stored values and rectangles too large to use.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/ICropEffect.h>
#include <Tessel/CropEffect.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Every pixel a colour of its own, so a cut shows where it was taken.
QImage numberedPicture(QSize size)
{
    // Red and green hold the position modulo 256, and blue tells the 256-pixel blocks apart. Pixel
    // (300, 260) gets red 44, green 4 and blue 1 + 7 = 8. The colours stay distinct while the
    // width is at most 7 * 256 = 1792. Alpha is 255, so no pixel equals the zero fill of a cut
    // that overhangs.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, (x / 256 + 7 * (y / 256)) % 256, 255));
    return image;
}

} // namespace

TEST(CropEffectTest, DefaultEffectWritesTheEmptyRectangleAndLeavesPicturesAlone)
{
    const CropEffect effect;
    // The rectangle is written as [[x, y], width, height]. The default reference size is Qt's
    // invalid size, -1 by -1.
    EXPECT_EQ(writeJson(effect).dump(),
              R"json({"$(type)":"CropEffect","cropRect":[[0,0],0,0],"referenceImageSize":[-1,-1]})json");
    const QImage picture = numberedPicture(QSize(30, 20));
    EXPECT_EQ(effect.process(picture), picture);
    // The empty 0 by 0 rectangle does not equal the -1 by -1 reference size, so the default is not
    // taken for a full image.
    EXPECT_FALSE(effect.matchesFullImage());
    EXPECT_TRUE(CropEffect(QRect(1, 1, 5, 5), QSize(10, 10)).process(QImage()).isNull());
    EXPECT_EQ(CropEffect(QRect(1, 1, 0, 5), QSize(10, 10)).process(picture), picture) << "an empty rectangle";
}

TEST(CropEffectTest, RectangleIsScaledFromTheReferenceSizeRoundingHalvesAway)
{
    struct Case
    {
        const char* name;
        QRect stored;
        QSize reference;
        QSize image;
        QRect expected;
    };
    // Position and size are scaled separately, not the edges. In "thirds" x and width are each 1 *
    // 5 / 3 = 1.67, rounded to 2; rounding the edges 1.67 and 3.33 would give a width of 1. In
    // "halves go up" 1 * 3 / 2 = 1.5 becomes 2 and 3 * 3 / 2 = 4.5 becomes 5. A reference size
    // that is invalid or has a zero side switches scaling off, so the stored rectangle is used as
    // it is.
    const std::vector<Case> cases = {
        {"same size", QRect(10, 20, 100, 50), QSize(640, 480), QSize(640, 480), QRect(10, 20, 100, 50)},
        {"doubled", QRect(10, 10, 50, 20), QSize(200, 100), QSize(400, 200), QRect(20, 20, 100, 40)},
        {"thirds", QRect(1, 1, 1, 1), QSize(3, 3), QSize(5, 5), QRect(2, 2, 2, 2)},
        {"halves go up", QRect(1, 3, 1, 3), QSize(2, 2), QSize(3, 3), QRect(2, 5, 2, 5)},
        {"each axis alone", QRect(4, 4, 8, 8), QSize(16, 16), QSize(8, 32), QRect(2, 8, 4, 16)},
        {"invalid reference", QRect(5, 6, 7, 8), QSize(-1, -1), QSize(500, 500), QRect(5, 6, 7, 8)},
        {"zero reference width", QRect(5, 6, 7, 8), QSize(0, 10), QSize(500, 500), QRect(5, 6, 7, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CropEffect effect(c.stored, c.reference);
        EXPECT_EQ(effect.getCropRectForImage(c.image), c.expected);
        const QImage picture = numberedPicture(c.image);
        EXPECT_EQ(effect.process(picture), picture.copy(c.expected));
    }
}

TEST(CropEffectTest, ProcessCutsTheRegionAndFillsWhatLiesOutsideWithZeroPixels)
{
    const QImage picture = numberedPicture(QSize(40, 30));
    const QImage cut = CropEffect(QRect(10, 5, 4, 3), QSize(40, 30)).process(picture);
    ASSERT_EQ(cut.size(), QSize(4, 3));
    EXPECT_EQ(cut.pixel(0, 0), picture.pixel(10, 5));
    // The last pixel of the 4 by 3 cut: 10 + 3 = 13 and 5 + 2 = 7.
    EXPECT_EQ(cut.pixel(3, 2), picture.pixel(13, 7));

    const QImage overhanging = CropEffect(QRect(35, 25, 10, 10), QSize(40, 30)).process(picture);
    ASSERT_EQ(overhanging.size(), QSize(10, 10));
    // 35 + 4 = 39 and 25 + 4 = 29 is the last pixel of the picture. One step further, at (5, 5),
    // the cut lies outside and holds 0, fully transparent.
    EXPECT_EQ(overhanging.pixel(4, 4), picture.pixel(39, 29));
    EXPECT_EQ(overhanging.pixel(5, 5), 0u);
}

TEST(CropEffectTest, MatchesFullImageOnlyAtTheOriginWithTheReferenceSize)
{
    // Apart from the match, the entries differ from the reference in one value only, so a
    // comparison that skips x, y, width or height fails on its own entry.
    const std::vector<std::pair<QRect, bool>> cases = {
        {QRect(0, 0, 640, 480), true}, {QRect(1, 0, 640, 480), false}, {QRect(0, 0, 639, 480), false},
        {QRect(0, 1, 640, 480), false}, {QRect(0, 0, 640, 481), false}};
    for (const auto& [rect, matches] : cases)
        EXPECT_EQ(CropEffect(rect, QSize(640, 480)).matchesFullImage(), matches) << rect.x() << "," << rect.width();
}

TEST(CropEffectTest, SettersEmitOnlyOnAChangeAndAssignmentOnce)
{
    CropEffect effect(QRect(1, 2, 3, 4), QSize(10, 10));
    const CropEffect other(QRect(5, 6, 7, 8), QSize(20, 20));
    // The steps run in order on the same object, and the expected counts depend on what the steps
    // before left behind: assigning other emits once and then not at all. Reading changes the
    // values but must stay silent.
    auto steps = std::vector<EmissionStep>{
        {"same rectangle", [&] { effect.setCropRect(QRect(1, 2, 3, 4)); }, 0},
        {"same size", [&] { effect.setReferenceImageSize(QSize(10, 10)); }, 0},
        {"new width", [&] { effect.setCropRect(QRect(1, 2, 9, 4)); }, 1},
        {"new height", [&] { effect.setReferenceImageSize(QSize(10, 11)); }, 1},
        {"assigned another in both", [&] { effect = other; }, 1},
        {"assigned the equal", [&] { effect = other; }, 0},
        {"reading", [&] { readJson(effect, readGolden("CropEffect.json")); }, 0},
    };
    // Both changes start from the current value, so running them again is a real change again.
    // Adjusting left and right by 1 moves the rectangle and keeps its width.
    const auto hold =
        holdSteps(effect.changedSignal(), [&] { effect.setCropRect(effect.cropRect().adjusted(1, 0, 1, 0)); },
                  [&] { effect.setReferenceImageSize(effect.referenceImageSize() + QSize(1, 1)); });
    steps.insert(steps.end(), hold.begin(), hold.end());
    expectEmissions(effect.changedSignal(), steps);
    // The golden file set x to 10, and two runs of the first change above moved it to 12.
    EXPECT_EQ(effect.cropRect(), QRect(12, 20, 100, 50));
    EXPECT_EQ(other.cropRect(), QRect(5, 6, 7, 8));
}

TEST(CropEffectTest, GoldenFileReadsBackByTypeIdAndByRunTimeName)
{
    const CropEffect expected(QRect(10, 20, 100, 50), QSize(640, 480));
    CropEffect fresh;
    expectGoldenFile<ICropEffect>("CropEffect.json", expected, fresh);

    // The type may also be given as the class's run-time type name instead of the short
    // "CropEffect".
    const auto byName = readThroughFactory<ICropEffect>(
        Json{{"$(type)", typeid(CropEffect).name()}, {"cropRect", {{1, 2}, 3, 4}}, {"referenceImageSize", {5, 6}}});
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->cropRect(), QRect(1, 2, 3, 4));
    EXPECT_EQ(byName->referenceImageSize(), QSize(5, 6));
    EXPECT_FALSE(CropEffect(QRect(1, 2, 3, 4), QSize(5, 6)) == static_cast<const ICropEffect&>(expected));
}

TEST(CropEffectTest, StoredValuesOfAnotherShapeOrBeyondInt32AreRefusedByKey)
{
    // The third text is a part of the error that must appear. 2147483648 and -2147483649 lie one
    // step outside int32. 4294967936 is 2^32 + 640 and would pass as 640 if its high bits were
    // dropped. With x = 2147483647 and width 10 the single numbers fit, but the right edge does
    // not. Unlike in a Color, extra elements and booleans are refused.
    expectBadValuesRefused<CropEffect>({
        {"cropRect", "[[1, 2], 3, 4]", "operator[]"},
        {"cropRect", nullptr, "operator[]"},
        {"cropRect", Json::array({1, 2, 3}), "operator[]"},
        {"cropRect", Json::array({Json::array({1, 2}), 3}), "out of range"},
        {"cropRect", Json::array({Json::array({1, 2}), 3, 4, 5}), "array of 3 elements"},
        {"cropRect", Json::array({Json::array({1, 2, 9}), 3, 4}), "array of 2 elements"},
        {"cropRect", Json::array({Json::array({2147483648LL, 2}), 3, 4}), "out of range"},
        {"cropRect", Json::array({Json::array({1, 2}), -2147483649LL, 4}), "out of range"},
        {"cropRect", Json::array({Json::array({1, 2}), 1e300, 4}), "out of range"},
        {"cropRect", Json::array({Json::array({1, 2}), true, 4}), "number"},
        {"cropRect", Json::array({Json::array({2147483647, 0}), 10, 10}), "edge"},
        {"referenceImageSize", Json::array({640}), "out of range"},
        {"referenceImageSize", Json::array({640, 480, 1}), "array of 2 elements"},
        {"referenceImageSize", Json::array({4294967936LL, 480}), "out of range"},
        {"referenceImageSize", Json::object(), "operator[]"},
    });
    CropEffect kept(QRect(1, 2, 3, 4), QSize(5, 6));
    expectMissingKeysKeepValues(kept);
}

TEST(CropEffectTest, RectangleLeavingIntOrFarBeyondThePictureIsNoCropWithOneWarning)
{
    const QImage picture = numberedPicture(QSize(50, 40));
    struct Case
    {
        const char* name;
        QRect stored;
        QSize reference;
    };
    // A reference width of 1 on a picture 50 wide multiplies x and width by 50, which takes
    // INT_MAX / 2 and INT_MAX / 4 out of int. The next two exceed twice the picture, 100 by 80, by
    // a single pixel in one direction.
    const std::vector<Case> cases = {
        {"scaled beyond int", QRect(0, 0, INT_MAX / 2, 10), QSize(1, 40)},
        {"scaled position beyond int", QRect(INT_MAX / 4, 0, 10, 10), QSize(1, 40)},
        {"wider than twice the picture", QRect(0, 0, 101, 10), QSize(50, 40)},
        {"taller than twice the picture", QRect(0, 0, 10, 81), QSize(50, 40)},
        {"huge without a reference", QRect(0, 0, 100000, 100000), QSize(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // Measures CPU time to show that the size is checked before an image is allocated and
        // filled.
        const ThreadCpuTimer cpu;
        EXPECT_EQ(CropEffect(c.stored, c.reference).process(picture), picture);
        EXPECT_EQ(capture.warnings().size(), 1u);
        EXPECT_LT(cpu.milliseconds(), 200.0) << "no huge picture is made";
    }
    LogCapture capture;
    // Exactly at the limit, so the check has to refuse only what is larger than twice the picture.
    EXPECT_EQ(CropEffect(QRect(0, 0, 100, 80), QSize(50, 40)).process(picture).size(), QSize(100, 80))
        << "twice the picture is still a crop";
    EXPECT_TRUE(capture.warnings().empty());
}
