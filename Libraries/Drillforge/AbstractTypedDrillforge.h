// AbstractTypedDrillforge, generation, regeneration and validation of the plain kinds over their steps.
#pragma once

#include <Drillforge/ITypedDrillforge.h>

#include <Core/BaseException.h>

#include <exception>
#include <memory>
#include <string>

namespace JXV::generator {

// Generation, regeneration and validation of the plain kinds over the kind's own steps. An exercise
// without a configuration (read from a document without one) never runs a step: it counts as a
// failed run.
template <class Config, class Exercise, class IKindExercise>
class AbstractTypedDrillforge : public ITypedDrillforge<Config, IKindExercise>
{
public:
    // Regeneration runs the kind's step at most this often in all.
    static constexpr int kMaxRuns = 20;

    std::shared_ptr<IKindExercise> generate(const Config& config) const override
    {
        std::shared_ptr<IKindExercise> exercise = std::make_shared<Exercise>(cloneConfig(config));
        if (!runStep(exercise))
            exercise->clearAndReserveElements(0);
        return exercise;
    }

    std::shared_ptr<IKindExercise> regenerate(const Config& config, const IKindExercise& previous) const override
    {
        std::shared_ptr<IKindExercise> exercise = generate(config);
        try {
            bool ok = exercise->getElementCount() != 0;
            for (int run = 1; run < kMaxRuns; ++run) {
                if (ok && !exercise->isEqual(previous))
                    return exercise;
                ok = exercise->config() && execute(exercise);
            }
            if (!ok)
                exercise->clearAndReserveElements(0);
        } catch (const std::exception& e) {
            warnFailedRun(e);
            exercise->clearAndReserveElements(0);
        }
        return exercise;
    }

    bool validate(const IKindExercise& exercise) const override
    {
        if (!exercise.config())
            return false;
        try {
            return validateValues(exercise) && validateVisibility(exercise);
        } catch (const std::exception& e) {
            warnFailedRun(e);
            return false;
        }
    }

    // A new shared configuration with the values of config.
    virtual std::shared_ptr<Config> cloneConfig(const Config& config) const = 0;
    // Fills the exercise; false when no valid exercise was found.
    virtual bool execute(const std::shared_ptr<IKindExercise>& exercise) const = 0;
    virtual bool validateValues(const IKindExercise& exercise) const = 0;
    virtual bool validateVisibility(const IKindExercise& exercise) const = 0;

private:
    // The kind's step, where a throw counts as a failed run.
    bool runStep(const std::shared_ptr<IKindExercise>& exercise) const
    {
        if (!exercise->config())
            return false;
        try {
            return execute(exercise);
        } catch (const std::exception& e) {
            warnFailedRun(e);
            return false;
        }
    }

    static void warnFailedRun(const std::exception& e)
    {
        JXV_WARN(std::string("An exercise could not be generated: ") + e.what());
    }
};

} // namespace JXV::generator
