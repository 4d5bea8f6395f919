// AbstractTaskListExercise, the base of an exercise whose cells are tasks of one kind.
#pragma once

#include <Drillforge/AbstractExercise.h>

#include <Core/BaseException.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::exercise {

// The base of an exercise whose cells are tasks of one kind (ITask), with the configuration under
// "conf": typed access to the tasks and equality of all properties. Kind is the concrete class and
// names itself in errors through Kind::s_kindName.
template <class Kind, class IKindExercise, class Config, class ITask>
class AbstractTaskListExercise : public AbstractExercise<IKindExercise, Config, ConfigKey::Conf>
{
    using Base = AbstractExercise<IKindExercise, Config, ConfigKey::Conf>;

public:
    using Base::Base;
    using typename Base::Elements;

    // Empty when the cell is no task; an index past the end throws std::out_of_range.
    std::shared_ptr<const ITask> getSingleExerciseElement(std::size_t index) const override
    {
        return std::dynamic_pointer_cast<const ITask>(this->element(index));
    }
    std::shared_ptr<ITask> getSingleExerciseElement(std::size_t index) override
    {
        return std::dynamic_pointer_cast<ITask>(this->element(index));
    }
    void setExerciseElements(const std::vector<std::shared_ptr<ITask>>& tasks) override
    {
        this->setElements(Elements(tasks.begin(), tasks.end()));
    }

    bool operator==(const IKindExercise& other) const override
    {
        return serialization::AbstractSerializationPropContainer::operator==(other);
    }
    bool operator!=(const IKindExercise& other) const override { return !(*this == other); }
    using Base::operator==;
    using Base::operator!=;

    // The task at index; a BaseException when the cell there is no task of this kind.
    std::shared_ptr<const ITask> checkedTask(std::size_t index) const
    {
        auto task = getSingleExerciseElement(index);
        if (!task)
            JXV_THROW(BaseException,
                      std::string(Kind::s_kindName) + ": cell " + std::to_string(index) + " is no task of this kind");
        return task;
    }
    std::shared_ptr<ITask> checkedTask(std::size_t index)
    {
        return std::const_pointer_cast<ITask>(std::as_const(*this).checkedTask(index));
    }

protected:
    // The configuration, or a BaseException naming the kind.
    std::shared_ptr<Config> checkedConfig() const
    {
        auto config = std::const_pointer_cast<Config>(this->actualConfig());
        if (!config)
            JXV_THROW(BaseException, std::string(Kind::s_kindName) + " has no configuration");
        return config;
    }

    // A count of tasks to allocate, or a BaseException when it is above the most an exercise is
    // made with.
    static std::size_t checkedTaskCount(std::uint64_t count, std::uint64_t most)
    {
        if (count > most)
            JXV_THROW(BaseException, std::string(Kind::s_kindName) + ": " + std::to_string(count) +
                                         " tasks are more than " + std::to_string(most));
        return static_cast<std::size_t>(count);
    }
};

} // namespace JXV::exercise
