#pragma once

#include <Drillforge/AbstractSingleTask.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/PartialWrittenMethod/ISinglePartialWrittenMethodExercise.h>

#include <Exercise/Element.h>

#include <string>

namespace JXV::exercise {

// A partial written-method task: cell 0 the left operand, cell 1 the right one.
class JXV_DRILLFORGE_EXPORT SinglePartialWrittenMethodExercise
    : public AbstractSingleTask<SinglePartialWrittenMethodExercise, ISinglePartialWrittenMethodExercise,
                                PartialWrittenMethodExerciseConfig>
{
public:
    static constexpr const char* s_objectTypeID = "SinglePartialWrittenMethodExercise";

    // Two given cells holding 0, no configuration.
    SinglePartialWrittenMethodExercise();
    ~SinglePartialWrittenMethodExercise() override;

    // Copies of the other's two operand cells; this task keeps its configuration.
    SinglePartialWrittenMethodExercise& operator=(const SinglePartialWrittenMethodExercise& other);

    const std::string& objectTypeID() const override;

    // Replaces the cells by two given cells holding 0.
    void initialize();

    std::shared_ptr<ISinglePartialWrittenMethodExercise> clone() const override;
    using AbstractSingleTask::actualConfig;
    // A copy of the operand cell; the cell itself in the writable forms.
    Element<int> getLeftOperandElement() const;
    Element<int>* getLeftOperandElement();
    Element<int> getRightOperandElement() const;
    Element<int>* getRightOperandElement();
    int getLeftValue() const override;
    void setLeftValue(int value) override;
    int getRightValue() const override;
    void setRightValue(int value) override;

    // Another task's operands; any other cell changes nothing.
    SinglePartialWrittenMethodExercise& operator=(const IElement& other) override;
    std::shared_ptr<IElement> cloneElement() const override;
    // The base's comparisons, defined in the library: a caller that knows the task's class may call
    // the adjusting entry of an override directly, and an inline override's entry stays the library's.
    bool equalsValue(const IElement& other) const override;
    bool equalsVisibility(const IElement& other) const override;

private:
    static constexpr std::size_t kLeft = 0;
    static constexpr std::size_t kRight = 1;
};

} // namespace JXV::exercise
