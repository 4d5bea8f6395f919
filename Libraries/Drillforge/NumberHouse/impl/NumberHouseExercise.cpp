/*
 * Keeps the cells of a number house in step with its configuration. A report on the
 * configuration's signal reaches onConfigChanged, which sorts it into flags and leaves the
 * reaction to the base class. Creating a house anew can itself change the configuration through a
 * random level count, so the handler and createAnew may call each other; a depth counter bounds
 * that chain.
 */
#include <Drillforge/NumberHouse/NumberHouseExercise.h>

#include <Core/Signals/SignalDelayer.h>

#include <limits>

namespace JXV::exercise {

namespace {

using Changed = NumberHouseExerciseConfig::ChangedProperty;

// Counts the nested level draws of one createAnew chain.
class DepthScope
{
public:
    // The count goes down in the destructor, so it is restored even when a handler throws during
    // the draw.
    explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    ~DepthScope() { --m_depth; }

private:
    int& m_depth;
};

} // namespace

const std::string NumberHouseExercise::s_objectTypeID = "NumberHouseExercise";

NumberHouseExercise::NumberHouseExercise(std::shared_ptr<NumberHouseExerciseConfig> config,
                                         const std::shared_ptr<const generator::INumberHouseDrillforge>& generator)
    : Base(std::move(config), generator)
{
    // The connection must stand before the cells are filled: filling may draw a new level count,
    // and the handler has to hear of it to fit the cells to that count.
    initAfterDeserialization();
    fillForCreationMode();
}

NumberHouseExercise::~NumberHouseExercise() = default;

const std::string& NumberHouseExercise::objectTypeID() const
{
    return s_objectTypeID;
}

void NumberHouseExercise::initAfterDeserialization()
{
    // The old connection is dropped first, so a configuration held earlier can no longer call this
    // exercise. Without a configuration the exercise stays unconnected.
    m_configConnection = nod::connection();
    if (const auto configuration = actualConfig())
        m_configConnection = configuration->changedSignal().connect(
            [this](const NumberHouseExerciseConfig::ChangedProperties& changes) { onConfigChanged(changes); });
}

void NumberHouseExercise::createAnew()
{
    const auto configuration = actualConfig();
    if (isManual() || !lockedGenerator())
        return;
    // Created before the draw and held to the end, so the exercise's change reports from the
    // nested calls are held back as well.
    const auto delayer = Signals::SignalDelayer::create(exerciseChangedSignal());
    // A changed count reaches the handler, which runs createAnew again; the guard ends that chain.
    if (configuration->hasRandomNumLevels() && m_levelDrawDepth < kMaxNestedLevelDraws) {
        const DepthScope depth(m_levelDrawDepth);
        configuration->setRandomNumLevels();
    }
    // Runs after the draw and so works with the count the chain has settled on.
    Base::createAnew();
}

// The configuration is assigned last and without a report, so the copy's handler does not run and
// the copied cells stay as they are.
std::shared_ptr<INumberHouseExercise> NumberHouseExercise::clone() const
{
    const auto configuration = actualConfig();
    auto copy = std::make_shared<NumberHouseExercise>(
        configuration ? std::make_shared<NumberHouseExerciseConfig>(*configuration) : nullptr, lockedGenerator());
    copy->setElements(clonedElements());
    // An automatic copy with a drawn level count draws its own count when it is made; the copied
    // cells belong to this exercise's count, so the copy takes this configuration back.
    if (configuration)
        *copy->actualConfig() = *configuration;
    return copy;
}

const Element<int>* NumberHouseExercise::actualElement(std::size_t index) const
{
    // The pointer does not own the cell; it is good only while the exercise keeps that cell.
    return dynamic_cast<const Element<int>*>(element(index).get());
}

Element<int>* NumberHouseExercise::actualElement(std::size_t index)
{
    return dynamic_cast<Element<int>*>(element(index).get());
}

bool NumberHouseExercise::operator==(const INumberHouseExercise& other) const
{
    // The qualified call goes straight to the base's comparison of properties, with no virtual
    // dispatch.
    return AbstractSerializationPropContainer::operator==(other);
}

std::size_t NumberHouseExercise::elementCountBasedOnConfig() const
{
    const auto configuration = actualConfig();
    if (!configuration)
        return 0;
    const std::size_t levels = configuration->numLevels();
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    // Reading does not clamp the level count, so doubling it could overflow; such a count gives
    // the largest value instead. Three levels give 7 cells.
    return levels > (most - 1) / 2 ? most : 2 * levels + 1;
}

bool NumberHouseExercise::acceptsConfiguredElementCount() const
{
    const auto configuration = actualConfig();
    return configuration && configuration->numLevels() >= 1 &&
           configuration->numLevels() <= NumberHouseExerciseConfig::kMaxLevels;
}

void NumberHouseExercise::onConfigChanged(const NumberHouseExerciseConfig::ChangedProperties& changes)
{
    const auto has = [&changes](Changed property) { return changes.count(property) != 0; };
    // The flags are passed by position, so their order must match the parameter's fields.
    // RandomizeLevelCount is not passed on: switching it alone gives the base class no flag to act
    // on.
    followConfigChange({has(Changed::CreationMode), has(Changed::LevelCount), has(Changed::NumberSpace),
                        has(Changed::Visibility)});
}

} // namespace JXV::exercise
