// AbstractExerciseX, the base of the kinds that own their configuration and fill themselves.
#pragma once

#include <Drillforge/ExerciseComparisons.h>
#include <Drillforge/ExerciseCreationMode.h>
#include <Drillforge/IExercise.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/Signal.h>
#include <Core/Signals/SignalDelayer.h>
#include <Core/AbstractChangedSignaler.h>

#include <memory>

namespace JXV::exercise {

// The base of the exercise kinds that own their configuration, keep the shared generator of their
// kind (weakly: the generator manager owns it) and fill themselves: on request (createAnew) and, in
// the kinds, when their configuration reports a change. The configuration is written first, under
// "config". Without a configuration (read as null) or a generator that can still be locked, the
// regenerating operations do nothing.
//
// Two signals: exerciseChangedSignal() reports regenerations and cell resets; changedSignal() of
// AbstractChangedSignaler reports the kind-interface assignment.
template <class IKindExercise, class Config, class IKindGenerator>
class AbstractExerciseX : public IKindExercise,
                          public serialization::AbstractSerializationPropContainer,
                          public AbstractChangedSignaler
{
public:
    // An empty generator pointer gives an exercise that never regenerates itself.
    AbstractExerciseX(std::shared_ptr<Config> config, const std::shared_ptr<const IKindGenerator>& generator)
        : m_config(std::move(config)), m_generator(generator)
    {
        m_exerciseChangedSignal->setOwnerType(typeid(AbstractExerciseX));
    }
    ~AbstractExerciseX() override = default;

    // Copies the other's cells by value and then its configuration values; reports nothing.
    virtual AbstractExerciseX& operator=(const AbstractExerciseX& other) = 0;

    std::shared_ptr<const IExerciseConfig> config() const override { return m_config; }
    std::shared_ptr<IExerciseConfig> config() override { return m_config; }
    std::shared_ptr<const Config> actualConfig() const override { return m_config; }
    std::shared_ptr<Config> actualConfig() override { return m_config; }

    void reservedHook() override {}
    int reservedValue() const override { return 2; }

    // Values, then visibility, with one report; nothing in "Manual" mode.
    void createAnew() override
    {
        if (isManual())
            return;
        const auto delayer = Signals::SignalDelayer::create(*m_exerciseChangedSignal);
        updateValues();
        updateVisibility();
    }

    Signals::Signal<>& exerciseChangedSignal() const override { return *m_exerciseChangedSignal; }

    bool isEqual(const IExercise& other) const override { return comparisons::isEqual(*this, other); }
    bool hasEqualValues(const IExercise& other) const override { return comparisons::hasEqualValues(*this, other); }
    bool hasEqualVisibility(const IExercise& other) const override
    {
        return comparisons::hasEqualVisibility(*this, other);
    }
    bool hasSolutions() const override { return comparisons::hasSolutions(*this); }

    // The generator's value step on this exercise, reported once; nothing in "Manual" mode.
    void updateValues()
    {
        runGeneratorStep([this](const IKindGenerator& generator) { generator.updateValues(*this); });
    }

    // The generator's visibility step on this exercise, reported once; nothing in "Manual" mode.
    void updateVisibility()
    {
        runGeneratorStep([this](const IKindGenerator& generator) { generator.updateVisibility(*this); });
    }

protected:
    // Raised while an assignment runs, lowered on every way out, never below 0.
    class BusyScope
    {
    public:
        explicit BusyScope(AbstractExerciseX& exercise) : m_counter(exercise.m_busyCounter) { ++m_counter; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        ~BusyScope()
        {
            if (m_counter > 0)
                --m_counter;
        }

    private:
        int& m_counter;
    };

    int busyCounter() const { return m_busyCounter; }

    // The generator while it lives, else null.
    std::shared_ptr<const IKindGenerator> lockedGenerator() const { return m_generator.lock(); }

    void reportExerciseChange() { m_exerciseChangedSignal->emit(); }

    bool isManual() const { return !m_config || m_config->creationMode() == ExerciseCreationMode::Manual; }

private:
    template <class Step>
    void runGeneratorStep(Step step)
    {
        if (isManual())
            return;
        const auto delayer = Signals::SignalDelayer::create(*m_exerciseChangedSignal);
        const std::shared_ptr<const IKindGenerator> generator = lockedGenerator();
        if (!generator)
            return;
        step(*generator);
        reportExerciseChange();
    }

    std::shared_ptr<Signals::Signal<>> m_exerciseChangedSignal = std::make_shared<Signals::Signal<>>();
    std::shared_ptr<Config> m_config;
    serialization::SerializationProperty<std::shared_ptr<Config>, serialization::FieldAccess<std::shared_ptr<Config>>>
        m_configProperty{this, "config", serialization::FieldAccess<std::shared_ptr<Config>>(m_config)};
    int m_busyCounter = 0;
    std::weak_ptr<const IKindGenerator> m_generator;
};

} // namespace JXV::exercise
