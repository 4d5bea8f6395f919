#pragma once

// Shared helpers of the geoboard tests.

#include "../../tests/TestSupport.h"

#include <Drillforge/Geoboard/GeoboardDrillforge.h>
#include <Drillforge/Geoboard/GeoboardExercise.h>
#include <Drillforge/Geoboard/GeoboardExerciseConfig.h>
#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationObjectManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::exercise::test {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::thrownMessage;
using serialization::Json;
using serialization::JsonPointer;
using Points = std::vector<Point>;
using Bands = IGeoboardExercise::RubberBands;

// A shown band with the given knots.
inline std::shared_ptr<GeoboardRubberBand> band(const Points& knots)
{
    auto result = std::make_shared<GeoboardRubberBand>();
    result->setCoordsList(knots);
    return result;
}

inline std::shared_ptr<GeoboardRubberBand> solutionBand(const Points& knots)
{
    auto result = band(knots);
    result->markAsSolution();
    return result;
}

// An object's JSON as a document writes it (references filled in); streamed saving writes the same
// bytes.
inline Json save(const serialization::ISerializationObject& object)
{
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = object.toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    EXPECT_EQ(serialization::writeJsonText(object), json.dump());
    return json;
}

// Counts the emissions of a signal while it lives.
class EmissionCounter
{
public:
    explicit EmissionCounter(const Signals::Signal<>& signal) : m_connection(signal.connect([this] { ++count; })) {}
    int count = 0;

private:
    nod::scoped_connection m_connection;
};

inline std::shared_ptr<GeoboardExerciseConfig> configFor(std::uint64_t width, std::uint64_t height,
                                                         geoboard::ExerciseType type, const Bands& bands)
{
    auto config = std::make_shared<GeoboardExerciseConfig>();
    config->setBoardWidth(width);
    config->setBoardHeight(height);
    config->setExerciseType(type);
    config->setRubberBands(bands);
    return config;
}

inline Points knotsOf(const std::shared_ptr<const IGeoboardRubberBand>& band)
{
    return band ? band->coordsList() : Points{};
}

// The knots of a band read from its smallest rotation, forwards or backwards: equal for equal shapes.
inline Points canonical(Points knots)
{
    Points best = knots;
    for (int direction = 0; direction < 2; ++direction) {
        for (std::size_t shift = 0; shift < knots.size(); ++shift) {
            std::rotate(knots.begin(), knots.begin() + 1, knots.end());
            best = std::min(best, knots, [](const Points& a, const Points& b) {
                return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const Point& p, const Point& q) {
                    return std::pair(p.x, p.y) < std::pair(q.x, q.y);
                });
            });
        }
        std::reverse(knots.begin(), knots.end());
    }
    return best;
}

// The shapes of bands, in an order that does not depend on the bands' order.
inline std::vector<std::vector<std::pair<int, int>>> shapes(const std::vector<Points>& bands)
{
    std::vector<std::vector<std::pair<int, int>>> result;
    for (const Points& band : bands) {
        std::vector<std::pair<int, int>> shape;
        for (const Point& p : canonical(band))
            shape.emplace_back(p.x, p.y);
        result.push_back(shape);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Mirror and quarter turns of one knot on a board whose last peg is (w, h).
inline Point mirrored(Point p, geoboard::MirrorAxis axis, int w, int h)
{
    switch (axis) {
    case geoboard::MirrorAxis::Horizontal:
        return {w - p.x, p.y};
    case geoboard::MirrorAxis::Vertical:
        return {p.x, h - p.y};
    case geoboard::MirrorAxis::DiagonalNWSE:
        return {p.y, p.x};
    default:
        return {w - p.y, h - p.x};
    }
}

inline Point turned(Point p, int quarters, bool clockwise, int w)
{
    for (int i = 0; i < quarters; ++i)
        p = clockwise ? Point{w - p.y, p.x} : Point{p.y, w - p.x};
    return p;
}

template <class F>
Points mapped(const Points& knots, F&& f)
{
    Points result;
    for (const Point& p : knots)
        result.push_back(f(p));
    return result;
}

} // namespace JXV::exercise::test
