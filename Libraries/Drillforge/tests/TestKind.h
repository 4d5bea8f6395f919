/*
 * Supplies a controllable generator for tests of the framework. The configuration carries two
 * serialized numbers, the exercise holds that configuration and the generated cells, and the
 * generator's step reads the former from the exercise to produce the latter. Tests steer the
 * generator through its public fields, which have to be set before the call they should affect,
 * and read its counters afterwards. Including the header also registers the configuration and both
 * exercise variants for serialization.
 */
#pragma once

// A small exercise kind built on the framework the way every plain kind is: a configuration, an
// exercise interface, the exercise (with its configuration under "config" or "conf") and a generator
// whose step can be told to fail, throw or repeat itself.

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/IExercise.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/TypedDrillforge.h>

#include <Exercise/Element.h>

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationProperty.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace JXV::exercise::test {

class TestKindConfig : public AbstractExerciseConfig
{
public:
    TestKindConfig() = default;
    // The two properties are left out of the initializer list on purpose: their default
    // initializers then run and tie them to this object, where copied ones would still belong to
    // other. IExerciseConfig is a virtual base, so the most derived class has to construct it.
    TestKindConfig(const TestKindConfig& other)
        : IExerciseConfig(), AbstractExerciseConfig(other), cellCount(other.cellCount), maximum(other.maximum)
    {
    }
    // Copies the values only; the properties stay tied to this object.
    TestKindConfig& operator=(const TestKindConfig& other)
    {
        AbstractExerciseConfig::operator=(other);
        cellCount = other.cellCount;
        maximum = other.maximum;
        return *this;
    }

    // Declared before the properties, since members are initialized in declaration order and the
    // properties are built from these two.
    int cellCount = 3;
    int maximum = 9;

private:
    serialization::SerializationProperty<int, serialization::FieldAccess<int>> m_cellCountProperty{
        this, "cellCount", serialization::FieldAccess<int>(cellCount)};
    serialization::SerializationProperty<int, serialization::FieldAccess<int>> m_maximumProperty{
        this, "maximum", serialization::FieldAccess<int>(maximum)};
};

class ITestKindExercise : public virtual IExercise
{
public:
    virtual std::shared_ptr<const TestKindConfig> actualConfig() const = 0;
    virtual std::shared_ptr<TestKindConfig> actualConfig() = 0;
};

// The key is a template argument, so both variants share this code but are distinct types, each
// with its own registration below.
template <ConfigKey Key>
class BasicTestKindExercise : public AbstractExercise<ITestKindExercise, TestKindConfig, Key>
{
public:
    using AbstractExercise<ITestKindExercise, TestKindConfig, Key>::AbstractExercise;
    BasicTestKindExercise& operator=(const BasicTestKindExercise& other)
    {
        AbstractExercise<ITestKindExercise, TestKindConfig, Key>::operator=(other);
        return *this;
    }
    using AbstractExercise<ITestKindExercise, TestKindConfig, Key>::assignmentDepth;
};

using TestKindExercise = BasicTestKindExercise<ConfigKey::Config>;
using ConfTestKindExercise = BasicTestKindExercise<ConfigKey::Conf>;

// Inline gives the program one registrator per type, however many source files include this
// header.
inline const serialization::SerializationFactoryRegistrator<TestKindConfig> testKindConfigRegistrator;
inline const serialization::SerializationFactoryRegistrator<TestKindExercise> testKindExerciseRegistrator;
inline const serialization::SerializationFactoryRegistrator<ConfTestKindExercise> confTestKindExerciseRegistrator;

// Fills cellCount integer cells of 0 ... maximum, the last one to be found. A script may replace
// the step's outcome per run (counted from 1).
class TestKindDrillforge : public generator::TypedDrillforge<TestKindConfig, TestKindExercise, ITestKindExercise>
{
public:
    enum class Step
    {
        Fill,      // fill the cells and succeed
        Repeat,    // fill the cells with zeros only and succeed
        Fail,      // leave the cells and fail
        Throw,     // throw out of the step
    };

    std::shared_ptr<ITestKindExercise> generateAdjustedExercise(const TestKindConfig& config,
                                                                const ITestKindExercise& exercise) const override
    {
        return regenerate(config, exercise);
    }

    // At least one cell is needed because the last cell carries the solution; maximum is not
    // checked here.
    bool validateConfiguration(const TestKindConfig& config) const override { return config.cellCount > 0; }

    bool execute(const std::shared_ptr<ITestKindExercise>& exercise) const override
    {
        // Counted before the outcome is decided, so failing and throwing runs count too and the
        // first script call receives 1.
        ++runs;
        // An empty std::function must not be called, hence the fallback to Fill.
        const Step step = script ? script(runs) : Step::Fill;
        if (step == Step::Throw)
            throw std::runtime_error("the step broke");
        if (step == Step::Fail)
            return false;
        // Read from the exercise itself, so the step follows the configuration stored there.
        const auto config = exercise->actualConfig();
        std::vector<std::shared_ptr<IElement>> cells;
        for (int i = 0; i < config->cellCount; ++i) {
            // Zeros make the cells of successive runs equal, whereas random values would usually
            // differ.
            const int value = step == Step::Repeat ? 0 : generator::MathUtils::randomValue(0, config->maximum);
            auto cell = std::make_shared<Element<int>>(value);
            // With three cells this is true for i = 2 only.
            if (i + 1 == config->cellCount)
                cell->markAsSolution();
            cells.push_back(cell);
        }
        exercise->setElements(cells);
        return true;
    }

    bool validateValues(const ITestKindExercise&) const override
    {
        // Counted before the possible throw, so a broken check is still visible in the counter.
        ++valueChecks;
        if (valuesThrow)
            throw std::runtime_error("the check broke");
        return valuesValid;
    }

    bool validateVisibility(const ITestKindExercise&) const override
    {
        ++visibilityChecks;
        return true;
    }

    std::shared_ptr<TestKindConfig> cloneConfig(const TestKindConfig& config) const override
    {
        // A null result lets a test play a generator that cannot provide a configuration.
        return withoutConfig ? nullptr : TypedDrillforge::cloneConfig(config);
    }

    std::function<Step(int)> script;
    bool valuesValid = true;
    bool valuesThrow = false;
    bool withoutConfig = false;
    // The counters are mutable because the overridden functions are const; nothing here resets
    // them, so they add up over the generator's lifetime.
    mutable int runs = 0;
    mutable int valueChecks = 0;
    mutable int visibilityChecks = 0;
};

} // namespace JXV::exercise::test
