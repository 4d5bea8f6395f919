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

#include <memory>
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

} // namespace JXV::exercise::test
