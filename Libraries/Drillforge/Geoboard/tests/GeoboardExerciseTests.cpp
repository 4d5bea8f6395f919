/*
 * Exercises the geoboard configuration, the exercise object and its generator, mostly on boards of
 * 5 by 5 pegs. The usual path is a configuration from configFor that goes into GeoboardDrillforge,
 * which repairs it, builds the band elements and checks them; the tests then read the bands and
 * the answers from the result. Tests of the answers alone build the exercise with exerciseWith and
 * skip the generator. Configurations, exercises and bands are held by shared pointers, so many
 * tests compare object identity as well as content. Knots are written as x, y and are compared in
 * order.
 */
#include "GeoboardTestSupport.h"

#include <Drillforge/DrillforgeManager.h>

#include <gmock/gmock.h>

namespace JXV::exercise::test {
namespace {

using generator::GeoboardDrillforge;
using namespace geoboard;
using Axes = IGeoboardExercise::AxisVisibilities;

// The bands are set on the exercise directly while its configuration starts with an empty band
// list. No generator runs, so no repair or check comes between the given bands and the answers a
// test asks for.
std::shared_ptr<GeoboardExercise> exerciseWith(std::uint64_t width, std::uint64_t height, ExerciseType type,
                                               const Bands& bands)
{
    auto exercise = std::make_shared<GeoboardExercise>(configFor(width, height, type, Bands{}));
    exercise->setRubberBands(bands);
    return exercise;
}

// Property-wise equality of two exercises.
bool sameExercise(const IGeoboardExercise& a, const IGeoboardExercise& b)
{
    // The cast selects the overload that takes the serialization base class. A plain a == b would
    // leave that choice to overload resolution between two interface references.
    return a.operator==(static_cast<const serialization::ISerializationObject&>(b));
}

TEST(GeoboardConfigTests, DefaultConfigurationWritesTheGoldenDocument)
{
    const GeoboardExerciseConfig config;
    const Json json = save(config);
    // This comparison pins the written format. A changed default value or key would still survive
    // the round trip below, but it fails here.
    EXPECT_EQ(json, readGolden("config-default.json"));
    const auto read = readThroughFactory<GeoboardExerciseConfig>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == config);
}

// The golden list has three entries: a band, an empty entry, and a reference to the first band.
// Reading, writing and copying each have to treat the empty entry and the shared one correctly.
TEST(GeoboardConfigTests, NullEntriesStayAndSharedBandsAreWrittenOnce)
{
    const Json golden = readGolden("config-null-and-shared-band.json");
    const auto read = readThroughFactory<GeoboardExerciseConfig>(golden);
    ASSERT_NE(read, nullptr);
    const auto bands = read->rubberBands();
    // The size has to be asserted first, because the lines below index into the list and a shorter
    // one would be read past its end.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1], nullptr);
    // The reference resolves to the same object, which writes back as a reference.
    EXPECT_EQ(bands[0], bands[2]);
    // Writing the read object again must give the same document, so sharing has to be recognised
    // by object identity. Two separate bands with equal knots would not produce the reference.
    EXPECT_EQ(save(*read), golden);
    EXPECT_EQ(read->exerciseType(), ExerciseType::FindParallels);
    EXPECT_EQ(read->rotationDir(), RotationDirection::CounterClockwise);

    // A copy clones every set band once per entry, and keeps the empty entry.
    const GeoboardExerciseConfig copy(*read);
    const auto copied = copy.rubberBands();
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[1], nullptr);
    EXPECT_NE(copied[0], bands[0]);
    // Entries 0 and 2 were one object in the source. The copy has two, so a later change to one
    // entry of the copy does not reach the other.
    EXPECT_NE(copied[0], copied[2]);
    // Equality goes by content and not by identity: the copy has two separate bands where the
    // source shares one, and the two configurations still count as equal.
    EXPECT_TRUE(copy == *read);
}

// Assignment has to clone the bands. If it copied only the pointers, editing the assigned
// configuration would silently change the source as well.
TEST(GeoboardConfigTests, CopiesNeverShareBands)
{
    GeoboardExerciseConfig source;
    source.setRubberBands({band({{0, 0}, {1, 0}}), band({{2, 2}, {3, 3}, {2, 3}})});
    source.setVariantCountForZapt(4);
    GeoboardExerciseConfig assigned;
    assigned = source;
    for (const GeoboardExerciseConfig* copy : {&assigned}) {
        EXPECT_TRUE(*copy == source);
        EXPECT_EQ(copy->effectiveVariantCountForZapt(), 4u);
        EXPECT_NE(copy->rubberBands()[0], source.rubberBands()[0]);
    }
    // rubberBands() hands out pointers to the bands the configuration holds, so this append
    // changes assigned itself: its second band grows from 3 to 4 knots while the one in source
    // stays at 3.
    assigned.rubberBands()[1]->appendCoords({4, 4});
    EXPECT_FALSE(assigned == source);
    EXPECT_EQ(source.rubberBands()[1]->coordsCount(), 3u);

    // Out-of-range values are stored as they are.
    GeoboardExerciseConfig odd;
    // The setters do not clamp. For a rotation task, bringing the count into the range 1 to 3 is
    // left to the generator's ensureValidConfiguration, so a stored configuration can hold a 0.
    odd.setNumRotationImages(0);
    odd.setBoardWidth(0);
    const Json json = save(odd);
    EXPECT_EQ(json["numRotationImages"], 0);
    EXPECT_EQ(json["boardWidth"], 0);
}

// Takes one generated mirror task through saving and reading, and compares the result in three
// ways: all properties, isEqual, and what is shown to whom.
TEST(GeoboardExerciseTests, GoldenExerciseReadsBackEqual)
{
    GeoboardDrillforge generator;
    auto config = configFor(5, 5, ExerciseType::CompleteMirrorImage, {band({{0, 0}, {1, 0}, {1, 1}})});
    config->setMirrorAxis(MirrorAxis::Horizontal);
    const auto exercise = generator.generate(*config);
    const Json json = save(*exercise);
    EXPECT_EQ(json, readGolden("exercise.json"));
    const auto read = readThroughFactory<GeoboardExercise>(json);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(sameExercise(*read, *exercise));
    EXPECT_TRUE(read->isEqual(*exercise));
    EXPECT_TRUE(read->hasEqualVisibility(*exercise));
    // Validation needs a configuration and returns false without one, so this also shows that the
    // document carries the settings along with the bands.
    EXPECT_TRUE(generator.validate(*read));
}

// A mirror task answers with its configured axis, which is visible all the time. A find-axis task
// works out the axes from the bands and shows them in the result only, and a right-angle task has
// none.
TEST(GeoboardExerciseTests, AxisAnswersFollowTheTaskType)
{
    // The square is centred on the 5 by 5 board: its coordinates 1 and 3 swap under 4 - x and 4 -
    // y, so all four axes map it onto itself. On a board of height 4 the vertical flip is 3 - y,
    // which turns 1 to 3 into 0 to 2, and only the horizontal axis is left.
    const Bands square{band({{1, 1}, {3, 1}, {3, 3}, {1, 3}})};
    const Axes all{{MirrorAxis::Horizontal, ItemVisibility::ResultOnly},
                   {MirrorAxis::Vertical, ItemVisibility::ResultOnly},
                   {MirrorAxis::DiagonalNWSE, ItemVisibility::ResultOnly},
                   {MirrorAxis::DiagonalNESW, ItemVisibility::ResultOnly}};
    // Neither triangle is symmetric alone; the pair is. Under 4 - x the knots (0,0), (1,0), (0,2)
    // become (4,0), (3,0), (4,2), which is the other band, so an axis has to be tested against the
    // whole set of bands.
    const Bands mirroredTriangles{band({{0, 0}, {1, 0}, {0, 2}}), band({{4, 0}, {3, 0}, {4, 2}})};
    const struct
    {
        const char* name;
        std::uint64_t width, height;
        ExerciseType type;
        Bands bands;
        Axes expected;
    } cases[] = {
        {"mirror task without bands", 5, 5, ExerciseType::CompleteMirrorImage, {},
         {{MirrorAxis::Horizontal, ItemVisibility::Always}}},
        {"axis task without bands", 5, 5, ExerciseType::FindMirrorAxis, {}, {}},
        {"square on a square board", 5, 5, ExerciseType::FindMirrorAxis, square, all},
        {"square on a board that is not", 5, 4, ExerciseType::FindMirrorAxis, {band({{1, 1}, {3, 1}, {3, 3}, {1, 3}})},
         {{MirrorAxis::Horizontal, ItemVisibility::ResultOnly}}},
        {"two mirrored triangles", 5, 5, ExerciseType::FindMirrorAxis, mirroredTriangles,
         {{MirrorAxis::Horizontal, ItemVisibility::ResultOnly}}},
        {"reversed and shifted knots", 5, 5, ExerciseType::FindMirrorAxis,
         {band({{3, 1}, {1, 1}, {1, 3}, {3, 3}})}, all},
        {"two bands without knots", 5, 5, ExerciseType::FindMirrorAxis,
         {std::make_shared<GeoboardRubberBand>(), std::make_shared<GeoboardRubberBand>()}, {}},
        {"empty entries are skipped", 5, 5, ExerciseType::FindMirrorAxis, {nullptr, square[0], nullptr}, all},
        {"only empty entries", 5, 5, ExerciseType::FindMirrorAxis, {nullptr}, {}},
        {"right angles", 5, 5, ExerciseType::FindRightAngles, square, {}},
    };
    for (const auto& [name, width, height, type, bands, expected] : cases) {
        SCOPED_TRACE(name);
        const auto exercise = exerciseWith(width, height, type, bands);
        // The same axis is set in each case. The mirror task has to return it, while the find-axis
        // task has to ignore it, as its empty results show.
        exercise->actualConfig()->setMirrorAxis(MirrorAxis::Horizontal);
        EXPECT_EQ(exercise->axisVisibilities(), expected);
        // The answer is computed; the bands are not touched.
        EXPECT_EQ(exercise->rubberBandCount(), bands.size());
    }
}

TEST(GeoboardExerciseTests, RightAnglesAndParallelsFollowTheTaskType)
{
    // Runs through the numeric values 0 to 7 of the enumeration, one for each of the eight task
    // types, so that the types without such an answer are covered too.
    for (int number = 0; number <= 7; ++number) {
        const auto type = static_cast<ExerciseType>(number);
        const auto exercise = exerciseWith(5, 5, type, {});
        exercise->actualConfig()->setAnglesToShow(RightAngleTypes::AllRightAngles);
        // The setting is present for each type, but only the right-angle task may report it. An
        // empty optional means that the question does not apply, which differs from reporting some
        // angle type.
        EXPECT_EQ(exercise->rightAnglesAsResult(),
                  type == ExerciseType::FindRightAngles ? std::optional(RightAngleTypes::AllRightAngles) : std::nullopt);
        EXPECT_EQ(exercise->parallelsVisibility(),
                  type == ExerciseType::FindParallels ? ItemVisibility::ResultOnly : ItemVisibility::Never);
    }

    // Same bands and cells, different right angles asked: not the same visibility.
    const auto inner = exerciseWith(5, 5, ExerciseType::FindRightAngles, {band({{0, 0}, {2, 0}, {0, 2}})});
    const auto all = exerciseWith(5, 5, ExerciseType::FindRightAngles, {band({{0, 0}, {2, 0}, {0, 2}})});
    inner->actualConfig()->setAnglesToShow(RightAngleTypes::InnerRightAnglesOnly);
    all->actualConfig()->setAnglesToShow(RightAngleTypes::AllRightAngles);
    EXPECT_FALSE(inner->hasEqualVisibility(*all));
    all->actualConfig()->setAnglesToShow(RightAngleTypes::InnerRightAnglesOnly);
    EXPECT_TRUE(inner->hasEqualVisibility(*all));
    // The knots and the angle setting are the same as in inner, but the band is now something to
    // find instead of something shown. That alone makes the visibility differ.
    all->setRubberBands({solutionBand({{0, 0}, {2, 0}, {0, 2}})});
    EXPECT_FALSE(inner->hasEqualVisibility(*all));
}

// A clone has its own configuration and its own elements, and it keeps empty cells and elements
// that are not bands.
TEST(GeoboardExerciseTests, ClonesShareNothing)
{
    const auto source = exerciseWith(5, 5, ExerciseType::RotateShapes, {band({{0, 0}, {1, 0}}), nullptr});
    // Puts one cell of each kind into the list: a band, an empty cell, and an element that is not
    // a rubber band.
    source->setElements({source->element(0), nullptr, std::make_shared<PolygonElement>(Points{{1, 1}})});
    const auto copy = source->clone();
    EXPECT_TRUE(sameExercise(*copy, *source));
    EXPECT_NE(copy->actualConfig(), source->actualConfig());
    EXPECT_NE(copy->actualElement(0), source->actualElement(0));
    EXPECT_EQ(copy->element(1), nullptr);
    // The clone's band now has 3 knots. If the two exercises shared it, they would still compare
    // equal and the source would no longer count 2.
    copy->actualElement(0)->appendCoords({2, 2});
    EXPECT_FALSE(sameExercise(*copy, *source));
    EXPECT_EQ(source->actualElement(0)->coordsCount(), 2u);

    // Bands are read through the element list; other cells show as empty entries.
    EXPECT_EQ(source->rubberBandCount(), 3u);
    const auto bands = source->rubberBands();
    EXPECT_NE(bands[0], nullptr);
    EXPECT_EQ(bands[1], nullptr);
    EXPECT_EQ(bands[2], nullptr);
    // The cell is filled, but not with a band, so the typed access gives null just as for an empty
    // cell. Callers cannot tell the two apart here, whereas an index past the end throws.
    EXPECT_EQ(source->actualElement(2), nullptr);
    EXPECT_THROW(source->actualElement(3), std::out_of_range);
}

// An exercise can hold bands before it has a configuration, but answers that depend on the task
// type cannot be given then, and cloning fails too.
TEST(GeoboardExerciseTests, WithoutAConfigurationTheAnswersThrow)
{
    GeoboardExercise bare;
    bare.setRubberBands({band({{0, 0}, {1, 1}})});
    LogCapture log;
    EXPECT_EQ(thrownMessage<BaseException>([&] { bare.axisVisibilities(); }), "The geoboard exercise has no configuration");
    EXPECT_THROW(bare.rightAnglesAsResult(), BaseException);
    EXPECT_THROW(bare.parallelsVisibility(), BaseException);
    EXPECT_THROW(bare.clone(), BaseException);
    // The two comparing and checking calls return false where the others throw. Without a
    // configuration an exercise does not even have equal visibility with itself.
    EXPECT_FALSE(bare.hasEqualVisibility(bare));
    EXPECT_FALSE(GeoboardDrillforge().validate(bare));
}

// A quarter turn or a diagonal mirror swaps width and height, so it needs a square board. On 5 by
// 4, swapping the coordinates of peg (4,0) gives (0,4), but y ends at 3.
TEST(GeoboardDrillforgeTests, AllowedListsDependOnTheBoardShape)
{
    GeoboardDrillforge generator;
    GeoboardExerciseConfig config;
    config.setBoardWidth(5);
    config.setBoardHeight(4);
    EXPECT_THAT(generator.allowedExerciseTypes(config), ::testing::Not(::testing::Contains(ExerciseType::RotateShapes)));
    EXPECT_EQ(generator.allowedExerciseTypes(config).size(), 7u);
    EXPECT_THAT(generator.allowedMirrorAxes(config), ::testing::ElementsAre(MirrorAxis::Horizontal, MirrorAxis::Vertical));
    config.setBoardHeight(5);
    EXPECT_EQ(generator.allowedExerciseTypes(config).size(), 8u);
    // The position matters as well: the rotation type comes third in the list and is left out on
    // other boards, which moves the later types up by one.
    EXPECT_EQ(generator.allowedExerciseTypes(config)[2], ExerciseType::RotateShapes);
    EXPECT_THAT(generator.allowedMirrorAxes(config),
                ::testing::ElementsAre(MirrorAxis::Horizontal, MirrorAxis::Vertical, MirrorAxis::DiagonalNWSE,
                                       MirrorAxis::DiagonalNESW));
}

// Each row gives the settings before the repair and what they must be after it. Rotation counts
// move to the nearest end of 1 to 3, so 0 becomes 1 and 7 becomes 3.
TEST(GeoboardDrillforgeTests, RepairsRotationCountsAxesAndTypes)
{
    GeoboardDrillforge generator;
    const struct
    {
        std::uint64_t width, height, rotations;
        ExerciseType type;
        MirrorAxis axis;
        // Tells whether the repair alters anything. validateConfiguration must answer the
        // opposite, since it accepts only settings that need no repair.
        bool changed;
        std::uint64_t rotationsAfter;
        ExerciseType typeAfter;
        MirrorAxis axisAfter;
    } cases[] = {
        {5, 5, 0, ExerciseType::RotateShapes, MirrorAxis::Vertical, true, 1, ExerciseType::RotateShapes, MirrorAxis::Vertical},
        {5, 5, 7, ExerciseType::RotateShapes, MirrorAxis::Vertical, true, 3, ExerciseType::RotateShapes, MirrorAxis::Vertical},
        {5, 5, 2, ExerciseType::RotateShapes, MirrorAxis::Vertical, false, 2, ExerciseType::RotateShapes, MirrorAxis::Vertical},
        {5, 4, 1, ExerciseType::CompleteMirrorImage, MirrorAxis::DiagonalNESW, true, 1, ExerciseType::CompleteMirrorImage,
         MirrorAxis::Vertical},
        // The type is repaired after the axis: the diagonal stays until the next repair.
        {5, 4, 1, ExerciseType::RotateShapes, MirrorAxis::DiagonalNWSE, true, 1, ExerciseType::CompleteMirrorImage,
         MirrorAxis::DiagonalNWSE},
        {5, 4, 1, ExerciseType::FindMirrorAxis, MirrorAxis::DiagonalNWSE, false, 1, ExerciseType::FindMirrorAxis,
         MirrorAxis::DiagonalNWSE},
    };
    for (const auto& c : cases) {
        GeoboardExerciseConfig config;
        config.setBoardWidth(c.width);
        config.setBoardHeight(c.height);
        config.setNumRotationImages(c.rotations);
        config.setExerciseType(c.type);
        config.setMirrorAxis(c.axis);
        // A square the task can be made of, so only the repair decides.
        config.setRubberBands({band({{0, 0}, {2, 0}, {2, 2}, {0, 2}})});
        // This check has to come before the next one: ensureValidConfiguration writes its repairs
        // into config, after which there would be nothing left to refuse.
        EXPECT_EQ(generator.validateConfiguration(config), !c.changed);
        EXPECT_EQ(generator.ensureValidConfiguration(config), c.changed);
        EXPECT_EQ(config.numRotationImages(), c.rotationsAfter);
        EXPECT_EQ(config.exerciseType(), c.typeAfter);
        EXPECT_EQ(config.mirrorAxis(), c.axisAfter);
    }
}

// One repair pass fixes the axis first and the type second. A rotation task with a diagonal axis
// on a 5 by 4 board therefore becomes a mirror task that still has the diagonal, and only a second
// pass can replace it.
TEST(GeoboardDrillforgeTests, ARepairedRotationTaskFailsOnceThenRecovers)
{
    GeoboardDrillforge generator;
    auto config = configFor(5, 4, ExerciseType::RotateShapes, {band({{0, 0}, {1, 0}, {1, 1}})});
    config->setMirrorAxis(MirrorAxis::DiagonalNWSE);
    // The exercise keeps this very configuration object and not a copy, so the repairs made by
    // execute can be read from config below.
    const auto exercise = std::make_shared<GeoboardExercise>(config);
    // The first pass has changed the type, but the axis left in place does not fit the board, so
    // no task can be made. The repaired settings remain for the next call.
    EXPECT_FALSE(generator.execute(exercise));
    EXPECT_EQ(config->exerciseType(), ExerciseType::CompleteMirrorImage);
    EXPECT_EQ(config->mirrorAxis(), MirrorAxis::DiagonalNWSE);
    EXPECT_TRUE(generator.execute(exercise));
    EXPECT_EQ(config->mirrorAxis(), MirrorAxis::Vertical);

    // generate fails once; regenerate's further attempt succeeds.
    auto fresh = configFor(5, 4, ExerciseType::RotateShapes, {band({{0, 0}, {1, 0}, {1, 1}})});
    fresh->setMirrorAxis(MirrorAxis::DiagonalNWSE);
    // A failed generation does not give a null pointer but an exercise without elements, so
    // callers have to look at the element count.
    EXPECT_EQ(generator.generate(*fresh)->getElementCount(), 0u);
    const auto again = generator.regenerate(*fresh, GeoboardExercise(fresh));
    ASSERT_EQ(again->getElementCount(), 2u);
    // The axis has been repaired to Vertical, which turns the board upside down: with height 4, y
    // becomes 3 - y, so (0,0), (1,0), (1,1) turn into (0,3), (1,3), (1,2).
    EXPECT_EQ(knotsOf(again->rubberBands()[1]), (Points{{0, 3}, {1, 3}, {1, 2}}));
}

// The source band comes first and is shown; the images follow it as solutions. The order of the
// knots is kept from the source band to its image, so the expected lists can be compared directly.
TEST(GeoboardDrillforgeTests, BuildsMirrorAndRotationImages)
{
    GeoboardDrillforge generator;
    auto mirror = configFor(5, 5, ExerciseType::CompleteMirrorImage, {band({{0, 0}, {1, 0}, {1, 1}})});
    mirror->setMirrorAxis(MirrorAxis::DiagonalNESW);
    const auto mirrored = generator.generate(*mirror);
    const auto bands = mirrored->rubberBands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_TRUE(bands[0]->isFixedValue());
    EXPECT_TRUE(bands[1]->isSolution());
    // Mirroring on this diagonal takes (x, y) to (4 - y, 4 - x). So (0,0) goes to (4,4), (1,0) to
    // (4,3) and (1,1) to (3,3).
    EXPECT_EQ(knotsOf(bands[1]), (Points{{4, 4}, {4, 3}, {3, 3}}));
    EXPECT_EQ(mirrored->axisVisibilities(), (Axes{{MirrorAxis::DiagonalNESW, ItemVisibility::Always}}));
    EXPECT_TRUE(generator.validateValues(*mirrored));
    EXPECT_TRUE(generator.validateVisibility(*mirrored));
    // The source band of the configuration is not the exercise's.
    EXPECT_NE(bands[0], mirrored->actualConfig()->rubberBands()[0]);

    for (const auto& [direction, first] : {std::pair{RotationDirection::Clockwise, Points{{4, 0}, {4, 2}, {3, 2}}},
                                           std::pair{RotationDirection::CounterClockwise, Points{{0, 4}, {0, 2}, {1, 2}}}}) {
        auto rotation = configFor(5, 5, ExerciseType::RotateShapes, {band({{0, 0}, {2, 0}, {2, 1}})});
        rotation->setNumRotationImages(3);
        rotation->setRotationDir(direction);
        const auto rotated = generator.generate(*rotation);
        const auto images = rotated->rubberBands();
        // Three images plus the source band make four elements.
        ASSERT_EQ(images.size(), 4u);
        // A clockwise quarter turn takes (x, y) to (4 - y, x), so (2,1) goes to (3,2). The other
        // direction takes it to (y, 4 - x), which is (1,2).
        EXPECT_EQ(knotsOf(images[1]), first);
        EXPECT_TRUE(generator.validate(*rotated));
        if (direction == RotationDirection::Clockwise) {
            // Each image is one more quarter turn from the source. The second is the half turn (4
            // - x, 4 - y), and the third equals the first image of the other direction, because
            // three quarter turns one way are one the other way.
            EXPECT_EQ(knotsOf(images[2]), (Points{{4, 4}, {2, 4}, {2, 3}}));
            EXPECT_EQ(knotsOf(images[3]), (Points{{0, 4}, {0, 2}, {1, 2}}));
        }
    }
}

// Measuring and coordinate tasks copy the configured bands without adding images. When the board
// is visible the bands are shown, and when the computed value is visible they become what has to
// be found.
TEST(GeoboardDrillforgeTests, ComputedValueTasksMarkTheBandsByTheirScheme)
{
    GeoboardDrillforge generator;
    for (const ExerciseType type : {ExerciseType::CalculateArea, ExerciseType::CalculatePerimeter,
                                    ExerciseType::CoordinateExercise}) {
        for (const VisibilityScheme scheme : {VisibilityScheme::GeoboardVisible, VisibilityScheme::ComputedValueVisible}) {
            auto config = configFor(5, 5, type, {band({{0, 0}, {2, 0}, {2, 2}}), nullptr, band({{1, 1}, {3, 3}})});
            // Both settings get the same scheme, so the loop body does not need to know which of
            // them a task type uses.
            config->setAreaPerimVisibility(scheme);
            config->setCoordinatesVisibility(scheme);
            const auto exercise = generator.generate(*config);
            // Three entries are configured, but the empty one in the middle is not carried into
            // the exercise.
            ASSERT_EQ(exercise->getElementCount(), 2u);
            for (const auto& band : exercise->rubberBands())
                EXPECT_EQ(band->isSolution(), scheme == VisibilityScheme::ComputedValueVisible);
            EXPECT_TRUE(generator.validate(*exercise));
        }
    }
    // A shown scheme with a solution band fails the visibility check, so generation makes no task.
    auto config = configFor(5, 5, ExerciseType::CalculateArea, {solutionBand({{0, 0}, {2, 0}, {2, 2}})});
    const auto exercise = std::make_shared<GeoboardExercise>(config);
    // Calling computeValues directly leaves out the checks that generate makes, so each check can
    // be asked separately: the values are right and only the visibility is not.
    ASSERT_TRUE(generator.computeValues(exercise));
    EXPECT_TRUE(generator.validateValues(*exercise));
    EXPECT_FALSE(generator.validateVisibility(*exercise));
    EXPECT_EQ(generator.generate(*config)->getElementCount(), 0u);
}

// Values and visibility are separate checks, and both compare the exercise with its own
// configuration. Each broken variant starts from a fresh clone, so exactly one thing is wrong with
// it.
TEST(GeoboardDrillforgeTests, ChecksAreTiedToTheConfiguration)
{
    GeoboardDrillforge generator;
    auto config = configFor(5, 5, ExerciseType::CompleteMirrorImage, {band({{0, 0}, {1, 0}, {1, 1}})});
    const auto exercise = generator.generate(*config);
    ASSERT_TRUE(generator.validate(*exercise));
    // A missing image, a shown image, another axis: each fails its check.
    const auto missing = exercise->clone();
    missing->setRubberBands({missing->rubberBands()[0]});
    EXPECT_FALSE(generator.validateValues(*missing));
    const auto shown = exercise->clone();
    // The knots are still those of the right image, so the value check passes. Shown as a given
    // band, though, the image would give the answer away.
    shown->rubberBands()[1]->markAsFixedValue();
    EXPECT_TRUE(generator.validateValues(*shown));
    EXPECT_FALSE(generator.validateVisibility(*shown));
    const auto otherAxis = exercise->clone();
    // The image was made for another axis. Horizontal would need 4 - x, that is (4,0), (3,0),
    // (3,1), so the bands no longer match the settings.
    otherAxis->actualConfig()->setMirrorAxis(MirrorAxis::Horizontal);
    EXPECT_FALSE(generator.validateValues(*otherAxis));

    // Find-tasks need shown bands.
    auto angles = configFor(5, 5, ExerciseType::FindRightAngles, {band({{0, 0}, {2, 0}, {0, 2}})});
    const auto anglesExercise = generator.generate(*angles);
    EXPECT_TRUE(generator.validate(*anglesExercise));
    anglesExercise->rubberBands()[0]->markAsSolution();
    EXPECT_FALSE(generator.validate(*anglesExercise));
    auto axes = configFor(5, 5, ExerciseType::FindMirrorAxis, {band({{0, 0}, {2, 0}, {2, 2}, {0, 2}})});
    const auto axesExercise = generator.generate(*axes);
    EXPECT_TRUE(generator.validate(*axesExercise));
    // The square lies in the corner at (0,0). Swapping x and y maps it onto itself, while the
    // other three axes move it to another part of the board.
    EXPECT_EQ(axesExercise->axisVisibilities(), (Axes{{MirrorAxis::DiagonalNWSE, ItemVisibility::ResultOnly}}));
}

// Adjusting repairs the new settings before it compares them with the old ones. A change that the
// repair takes back leaves the old exercise valid.
TEST(GeoboardDrillforgeTests, AdjustingKeepsTheOldExerciseWhenTheRepairUndoesTheChange)
{
    GeoboardDrillforge generator;
    auto config = configFor(5, 5, ExerciseType::RotateShapes, {band({{0, 0}, {2, 0}, {2, 1}})});
    config->setNumRotationImages(3);
    const auto old = generator.generate(*config);
    GeoboardExerciseConfig changed(*config);
    // The repair brings 5 down to 3, which is the count the old exercise already has.
    changed.setNumRotationImages(5);
    const auto kept = generator.generateAdjustedExercise(changed, *old);
    ASSERT_NE(kept, nullptr);
    // The content is kept but the object is new, so a caller can change the result without
    // touching the old exercise.
    EXPECT_NE(kept, old);
    EXPECT_TRUE(sameExercise(*kept, *old));

    changed.setNumRotationImages(1);
    const auto fewer = generator.generateAdjustedExercise(changed, *old);
    ASSERT_NE(fewer, nullptr);
    // With one rotation left there are two bands: the source and a single image.
    EXPECT_EQ(fewer->getElementCount(), 2u);
    EXPECT_EQ(fewer->actualConfig()->numRotationImages(), 1u);
}

// Two questions with different answers: whether the bands have the property the task asks about,
// and whether a task can be made of them at all. A triangle in a parallels task fails the first
// and passes the second.
TEST(GeoboardDrillforgeTests, TellsWhetherTheBandsCarryTheTask)
{
    GeoboardDrillforge generator;
    const auto triangle = band({{0, 0}, {2, 0}, {0, 2}});
    const auto square = band({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Swapping x and y gives the same six knots in the opposite order, so the shape has a diagonal
    // axis although its knot list does not map onto itself in order.
    const auto l = band({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // The dot products of the sides at the three corners are 7, 10 and 3. None is zero, so there
    // is no right angle.
    const auto slanted = band({{0, 0}, {4, 1}, {1, 3}});
    const struct
    {
        const char* name;
        ExerciseType type;
        RightAngleTypes angles;
        Bands bands;
        // The expected answer for the finished exercise, whose bands are set without the
        // generator.
        bool fits;
        // The expected answer for the same bands as settings. It applies to the check and to the
        // generation, which must agree.
        bool accepted;
    } cases[] = {
        {"triangle has no parallels", ExerciseType::FindParallels, RightAngleTypes::AllRightAngles, {triangle}, false, true},
        {"square has parallels", ExerciseType::FindParallels, RightAngleTypes::AllRightAngles, {nullptr, square}, true, true},
        {"square alone", ExerciseType::FindParallels, RightAngleTypes::AllRightAngles, {square}, true, true},
        {"triangle has a right angle", ExerciseType::FindRightAngles, RightAngleTypes::InnerRightAnglesOnly, {triangle}, true, true},
        {"slanted triangle has none", ExerciseType::FindRightAngles, RightAngleTypes::AllRightAngles, {slanted}, false, true},
        {"square maps onto itself", ExerciseType::FindMirrorAxis, RightAngleTypes::AllRightAngles, {square}, true, true},
        {"L shape about the diagonal", ExerciseType::FindMirrorAxis, RightAngleTypes::AllRightAngles, {l}, true, true},
        {"slanted triangle has no axis", ExerciseType::FindMirrorAxis, RightAngleTypes::AllRightAngles, {slanted}, false, true},
        {"no bands, no axis", ExerciseType::FindMirrorAxis, RightAngleTypes::AllRightAngles, {}, false, false},
        {"areas always fit, but no band has one", ExerciseType::CalculateArea, RightAngleTypes::AllRightAngles, {}, true, false},
        {"the square's area", ExerciseType::CalculateArea, RightAngleTypes::AllRightAngles, {square}, true, true},
    };
    for (const auto& [name, type, angles, bands, fits, accepted] : cases) {
        SCOPED_TRACE(name);
        const auto exercise = exerciseWith(5, 5, type, bands);
        exercise->actualConfig()->setAnglesToShow(angles);
        EXPECT_EQ(generator.validateModelFitsExercise(*exercise), fits);
        // The teacher's bands as the settings: refused exactly when no task can be made of them (a task
        // the bands do not fit is still made).
        const auto config = configFor(5, 5, type, bands);
        config->setAnglesToShow(angles);
        EXPECT_EQ(generator.validateConfiguration(*config), accepted);
        EXPECT_EQ(generator.generate(*config)->getElementCount() != 0, accepted);
    }
}

TEST(GeoboardDrillforgeTests, TheManagerHandsOutOneGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<GeoboardDrillforge>();
    ASSERT_NE(first, nullptr);
    // The second request has to return the same object, so callers of one manager share the
    // generator.
    EXPECT_EQ(manager.generator<GeoboardDrillforge>(), first);
}

} // namespace
} // namespace JXV::exercise::test
