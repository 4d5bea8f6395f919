/*
 * Checks frames and colour themes against a configuration parameter that holds the smallest pen
 * thickness. The factories bind the objects they make to that parameter, so a test can change the
 * minimum and then ask an existing object for its widths. Default-constructed objects stand for
 * the unbound case, where the minimum counts as 0. Further tests cover change signals, JSON
 * reading and writing, and how the factories treat type names, std::any contents and registries
 * without a configuration.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/impl/ItemColorTheme.h>
#include <Tessel/impl/VisualFrame.h>

#include <gtest/gtest.h>

#include <any>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// GoogleTest builds a new fixture for each test, so a minimum set in one test does not carry over
// through this ModelServices member to the next.
class FrameAndThemeTest : public ::testing::Test
{
protected:
    // Goes through the factory because a frame from the default constructor has no parameter and
    // would count the minimum as 0.
    std::shared_ptr<VisualFrame> newFrame() const
    {
        return VisualFrameFactory(services.registry).createVisualFrame();
    }
    std::shared_ptr<ItemColorTheme> newTheme() const
    {
        return ItemColorThemeFactory(services.registry).createItemColorTheme();
    }
    // Can be const because the value lives behind the pointer that penThickness() returns. Frames
    // and themes already made use the new minimum the next time they are asked.
    void setMinimum(int value) const { services.penThickness()->setValue(value); }

    ModelServices services;
};

} // namespace

TEST_F(FrameAndThemeTest, FrameThicknessNeverFallsBelowThePenMinimum)
{
    const auto frame = newFrame();
    EXPECT_EQ(frame->style(), IVisualFrame::None);
    EXPECT_FALSE(frame->hasFrame());
    EXPECT_EQ(frame->lineColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(frame->lineThicknessLM(), 1);
    // One LM step is worth ten LP, so the default thickness of 1 reads back as 10.
    EXPECT_EQ(frame->lineThicknessLP(), 10);

    struct Case
    {
        int minimum;
        int thicknessLM;
        int effective;
    };
    // The expected value is the larger of the minimum and ten times thicknessLM. 3 gives 30 and
    // beats 25, while -2 gives -20 and loses to 5. 214748365 times ten is 2147483650, three more
    // than an int can hold, so the result stops at 2147483647 instead of wrapping to a negative
    // width.
    for (const Case& c : std::vector<Case>{{10, 1, 10}, {25, 1, 25}, {25, 3, 30}, {0, 0, 0}, {5, -2, 5},
                                           {7, 214748365, 2147483647}}) {
        setMinimum(c.minimum);
        frame->setLineThicknessLM(c.thicknessLM);
        EXPECT_EQ(frame->effectiveLineThicknessLP(), c.effective) << c.minimum << " " << c.thicknessLM;
    }

    // A frame whose parameter is gone, or that never had one, counts the minimum as 0.
    VisualFrame unbound;
    unbound.setLineThicknessLM(2);
    EXPECT_EQ(unbound.effectiveLineThicknessLP(), 20);
}

TEST_F(FrameAndThemeTest, ThemeColoursAndWidthsFollowTheBaseColour)
{
    const auto theme = newTheme();
    EXPECT_FALSE(theme->isColored());
    for (const auto kind : {IItemColorTheme::Base, IItemColorTheme::Dark, IItemColorTheme::Light,
                            IItemColorTheme::ResultBackground, IItemColorTheme::SecondBase})
        EXPECT_EQ(theme->fillColor(kind), QColor(Qt::transparent)) << kind;
    EXPECT_EQ(theme->lineColor(), QColor(Qt::black));

    struct Case
    {
        QColor base;
        int minimum;
        int normal;
        int thick;
        int medium;
    };
    const QColor orange(200, 100, 50, 255);
    // Each width has its own size and is raised to the minimum when that is larger. Thick is 45
    // without a base colour and 50 with one. Medium is 25 with a colour, so a minimum of 10 leaves
    // it at 25 and a minimum of 30 lifts it to 30; without a colour it equals the minimum in both
    // rows.
    for (const Case& c : std::vector<Case>{{QColor(0, 0, 0, 0), 10, 10, 45, 10},
                                           {QColor(0, 0, 0, 0), 60, 60, 60, 60},
                                           {orange, 10, 10, 50, 25},
                                           {orange, 60, 60, 60, 60},
                                           {orange, 30, 30, 50, 30}}) {
        // All rows share one theme, so each row has to set both the minimum and the base colour.
        setMinimum(c.minimum);
        theme->setBaseColor(c.base);
        EXPECT_EQ(theme->lineWidth(IItemColorTheme::Normal), c.normal);
        EXPECT_EQ(theme->lineWidth(IItemColorTheme::Thick), c.thick);
        EXPECT_EQ(theme->lineWidth(IItemColorTheme::Medium), c.medium);
        // A width outside the enumerators is treated like Normal.
        EXPECT_EQ(theme->lineWidth(static_cast<IItemColorTheme::LineWidth>(9)), c.normal);
    }

    theme->setBaseColor(orange);
    EXPECT_EQ(theme->fillColor(IItemColorTheme::Base), orange);
    // QColor::darker(130) divides the brightness by 1.3 and lighter(130) multiplies it by 1.3. The
    // line colour below uses darker(200), which halves it.
    EXPECT_EQ(theme->fillColor(IItemColorTheme::Dark), orange.darker(130));
    EXPECT_EQ(theme->fillColor(IItemColorTheme::Light), orange.lighter(130));
    EXPECT_EQ(theme->fillColor(IItemColorTheme::ResultBackground), orange.lighter(130));
    // A fill kind outside the enumerators falls back to the base colour.
    EXPECT_EQ(theme->fillColor(static_cast<IItemColorTheme::FillColor>(17)), orange);
    EXPECT_EQ(theme->lineColor(), orange.darker(200));
    theme->setForceWhiteResultBackground(true);
    EXPECT_EQ(theme->fillColor(IItemColorTheme::ResultBackground), QColor(Qt::white));
    // The white flag is still set here, but it has an effect only while there is a base colour;
    // without one the result background is transparent again.
    theme->setBaseColor(QColor(0, 0, 0, 0));
    EXPECT_EQ(theme->fillColor(IItemColorTheme::ResultBackground), QColor(Qt::transparent));

    // Alpha 0 with other components set is still a colour.
    theme->setBaseColor(QColor(255, 0, 0, 0));
    EXPECT_TRUE(theme->isColored());

    // Without a parameter the minimum counts as 0.
    ItemColorTheme unbound;
    EXPECT_EQ(unbound.lineWidth(IItemColorTheme::Normal), 0);
    EXPECT_EQ(unbound.lineWidth(IItemColorTheme::Thick), 45);
}

TEST_F(FrameAndThemeTest, SettersAndAssignmentSignalOncePerChange)
{
    const auto frame = newFrame();
    VisualFrame other;
    other.setStyle(IVisualFrame::RoundedRect);
    other.setLineColor(Qt::red);
    // Each step pairs an action with the number of emissions it must cause. The order matters: a
    // step expecting 0 repeats the values that the step before it has just set. Assigning style
    // and colour together changes two properties and still emits once.
    auto steps = std::vector<EmissionStep>{
        {"style", [&] { frame->setStyle(IVisualFrame::Line); }, 1},
        {"same style", [&] { frame->setStyle(IVisualFrame::Line); }, 0},
        {"colour differing in alpha", [&] { frame->setLineColor(QColor(0, 0, 0, 254)); }, 1},
        {"assignment of style and colour", [&] { *frame = other; }, 1},
        {"assignment of equal values", [&] { *frame = other; }, 0},
    };
    // The thickness action adds 1 to the current value, so it is a real change no matter how often
    // it runs.
    const auto more = holdSteps(
        frame->changedSignal(), [&] { frame->setLineThicknessLM(frame->lineThicknessLM() + 1); },
        [&] { frame->setStyle(IVisualFrame::Rectangle); });
    steps.insert(steps.end(), more.begin(), more.end());
    expectEmissions(frame->changedSignal(), steps);
    EXPECT_EQ(frame->effectiveLineThicknessLP(), std::max(frame->lineThicknessLP(), 10)) << "keeps its own parameter";

    const auto theme = newTheme();
    ItemColorTheme coloured;
    coloured.setBaseColor(Qt::blue);
    coloured.setForceWhiteResultBackground(true);
    // The flag is already true when the assignment runs, so its single emission comes from the new
    // base colour alone.
    expectEmissions(theme->changedSignal(), {
                                                {"flag", [&] { theme->setForceWhiteResultBackground(true); }, 1},
                                                {"same flag", [&] { theme->setForceWhiteResultBackground(true); }, 0},
                                                {"assignment", [&] { *theme = coloured; }, 1},
                                                {"same assignment", [&] { *theme = coloured; }, 0},
                                            });
}

TEST_F(FrameAndThemeTest, GoldenFilesReadBackThroughTheManagerBoundToTheParameter)
{
    // Style, colour and thickness are all moved off their defaults, so a key lost in writing or
    // reading cannot go unnoticed against the fresh frame.
    const auto frame = newFrame();
    frame->setStyle(IVisualFrame::RoundedRect);
    frame->setLineColor(QColor(10, 20, 30, 40));
    frame->setLineThicknessLM(3);
    auto freshFrame = newFrame();
    expectGoldenFile<IVisualFrame>("VisualFrame.json", *frame, *freshFrame, services.registry);

    const auto theme = newTheme();
    theme->setBaseColor(QColor(200, 100, 50));
    theme->setForceWhiteResultBackground(true);
    auto freshTheme = newTheme();
    expectGoldenFile<IItemColorTheme>("ItemColorTheme.json", *theme, *freshTheme, services.registry);

    // What the manager makes refers to the configuration's parameter.
    setMinimum(80);
    const auto readFrame = readThroughFactory<IVisualFrame>(readGolden("VisualFrame.json"), services.registry);
    ASSERT_TRUE(readFrame);
    // The stored thickness of 3 amounts to 30, so 80 can only come from the parameter. Likewise,
    // the coloured theme's Medium would be 25 on its own.
    EXPECT_EQ(readFrame->effectiveLineThicknessLP(), 80);
    const auto readTheme = readThroughFactory<IItemColorTheme>(readGolden("ItemColorTheme.json"), services.registry);
    ASSERT_TRUE(readTheme);
    EXPECT_EQ(readTheme->lineWidth(IItemColorTheme::Medium), 80);
}

TEST_F(FrameAndThemeTest, StylesOutsideTheTableReadAndWriteAsNone)
{
    const auto frame = newFrame();
    for (const Json& value : {Json("Dotted"), Json(2), Json("rectangle"), Json(nullptr)}) {
        // Line is set before each read so that None proves the value was replaced and not merely
        // left alone.
        frame->setStyle(IVisualFrame::Line);
        readJson(*frame, Json{{"style", value}});
        EXPECT_EQ(frame->style(), IVisualFrame::None) << value.dump();
    }
    readJson(*frame, Json{{"style", "RoundedRect"}});
    EXPECT_EQ(frame->style(), IVisualFrame::RoundedRect);
    // An unknown style survives in memory but not in JSON: the getter still returns 7, while the
    // written name is None.
    frame->setStyle(static_cast<IVisualFrame::Style>(7));
    EXPECT_EQ(frame->style(), 7) << "any int is kept";
    EXPECT_EQ(writeJson(*frame)["style"], "None");

    // Unlike an unknown style, these values make the read fail, and the third column is text
    // expected in the error. 1e20 does not fit an int, and the short arrays lack colour
    // components.
    expectBadValuesRefused<VisualFrame>({
        {"lineThicknessLM", "3", "type must be number"},
        {"lineThicknessLM", 1e20, "out of range"},
        {"lineColor", Json::array({1, 2}), "out of range"},
        {"lineColor", "red", "cannot use operator[]"},
    });
    expectBadValuesRefused<ItemColorTheme>({
        {"baseColor", Json::array({1, 2, 3}), "out of range"},
        {"forceWhiteResultBackground", 1, "type must be boolean"},
    });
}

TEST_F(FrameAndThemeTest, FactoriesAcceptExactlyTheirTypesAndCheckWhatTheyAreGiven)
{
    const VisualFrameFactory frames(services.registry);
    const ItemColorThemeFactory themes(services.registry);
    struct Case
    {
        std::string type;
        bool frame;
        bool theme;
    };
    // A factory answers to the class name and to the typeid name of its concrete class. The match
    // is case-sensitive, and interface names are not accepted.
    for (const Case& c : std::vector<Case>{{"VisualFrame", true, false},
                                           {"ItemColorTheme", false, true},
                                           {typeid(VisualFrame).name(), true, false},
                                           {typeid(ItemColorTheme).name(), false, true},
                                           {"visualframe", false, false},
                                           {"IVisualFrame", false, false},
                                           {typeid(IVisualFrame).name(), false, false},
                                           {"VISUAL_FRAME_FACTORY", false, false},
                                           {"", false, false}}) {
        EXPECT_EQ(frames.isTypeSupported(c.type), c.frame) << c.type;
        EXPECT_EQ(themes.isTypeSupported(c.type), c.theme) << c.type;
    }

    // std::any_cast needs the exact stored type, so a pointer to another class throws even though
    // it too is a shared_ptr.
    const std::any wrong = std::make_shared<ItemColorTheme>();
    EXPECT_THROW(frames.extractObject(typeid(IVisualFrame), Json(), wrong), std::bad_any_cast);
    EXPECT_THROW(frames.deserialize(typeid(IVisualFrame), wrong, JsonPointer(), Json::object(), nullptr),
                 std::bad_any_cast);
    // Here the stored type is right and only the pointer is null, so the cast succeeds and the
    // result is null instead of an exception.
    const std::any empty = std::shared_ptr<VisualFrame>();
    EXPECT_EQ(frames.deserialize(typeid(IVisualFrame), empty, JsonPointer(), Json::object(), nullptr), nullptr);
    EXPECT_THROW(themes.extractObject(typeid(IItemColorTheme), Json(), std::any(5)), std::bad_any_cast);

    // A parameter of another type gives an unbound object; no configuration is an error.
    LogCapture capture;
    const auto bare = std::make_shared<ObjectRegistry>();
    EXPECT_EQ(thrownMessage<BaseException>([&] { VisualFrameFactory(bare).create(); }),
              "Object 'APPLICATION_CONFIGURATION_ID' is registered but empty");
    EXPECT_EQ(thrownMessage<BaseException>([&] { ItemColorThemeFactory(bare).create(); }),
              "Object 'APPLICATION_CONFIGURATION_ID' is registered but empty");
    // The factory outlives the last pointer the test holds to its registry. create() must then
    // report the same error as for a registry without a configuration.
    std::shared_ptr<VisualFrameFactory> orphan;
    {
        auto shortLived = std::make_shared<ObjectRegistry>();
        orphan = std::make_shared<VisualFrameFactory>(shortLived);
    }
    EXPECT_EQ(thrownMessage<BaseException>([&] { orphan->create(); }),
              "Object 'APPLICATION_CONFIGURATION_ID' is registered but empty");
}
