/*
 * Binds a number pyramid to its configuration and its generator. The constructor subscribes to the
 * configuration's change signal and then has the cells filled; later changes arrive in
 * onConfigChanged(), which hands them to the base class as four flags. The cell count follows from
 * the level count alone, and the limits on levels are tested apart from it.
 */
#include <Drillforge/NumberPyramid/NumberPyramidExercise.h>

namespace JXV::exercise {

namespace {

using Changed = NumberPyramidExerciseConfig::ChangedProperty;

} // namespace

const std::string NumberPyramidExercise::s_objectTypeID = "NumberPyramidExercise";

NumberPyramidExercise::NumberPyramidExercise(std::shared_ptr<NumberPyramidExerciseConfig> config,
                                             const std::shared_ptr<const generator::INumberPyramidDrillforge>& generator)
    : Base(std::move(config), generator)
{
    initAfterDeserialization();
    fillForCreationMode();
}

NumberPyramidExercise::~NumberPyramidExercise() = default;

const std::string& NumberPyramidExercise::objectTypeID() const
{
    return s_objectTypeID;
}

void NumberPyramidExercise::initAfterDeserialization()
{
    // With no configuration the member ends up holding this empty connection, not the one to a
    // former configuration.
    m_configConnection = nod::connection();
    if (const auto configuration = actualConfig())
        m_configConnection = configuration->changedSignal().connect(
            [this](const NumberPyramidExerciseConfig::ChangedProperties& changes) { onConfigChanged(changes); });
}

std::shared_ptr<INumberPyramidExercise> NumberPyramidExercise::clone() const
{
    const auto configuration = actualConfig();
    // The copy gets a configuration object of its own, so a later setter call on one pyramid does
    // not change the other.
    auto copy = std::make_shared<NumberPyramidExercise>(
        configuration ? std::make_shared<NumberPyramidExerciseConfig>(*configuration) : nullptr, lockedGenerator());
    // The constructor has already run fillForCreationMode(), so the cloned cells must be set after
    // it to replace whatever it put there.
    copy->setElements(clonedElements());
    return copy;
}

bool NumberPyramidExercise::operator==(const INumberPyramidExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

std::size_t NumberPyramidExercise::elementCountBasedOnConfig() const
{
    const auto configuration = actualConfig();
    // A count read from a document is not clamped and may be zero or negative, which gives no
    // cells.
    if (!configuration || configuration->numLevels() < 1)
        return 0;
    // 4 levels give 4 * 5 / 2 = 10 cells. An int product would overflow from 46341 levels on.
    const auto levels = static_cast<std::uint64_t>(configuration->numLevels());
    return static_cast<std::size_t>(levels * (levels + 1) / 2);
}

bool NumberPyramidExercise::acceptsConfiguredElementCount() const
{
    const auto configuration = actualConfig();
    return configuration && configuration->numLevels() >= NumberPyramidExerciseConfig::kMinLevels &&
           configuration->numLevels() <= NumberPyramidExerciseConfig::kMaxLevels;
}

void NumberPyramidExercise::onConfigChanged(const NumberPyramidExerciseConfig::ChangedProperties& changes)
{
    const auto has = [&changes](Changed property) { return changes.count(property) != 0; };
    // The flags go by position. A new number space and a new restriction share the third one.
    followConfigChange({has(Changed::CreationMode), has(Changed::NumLevels),
                        has(Changed::NumberSpace) || has(Changed::AllowedValuesInNS), has(Changed::VisibilityScheme)});
}

} // namespace JXV::exercise
