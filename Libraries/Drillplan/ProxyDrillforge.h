// ProxyDrillforge and the older generators' configuration interface.
#pragma once

#include <Drillplan/DrillplanExport.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::drillforge::model {

// The older generators' configuration interface (not the exercise library's one of the same name).
class JXV_DRILLPLAN_EXPORT IExerciseConfig
{
public:
    virtual ~IExerciseConfig() = default;
    virtual bool isRecomputationAllowed() const = 0;
};

class JXV_DRILLPLAN_EXPORT AbstractDrillforge : public virtual IExerciseConfig
{
public:
    bool isRecomputationAllowed() const override { return true; }
};

// Stands for several configurations: recomputation is allowed when one of them allows it.
class JXV_DRILLPLAN_EXPORT IProxyDrillforge : public virtual IExerciseConfig
{
public:
    // "PROXY_EXERCISE_GENERATOR", one per process.
    static const std::string COMPONENT_TYPE_ID;

    // A new proxy with no configurations.
    static std::shared_ptr<IProxyDrillforge> create();

    virtual void init(const std::vector<std::weak_ptr<IExerciseConfig>>& configurations) = 0;
};

class JXV_DRILLPLAN_EXPORT ProxyDrillforge : public IProxyDrillforge, public AbstractDrillforge
{
public:
    // Asks the configurations in order until one allows; one that no longer exists refuses.
    bool isRecomputationAllowed() const override;
    // Replaces the list by a copy of the given one.
    void init(const std::vector<std::weak_ptr<IExerciseConfig>>& configurations) override;

private:
    std::vector<std::weak_ptr<IExerciseConfig>> m_configurations;
};

} // namespace JXV::drillforge::model
