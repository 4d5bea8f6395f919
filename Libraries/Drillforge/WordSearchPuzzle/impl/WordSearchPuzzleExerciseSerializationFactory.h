#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/impl/HeldObjectSerializationFactory.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>

#include <Wordling/IWordsByTopicDB.h>

#include <Serialization/ISerializationFactory.h>

#include <Core/IObjectRegistry.h>

#include <memory>
#include <string>

namespace JXV::exercise {

// Reads word search exercises ("WordSearchPuzzleExercise", or the class's run-time type name): each
// gets a configuration bound to the words-by-topic database and the shared generator, both fetched
// on first need and kept weakly, so the registry is searched again only when one of them is gone.
// Without a registry the exercises have neither.
class JXV_DRILLFORGE_EXPORT WordSearchPuzzleExerciseSerializationFactory
    : public HeldObjectSerializationFactory<WordSearchPuzzleExercise>
{
public:
    explicit WordSearchPuzzleExerciseSerializationFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~WordSearchPuzzleExerciseSerializationFactory() override;

    bool isTypeSupported(const std::string& typeId) const override;
    // A missing service throws the registry's BaseException; the caches keep what they held.
    std::any createDefaultObject(const std::type_info&, const serialization::Json&) const override;

private:
    std::shared_ptr<const generator::IWordSearchPuzzleDrillforge> sharedGenerator() const;

    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::weak_ptr<const generator::IWordSearchPuzzleDrillforge> m_generator;
    mutable std::weak_ptr<Wordling::IWordsByTopicDB> m_database;
};

// Adds the exercise factory's creator to the process-wide registry while the library loads.
class JXV_DRILLFORGE_EXPORT ExerciseClassSerializationFactoryRegistrator
{
public:
    ExerciseClassSerializationFactoryRegistrator();
};

} // namespace JXV::exercise
