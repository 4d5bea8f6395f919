/*
 * Covers the rubber band as a worksheet cell rather than as a shape: its JSON form, its role as
 * shown value or solution, its signals, copying, equality and index rules. Many tests take a
 * golden JSON document, alter an entry and read it back, which gives states that the setters do
 * not offer, such as a band with both a value and a correct value. The knots have a single access
 * path that follows the role, so the same edit changes the shown value of one band and the correct
 * value of another. The last test covers how the exercise enumerations are written and read.
 */
#include "GeoboardTestSupport.h"

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

namespace JXV::exercise::test {
namespace {

using worksheet::model::Color;

// Returns the general cell interface, so callers cast down to the band. The cast gives null if the
// JSON produced another kind of cell.
std::shared_ptr<IElement> readCell(const Json& json)
{
    return readThroughFactory<IElement>(json);
}

// Checks both directions: a band built in code must write the golden text, and a golden file that
// is read must write itself again. A new band is a fixed value with an empty list.
TEST(RubberBandTests, GoldenBandsWriteInOrderAndReadBackEqual)
{
    GeoboardRubberBand fresh;
    EXPECT_EQ(save(fresh), readGolden("band-new.json"));
    EXPECT_TRUE(fresh.isFixedValue());
    EXPECT_FALSE(fresh.isSolution());

    const auto triangle = band({{0, 0}, {2, 0}, {1, 2}});
    EXPECT_EQ(save(*triangle), readGolden("band-shown-triangle.json"));

    for (const char* golden : {"band-new.json", "band-shown-triangle.json", "band-solution.json"}) {
        SCOPED_TRACE(golden);
        const Json json = readGolden(golden);
        const auto read = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(json));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(save(*read), json);
        // The clone is compared through the band's own equality, which covers properties as well
        // as knots.
        EXPECT_TRUE(*read->clone() == *read);
    }

    const auto solution = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(readGolden("band-solution.json")));
    EXPECT_TRUE(solution->isSolution());
    EXPECT_EQ(solution->coordsList(), (Points{{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
    EXPECT_EQ(solution->fillColor(), Color(40, 90, 200, 128));
    EXPECT_TRUE(solution->filled());
    // An empty solution band shows its list as [] too; an empty list read as null is the same band.
    GeoboardRubberBand emptySolution;
    // Marking moves even an empty list to the solution role, so the correct value is written as an
    // empty array and not left out.
    emptySolution.markAsSolution();
    EXPECT_EQ(save(emptySolution)["correctValue"], Json::array());
    Json nullList = readGolden("band-new.json");
    nullList["defaultValue"] = nullptr;
    EXPECT_TRUE(*readCell(nullList) == fresh);
}

// Turning a solution into a fixed value keeps its knots as the value, but drops both the correct
// value and the list of incorrect ones.
TEST(RubberBandTests, SolutionBandTurnsIntoAFixedValueWithoutIncorrectValues)
{
    Json json = readGolden("band-solution.json");
    // The golden solution gets an incorrect list first, because otherwise its absence after the
    // change would prove nothing.
    json["incorrectValues"] = Json::parse("[[[0, 0], [1, 1]]]");
    const auto read = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(json));
    ASSERT_NE(read, nullptr);
    read->markAsFixedValue();
    EXPECT_TRUE(read->isFixedValue());
    EXPECT_EQ(read->coordsList(), (Points{{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
    EXPECT_FALSE(save(*read).contains("incorrectValues"));
    EXPECT_FALSE(save(*read).contains("correctValue"));
}

// Each setter must send one change signal even when it writes back the value it has just read, so
// listeners cannot take a signal as proof of a difference. No setter here triggers the optimized
// signal.
TEST(RubberBandTests, EverySetterNotifiesOnceWithoutComparing)
{
    const std::vector<std::pair<const char*, std::function<void(GeoboardRubberBand&)>>> setters = {
        {"setCoordsList", [](GeoboardRubberBand& b) { b.setCoordsList(b.coordsList()); }},
        {"appendCoords", [](GeoboardRubberBand& b) { b.appendCoords({4, 4}); }},
        {"insertCoords", [](GeoboardRubberBand& b) { b.insertCoords(0, {4, 4}); }},
        {"removeCoords", [](GeoboardRubberBand& b) { b.removeCoords(1); }},
        {"setCoords", [](GeoboardRubberBand& b) { b.setCoords(2, {3, 3}); }},
        {"setColor", [](GeoboardRubberBand& b) { b.setColor(b.color()); }},
        {"setFilled", [](GeoboardRubberBand& b) { b.setFilled(b.filled()); }},
        {"setFillColor", [](GeoboardRubberBand& b) { b.setFillColor(b.fillColor()); }},
        {"clampToSize", [](GeoboardRubberBand& b) { b.clampToSize(5, 5); }},
        {"move", [](GeoboardRubberBand& b) { b.move({1, 0}, 5, 5); }},
        {"moveIntoBounds", [](GeoboardRubberBand& b) { b.moveIntoBounds(5, 5); }},
        {"rotate", [](GeoboardRubberBand& b) { b.rotate(90, 5, 5); }},
        {"mirror", [](GeoboardRubberBand& b) { b.mirror(geoboard::MirrorAxis::Vertical, 5, 5); }},
        {"scale", [](GeoboardRubberBand& b) { b.scale(5, 5, true, false); }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        // This triangle makes each call in the table succeed: it has the indices 0 to 2, can move
        // one peg to the right on a 5 by 5 board, and has room to double. A refused move would
        // send no signal and fail the count.
        const auto subject = band({{0, 0}, {1, 0}, {1, 1}});
        EmissionCounter changes(subject->changedSignal());
        EmissionCounter optimizations(subject->optimizedSignal());
        set(*subject);
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(optimizations.count, 0);
    }

    // Assignment writes knots, colour, fill flag and fill colour through the setters, then notifies.
    const auto assigned = band({{0, 0}});
    EmissionCounter assignedChanges(assigned->changedSignal());
    *assigned = *solutionBand({{1, 1}, {2, 2}});
    EXPECT_EQ(assignedChanges.count, 4);
    // Assignment takes over the role of the source too, so a shown band becomes a solution.
    EXPECT_TRUE(assigned->isSolution());

    // markAsSolution, markAsFixedValue and initialize tell nobody.
    const auto quiet = band({{0, 0}, {1, 0}});
    EmissionCounter changes(quiet->changedSignal());
    quiet->markAsSolution();
    quiet->markAsFixedValue();
    quiet->initialize();
    EXPECT_EQ(changes.count, 0);
}

// A delayer gathers the signals sent during its life into one, delivered when it is destroyed. A
// blocker drops them for good, so the count does not catch up after its scope ends.
TEST(RubberBandTests, DelayedAndBlockedEditsFollowTheSignal)
{
    const auto subject = band({{0, 0}, {1, 0}});
    EmissionCounter changes(subject->changedSignal());
    {
        // The handle has to stay in a named variable. A temporary would be destroyed at the end of
        // this statement, and the edits below would then notify one by one.
        const auto delay = Signals::SignalDelayer::create(subject->changedSignal());
        subject->appendCoords({2, 2});
        subject->setColor(Color(1, 2, 3, 4));
        subject->setFilled(true);
        EXPECT_EQ(changes.count, 0);
    }
    EXPECT_EQ(changes.count, 1);
    {
        const auto blocker = Signals::SignalBlocker::create(subject->changedSignal());
        subject->setFilled(false);
    }
    EXPECT_EQ(changes.count, 1);
}

// Two knots go here, the straight one at (1,0) and the repeated (2,2), yet each signal is heard
// once. A listener for the optimized signal runs before those told of the change.
TEST(RubberBandTests, OptimizationIsHeardBeforeTheChangeAndOnlyWhenAKnotGoes)
{
    const auto subject = band({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}});
    std::vector<std::string> heard;
    // Both connections are declared after the vector they write to, so they are cut before it is
    // destroyed.
    const nod::scoped_connection a = subject->changedSignal().connect([&] { heard.push_back("changed"); });
    const nod::scoped_connection b = subject->optimizedSignal().connect([&] { heard.push_back("optimized"); });
    subject->optimize();
    EXPECT_EQ(subject->coordsList(), (Points{{0, 0}, {2, 0}, {2, 2}}));
    EXPECT_THAT(heard, ::testing::ElementsAre("optimized", "changed"));

    heard.clear();
    // The list is already minimal, so the second call sends neither signal.
    subject->optimize();
    EXPECT_TRUE(heard.empty());
}

// Edits to the knots pass through the cell's value rules, whichever method makes them. The cases
// are a band with both values, a solution with a listed incorrect value, and a band with neither
// value.
TEST(RubberBandTests, WholeListWritesFollowTheCellRules)
{
    // A band holding a value and a correct value refuses a new list and keeps both.
    Json both = readGolden("band-shown-triangle.json");
    // The golden band already has a shown value, so this entry gives it both.
    both["correctValue"] = Json::parse("[[0, 0], [1, 1], [2, 0]]");
    const auto mixed = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(both));
    ASSERT_NE(mixed, nullptr);
    const Json before = save(*mixed);
    LogCapture log;
    EXPECT_EQ(thrownMessage<BaseException>([&] { mixed->setCoordsList({{1, 1}}); }),
              "Assigned and correct value set. This method is only allowed to change value if one or zero are set.");
    // Without width and height no board limit can refuse the move, so the error can only come from
    // the value rule.
    EXPECT_EQ(thrownMessage<BaseException>([&] { mixed->move({1, 0}, std::nullopt, std::nullopt); }),
              "Assigned and correct value set. This method is only allowed to change value if one or zero are set.");
    EXPECT_EQ(save(*mixed), before);

    // A solution band's edits change its correct value; a listed incorrect list cannot become it.
    const auto solution = solutionBand({{0, 0}, {1, 0}, {1, 1}});
    // The move writes the shifted knots back to the correct value, and the band does not turn into
    // a shown one.
    solution->move({1, 1}, 5, 5);
    EXPECT_TRUE(solution->isSolution());
    EXPECT_EQ(solution->coordsList(), (Points{{1, 1}, {2, 1}, {2, 2}}));
    Json listed = save(*solution);
    listed["incorrectValues"] = Json::parse("[[[3, 3]]]");
    const auto withIncorrect = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(listed));
    EXPECT_EQ(thrownMessage<BaseException>([&] { withIncorrect->setCoordsList({{3, 3}}); }),
              "Cannot define correct value that is already defined as incorrect");

    // Neither value nor solution: every read of the knots fails.
    Json none = readGolden("band-new.json");
    // A new band has an empty value, which is not the same as no value. Erasing the entry makes
    // even counting the knots throw instead of returning 0.
    none.erase("defaultValue");
    const auto empty = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(none));
    EXPECT_EQ(thrownMessage<BaseException>([&] { empty->coordsCount(); }), "No value or solution assigned to this element");
    EXPECT_EQ(thrownMessage<BaseException>([&] { empty->computeArea(); }), "No value or solution assigned to this element");
}

// clone gives a full band with the role, knots, colours and fill flag, but without the incorrect
// values. cloneElement gives only the underlying polygon cell.
TEST(RubberBandTests, CopiesAreCompleteBandsWithTheirOwnSignals)
{
    const auto source = solutionBand({{0, 0}, {2, 0}, {2, 2}});
    source->setColor(Color(10, 20, 30, 255));
    source->setFilled(true);
    Json withIncorrect = save(*source);
    withIncorrect["incorrectValues"] = Json::parse("[[[1, 1]]]");
    const auto read = std::dynamic_pointer_cast<GeoboardRubberBand>(readCell(withIncorrect));

    EmissionCounter sourceChanges(read->changedSignal());
    const auto copy = std::dynamic_pointer_cast<GeoboardRubberBand>(read->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isSolution());
    EXPECT_EQ(copy->coordsList(), read->coordsList());
    EXPECT_EQ(copy->color(), Color(10, 20, 30, 255));
    EXPECT_TRUE(copy->filled());
    EXPECT_FALSE(save(*copy).contains("incorrectValues"));
    EmissionCounter copyChanges(copy->changedSignal());
    // The edit to the copy must reach only the listeners of the copy, which shows that connections
    // are not shared.
    copy->setFilled(false);
    EXPECT_EQ(copyChanges.count, 1);
    EXPECT_EQ(sourceChanges.count, 0);

    // The cell-level copy is a plain polygon cell.
    const auto cell = read->cloneElement();
    EXPECT_EQ(cell->objectTypeID(), "Element_Polygon");
    // The cell-level copy cannot be cast back to a band, so code that needs colours or band
    // geometry has to use clone.
    EXPECT_EQ(std::dynamic_pointer_cast<IGeoboardRubberBand>(cell), nullptr);
    EXPECT_FALSE(save(*cell).contains("color"));
}

// Two bands are equal only if their knots, properties and role agree: a changed fill colour is
// enough to part them, and so is being a solution with the same knots.
TEST(RubberBandTests, ComparesEveryProperty)
{
    const auto a = band({{0, 0}, {1, 0}, {1, 1}});
    const auto b = band({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(*a == *b);
    b->setFillColor(Color(1, 1, 1, 255));
    EXPECT_FALSE(*a == *b);
    EXPECT_TRUE(*a != *b);
    const auto role = solutionBand({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(*a == *role);
    // A plain polygon cell with the same knots is not a band.
    const PolygonElement polygon(Points{{0, 0}, {1, 0}, {1, 1}});
    // The casts select the two base-class overloads of the comparison, and both must notice that
    // the other object is no band.
    EXPECT_FALSE(*a == static_cast<const IElement&>(polygon));
    EXPECT_FALSE(*a == static_cast<const serialization::ISerializationObject&>(polygon));
}

// Neighbours and segments wrap from the last knot to the first, so segment 3 of the square runs
// from (0,1) to (0,0). Access to a single knot does not wrap: index 4 throws.
TEST(RubberBandTests, IndicesAndSegmentsWrapAround)
{
    const auto square = band({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(square->prevIndex(0), 3u);
    EXPECT_EQ(square->nextIndex(3), 0u);
    EXPECT_EQ(square->lineSegmentInCoords(3), (LineSegment{{0, 1}, {0, 0}}));
    EXPECT_THROW(square->lineSegmentInCoords(4), std::out_of_range);
    EXPECT_EQ(square->lineSegmentInCoords(5), (LineSegment{{0, 0}, {0, 0}}));
    EXPECT_THROW(square->coords(4), std::out_of_range);
    EXPECT_THROW(square->setCoords(4, {0, 0}), std::out_of_range);
    EXPECT_THROW(square->removeCoords(4), std::out_of_range);
    EXPECT_THROW(square->insertCoords(5, {0, 0}), std::out_of_range);
    // Inserting at the index equal to the count appends, while one further throws. The failed
    // calls above left four knots, so this one becomes knot 4.
    square->insertCoords(4, {5, 5});
    EXPECT_EQ(square->coords(4), (Point{5, 5}));

    // A band without knots has no neighbours to wrap to.
    const GeoboardRubberBand empty;
    EXPECT_EQ(empty.nextIndex(0), 0u);
    EXPECT_EQ(empty.prevIndex(0), 0u);
    // Without knots the result is 0 for any index asked here, so callers must check the count
    // before they use it to fetch a knot.
    EXPECT_EQ(empty.nextIndex(7), 0u);
}

// Enumerations are stored by name. Anything that is not an exact name in the table, including a
// different case, a number or null, reads as the table's first row.
TEST(RubberBandTests, EnumerationsReadAndWriteTheirNames)
{
    using namespace geoboard;
    GeoboardExerciseConfig config;
    // Writes the whole config, replaces one entry and reads the result into a new config, so that
    // only the tested value differs from a valid document.
    const auto readType = [&](const Json& value) {
        Json json = save(config);
        json["exerciseType"] = value;
        GeoboardExerciseConfig read;
        read.fromJson(JsonPointer(), json, nullptr);
        return read.exerciseType();
    };
    const struct
    {
        Json value;
        ExerciseType expected;
    } types[] = {
        {"FindParallels", ExerciseType::FindParallels},
        {"findParallels", ExerciseType::CompleteMirrorImage},
        {4, ExerciseType::CompleteMirrorImage},
        {nullptr, ExerciseType::CompleteMirrorImage},
        {"CoordinateExercise", ExerciseType::CoordinateExercise},
    };
    for (const auto& [value, expected] : types)
        EXPECT_EQ(readType(value), expected) << value.dump();

    // EndOfEnumeration has a name in the table and survives writing and reading, while 9 is
    // outside the table and falls back to the first name.
    config.setMirrorAxis(MirrorAxis::EndOfEnumeration);
    EXPECT_EQ(save(config)["mirrorAxis"], "EndOfEnumeration");
    config.setMirrorAxis(static_cast<MirrorAxis>(9));
    EXPECT_EQ(save(config)["mirrorAxis"], "Horizontal");
    Json json = save(config);
    json["mirrorAxis"] = "EndOfEnumeration";
    json["anglesToShow"] = "Everything";
    GeoboardExerciseConfig read;
    read.fromJson(JsonPointer(), json, nullptr);
    EXPECT_EQ(read.mirrorAxis(), MirrorAxis::EndOfEnumeration);
    // Not the default "InnerRightAnglesOnly": the first row.
    EXPECT_EQ(read.anglesToShow(), RightAngleTypes::AllRightAngles);

    // Every value outside a table writes the table's first name.
    EXPECT_EQ(Json(static_cast<ExerciseType>(8)), "CompleteMirrorImage");
    EXPECT_EQ(Json(static_cast<VisibilityScheme>(-1)), "GeoboardVisible");
    EXPECT_EQ(Json(static_cast<RotationDirection>(2)), "Clockwise");
    EXPECT_EQ(Json(static_cast<RightAngleTypes>(5)), "AllRightAngles");

    // The raw-value hook turns numbers into names and passes everything else.
    const serialization::ISerializationProperty* axis = config.findProperty("mirrorAxis");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->adjustJsonValue(Json(2)), "DiagonalNWSE");
    EXPECT_EQ(axis->adjustJsonValue(Json(12)), "Horizontal");
    EXPECT_EQ(axis->adjustJsonValue(Json(2u)), "DiagonalNWSE");
    EXPECT_EQ(axis->adjustJsonValue(Json("Vertical")), "Vertical");
    EXPECT_EQ(axis->adjustJsonValue(Json(1.5)), Json(1.5));
}

} // namespace
} // namespace JXV::exercise::test
