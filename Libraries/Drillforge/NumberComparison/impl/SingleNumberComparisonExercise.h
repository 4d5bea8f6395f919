#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberComparison/ISingleNumberComparisonExercise.h>

#include <Exercise/Element.h>

#include <string>

namespace JXV::exercise {

// A comparison task: cell 0 the left number, cell 1 the right one. As a cell of its exercise it
// answers the cell operations by applying them to its two cells.
class JXV_DRILLFORGE_EXPORT SingleNumberComparisonExercise
    : public AbstractExercise<ISingleNumberComparisonExercise, NumberComparisonExerciseConfig, ConfigKey::Conf>
{
public:
    // Two given cells holding 0.
    SingleNumberComparisonExercise();
    // Copies of the other's two cells; no configuration.
    SingleNumberComparisonExercise(const SingleNumberComparisonExercise& other);
    SingleNumberComparisonExercise& operator=(const SingleNumberComparisonExercise& other);
    ~SingleNumberComparisonExercise() override;

    const std::string& objectTypeID() const override;

    // Replaces the cells by two given cells holding 0.
    void initialize();

    std::shared_ptr<ISingleNumberComparisonExercise> clone() const override;
    using AbstractExercise::actualConfig;

    // A copy of the left cell; throws BaseException when there is no int cell.
    Element<int> getLeftOperandElement() const;
    // The left cell itself, null when there is no int cell.
    Element<int>* getLeftOperandElement();
    Element<int> getRightOperandElement() const;
    Element<int>* getRightOperandElement();

    void setLeftValue(int value) override;
    int getLeftValue() const override;
    void setLeftAsSolution(bool solution) override;
    bool isLeftSolution() const override;
    void setRightValue(int value) override;
    int getRightValue() const override;
    void setRightAsSolution(bool solution) override;
    bool isRightSolution() const override;
    int getOperator() const override;
    bool isOperatorSolution() const override;
    bool isOperatorFixedValue() const override;

    bool operator==(const ISingleNumberComparisonExercise& other) const override;
    bool operator!=(const ISingleNumberComparisonExercise& other) const override { return !(*this == other); }

    // The cell operations.
    SingleNumberComparisonExercise& operator=(const IElement& other) override;
    std::shared_ptr<IElement> cloneElement() const override;
    bool operator==(const IElement& other) const override;
    bool operator!=(const IElement& other) const override { return !(*this == other); }
    bool equalsValue(const IElement& other) const override;
    bool equalsVisibility(const IElement& other) const override;
    bool reset() override;
    void resetCorrectValue() override;
    void resetIncorrectValues() override;
    bool isSolution() const override;

private:
    static constexpr std::size_t kLeft = 0;
    static constexpr std::size_t kRight = 1;

    const Element<int>& cell(std::size_t index) const;
    Element<int>& cell(std::size_t index);
    Element<int>* cellIfAny(std::size_t index);
    void copyCellsOf(const SingleNumberComparisonExercise& other);
};

} // namespace JXV::exercise
