/*
 * Checks how a reference colour turns the step from its design colour to its used colour into hue,
 * saturation and value offsets, and how relative colours apply these to their own base colour. A
 * relative colour listens to the change signal of the reference it is bound to and keeps the
 * colour it computed, so the tests also block that signal, rebind and copy to see when it computes
 * again. A seeded run holds the results to the channel range. The last test writes both kinds as
 * JSON and reads them back, with the shared reference written once.
 */
#include "TableTestSupport.h"

#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/RelativeColor.h>

#include <QColor>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::ReferenceColor;
using tableX::RelativeColor;

Color fromHsv(int hue, int saturation, int value)
{
    // Hue is in degrees, saturation and value run to 255, as in QColor's integer HSV.
    return Color(QColor::fromHsv(hue, saturation, value));
}

// The base colour as a relative colour shows it while its reference colour has no effect: through
// Qt's HSV and back, opaque.
Color throughHsv(const Color& color)
{
    const QColor q = color.toQColor();
    // A grey has hue -1 in Qt, which fromHsvF accepts, so greys come through as greys. The fixed
    // alpha of 1.0 drops the one of the given colour.
    const QColor back = QColor::fromHsvF(q.hsvHueF(), q.hsvSaturationF(), q.valueF(), 1.0);
    return Color(back.red(), back.green(), back.blue(), back.alpha());
}

TEST(TableColorTest, OffsetsFollowTheDesignAndUsedColours)
{
    struct Case
    {
        const char* name;
        Color design;
        Color used;
        int hue;
        double saturation;
        double value;
    };
    const Color skyBlue(0, 170, 255, 255); // hue 200, saturation and value 1
    // The hue offset is design minus used, with -1 for a grey: 200 - (-1) = 201. A saturation or
    // value that falls gives the ratio used / design, as 30 / 90. One that rises gives the negated
    // share of the way left to 1: from 0.5 to 0.9 that is -(0.4 / 0.5) = -0.8. One that rises to
    // exactly 1 gives 1.0 instead, and no change gives 0.0.
    const std::vector<Case> cases = {
        {"used equals design", Color(10, 200, 90, 255), Color(10, 200, 90, 255), 0, 0.0, 0.0},
        {"grey used colour", skyBlue, Color(128, 128, 128, 255), 201, 0.0, 128.0 / 255.0},
        {"grey on grey", Color(90, 90, 90, 255), Color(30, 30, 30, 255), 0, 0.0, 30.0 / 90.0},
        {"full saturation used", Color(200, 100, 100, 255), Color(200, 0, 0, 255), 0, 1.0, 0.0},
        {"full value used, full saturation on both", Color(200, 0, 0, 255), Color(255, 0, 0, 255), 0, 0.0, 1.0},
        {"hue 200 to 300", skyBlue, Color(255, 0, 255, 255), -100, 0.0, 0.0},
        {"towards 1", Color(100, 50, 50, 255), Color(200, 20, 20, 255), 0, -0.8, -100.0 / 155.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceColor color("Front", c.design, c.used);
        // An offset may be present with the value 0, so this asks for presence only. Stopping here
        // keeps the lines below from reading an empty one.
        ASSERT_TRUE(color.hueOffset() && color.saturationOffset() && color.valueOffset());
        EXPECT_EQ(*color.hueOffset(), c.hue);
        EXPECT_NEAR(*color.saturationOffset(), c.saturation, 1e-4);
        EXPECT_NEAR(*color.valueOffset(), c.value, 1e-4);
        EXPECT_EQ(color.color(), c.used);
    }

    // With a design colour alone there is nothing to compare, so the three offsets stay empty and
    // the colour converts to the design colour.
    ReferenceColor design("Front", fromHsv(200, 255, 255));
    EXPECT_FALSE(design.hueOffset() || design.saturationOffset() || design.valueOffset());
    EXPECT_EQ(static_cast<Color>(design), fromHsv(200, 255, 255));
}

TEST(TableColorTest, RelativeColoursShiftByTheirReferenceColour)
{
    // Design hue 200, used hue 300: a base hue of 0.9 turns to 0.9 + 100/360 - 1.
    const auto turned = std::make_shared<ReferenceColor>("Front", fromHsv(200, 255, 255), fromHsv(300, 255, 255));
    const RelativeColor red("Side", Color(QColor::fromHsvF(0.9, 1.0, 1.0)), turned);
    // The hue comes to 0.178, or 64 degrees. The tolerance of about one degree leaves room for
    // rounding to whole channels.
    EXPECT_NEAR(red.color().toQColor().hsvHueF(), 0.9 + 100.0 / 360.0 - 1.0, 0.003);

    // Design hue 300, used hue 200 with a higher saturation: a grey takes the hue 1 - 100/360, which
    // shows because the saturation offset pulls it towards 1.
    const auto back = std::make_shared<ReferenceColor>("Front", Color(255, 127, 255, 255), Color(51, 187, 255, 255));
    ASSERT_EQ(back->hueOffset(), 100);
    ASSERT_LT(*back->saturationOffset(), 0.0);
    const RelativeColor grey("Grey", Color(100, 100, 100, 255), back);
    const QColor shown = grey.color().toQColor();
    EXPECT_NEAR(shown.hsvHueF(), 1.0 - 100.0 / 360.0, 0.003);
    EXPECT_GT(shown.hsvSaturationF(), 0.5);

    // Alpha is 255 once bound, as the base colour has it without a reference colour.
    const Color halfClear(10, 200, 30, 128);
    EXPECT_EQ(RelativeColor(halfClear).color(), halfClear);
    EXPECT_EQ(RelativeColor("", halfClear, turned).color().a, 255);
    // Bound to a colour in its design state, the base colour only passes through HSV.
    const auto plain = std::make_shared<ReferenceColor>(fromHsv(10, 10, 10));
    EXPECT_EQ(RelativeColor("", halfClear, plain).color(), throughHsv(halfClear));
}

TEST(TableColorTest, ReferenceColourChangesReachTheBoundRelativeColoursAtOnce)
{
    const auto reference = std::make_shared<ReferenceColor>("Front", fromHsv(200, 200, 200));
    const RelativeColor relative("Side", fromHsv(100, 100, 100), reference);
    const Color before = relative.color();

    // Each call emits once even when it leaves the colour as it was, so a listener can't take the
    // signal as proof of a change.
    expectEmissions(reference->colorChangedSignal(),
                    {
                        {"setColor", [&] { reference->setColor(fromHsv(250, 200, 200)); }, 1},
                        {"setColor again, unchanged", [&] { reference->setColor(fromHsv(250, 200, 200)); }, 1},
                        {"resetColor", [&] { reference->resetColor(); }, 1},
                        {"resetColor again", [&] { reference->resetColor(); }, 1},
                    });
    EXPECT_EQ(relative.color(), throughHsv(before));

    reference->setColor(fromHsv(250, 200, 200));
    // The offset is 200 - 250 = -50, and taking it from the base hue gives 100 + 50 = 150.
    EXPECT_NEAR(relative.color().toQColor().hsvHue(), 150, 2);

    // Rebinding to the pointer already held recomputes nothing; assignment always does.
    RelativeColor held("Side", fromHsv(100, 100, 100), reference);
    const Color shown = held.color();
    {
        // The blocked signal is not made up for later, so the held colour goes on showing hue 150
        // while its reference already has hue 20.
        const auto blocker = Signals::SignalBlocker::create(reference->colorChangedSignal());
        reference->setColor(fromHsv(20, 200, 200));
    }
    held.setRefColor(reference);
    EXPECT_EQ(held.color(), shown);
    // The reference is still the same one, but now its colour is looked at again: the offset is
    // 200 - 20 = 180, and 100 - 180 + 360 = 280.
    held = RelativeColor(held);
    EXPECT_NE(held.color(), shown);
    EXPECT_NEAR(held.color().toQColor().hsvHue(), 280, 2);
}

TEST(TableColorTest, CopiesHaveSignalsOfTheirOwn)
{
    const auto original = std::make_shared<ReferenceColor>("Front", fromHsv(200, 200, 200));
    const RelativeColor bound("Side", fromHsv(100, 100, 100), original);
    const Color before = bound.color();

    // The copy takes the values but not the listeners, so changing it must leave the bound colour
    // and the original alone.
    const auto copy = std::make_shared<ReferenceColor>(*original);
    EXPECT_TRUE(sameValues(*copy, *original));
    copy->setColor(fromHsv(20, 20, 20));
    EXPECT_EQ(bound.color(), before);
    EXPECT_EQ(original->color(), fromHsv(200, 200, 200));

    // A relative colour copied onto the copy follows it, the original's relative colour does not.
    const RelativeColor rebound(bound, copy);
    EXPECT_EQ(rebound.refColor(), copy);
    EXPECT_EQ(rebound.id(), "Side");
    copy->setColor(fromHsv(300, 200, 200));
    EXPECT_NE(rebound.color(), before);
    EXPECT_EQ(bound.color(), before);
    // A null second argument keeps the source's reference; it does not unbind the copy.
    EXPECT_EQ(RelativeColor(bound, nullptr).refColor(), original);
}

TEST(TableColorTest, SeededColoursStayInRangeAndTheDesignStateKeepsTheBase)
{
    // The fixed seed repeats the same draws on each run, so a failing round can be found again by
    // its number.
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> channel(0, 255);
    const auto draw = [&] { return Color(channel(random), channel(random), channel(random), channel(random)); };
    for (int round = 0; round < 2000; ++round) {
        // The alphas are random too, so the check for 255 below shows that a bound colour drops
        // the alpha of its base.
        const Color design = draw();
        const Color used = draw();
        const Color base = draw();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const auto reference = std::make_shared<ReferenceColor>("", design, used);
        const RelativeColor relative("", base, reference);
        const Color result = relative.color();
        for (const int component : {result.r, result.g, result.b}) {
            EXPECT_GE(component, 0);
            EXPECT_LE(component, 255);
        }
        EXPECT_EQ(result.a, 255);

        // Using the design colour itself takes the shift away again, whatever the used colour was.
        reference->setColor(design);
        EXPECT_EQ(relative.color(), throughHsv(base));
        // Rounding on the way through HSV may move a channel by one step, no more.
        for (const auto& [shown, given] : {std::pair{relative.color().r, base.r}, std::pair{relative.color().g, base.g},
                                          std::pair{relative.color().b, base.b}})
            EXPECT_LE(std::abs(shown - given), 1);
    }
}

TEST(TableColorTest, ColoursMatchTheirGoldenFilesAndShareTheirReferenceAfterReading)
{
    const auto handler = loadModelLibraries();
    const auto manager = factoryManagerOf(*handler);

    const auto reference =
        std::make_shared<ReferenceColor>("Background Base", Color(80, 80, 170, 255), Color(200, 40, 40, 255));
    expectGolden(writeJsonShared(*reference), "TableReferenceColor.json");
    // Read through the abstract type, so the class has to come from the JSON. The typeid check
    // stops the test before the cast below could throw.
    const auto readReference = readObject<tableX::AbstractColor>(readGolden("TableReferenceColor.json"), manager);
    ASSERT_EQ(typeid(*readReference), typeid(ReferenceColor));
    EXPECT_TRUE(sameValues(*readReference, *reference));
    // Read colours show their used colour, without offsets until they are changed or copied.
    const auto& asReference = dynamic_cast<const ReferenceColor&>(*readReference);
    EXPECT_EQ(asReference.color(), Color(200, 40, 40, 255));
    EXPECT_FALSE(asReference.hueOffset());

    // Both hold the same pointer, which lets the writer put the reference out once.
    const std::vector<std::shared_ptr<RelativeColor>> relatives = {
        std::make_shared<RelativeColor>("Background 01", Color(185, 185, 230, 255), reference),
        std::make_shared<RelativeColor>("Background 02", Color(220, 220, 240, 255), reference),
    };
    const Json written = writeListShared(relatives);
    expectGolden(written, "TableRelativeColors.json");
    // The second colour names the place of the first one's reference, as a path from the root of
    // the list, instead of repeating it.
    EXPECT_EQ(written[1]["refColor"], Json({{"$(ref)", "/0/refColor"}}));

    const auto read = readListShared<RelativeColor>(readGolden("TableRelativeColors.json"), manager);
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read[0] && read[1]);
    // Compares pointers: two equal but separate references would no longer change together.
    EXPECT_EQ(read[0]->refColor(), read[1]->refColor());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(sameValues(*read[i], *relatives[i]));
        // The reference colour read has no offsets yet: the base colour shows.
        EXPECT_EQ(read[i]->color(), throughHsv(relatives[i]->baseColor()));
    }
    EXPECT_EQ(writeListShared(read), written);
}

} // namespace
} // namespace JXV::worksheet::model::test
