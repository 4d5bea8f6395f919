#pragma once

#include <Drillforge/AbstractSingleTask.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WrittenMethods/ISingleWrittenMethodsExercise.h>

#include <string>

namespace JXV::exercise {

// A written calculation's input values, cell i holding value i. The operations that depend on the
// configured count throw a BaseException on a task without configuration, and on a count above the
// most input values a task can have (possible only in a read document) before they allocate.
class JXV_DRILLFORGE_EXPORT SingleWrittenMethodsExercise
    : public AbstractSingleTask<SingleWrittenMethodsExercise, ISingleWrittenMethodsExercise, WrittenMethodsExerciseConfig>
{
public:
    static constexpr const char* s_objectTypeID = "SingleWrittenMethodsExercise";
    static constexpr std::size_t kMaxInputValues = 6;

    // No configuration and no cells, for the serialization factory.
    SingleWrittenMethodsExercise();
    // Keeps config itself; no cells until initialize().
    explicit SingleWrittenMethodsExercise(std::shared_ptr<WrittenMethodsExerciseConfig> config);
    ~SingleWrittenMethodsExercise() override;

    // Copies of the other's cells; this task keeps its configuration.
    SingleWrittenMethodsExercise& operator=(const SingleWrittenMethodsExercise& other);

    const std::string& objectTypeID() const override;

    std::shared_ptr<ISingleWrittenMethodsExercise> clone(std::shared_ptr<WrittenMethodsExerciseConfig> config) const override;
    using AbstractSingleTask::actualConfig;
    int inputValue(std::size_t index) const override;
    std::vector<int> inputValues() const override;
    void setInputValue(std::size_t index, int value) override;
    void setInputValues(std::vector<int> values) override;
    bool isExerciseEmpty() const override { return getElementCount() == 0; }
    void initialize() override;

    // Another task's cells; any other cell changes nothing.
    SingleWrittenMethodsExercise& operator=(const IElement& other) override;
    // A task on a copy of this task's configuration (none when it has none) with copies of its cells.
    std::shared_ptr<IElement> cloneElement() const override;

private:
    // The configured number of input values; throws when there is no configuration or too many.
    std::size_t checkedCount(const char* function) const;
};

} // namespace JXV::exercise
