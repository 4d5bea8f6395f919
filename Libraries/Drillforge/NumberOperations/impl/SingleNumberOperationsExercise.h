#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberOperations/ISingleNumberOperationsExercise.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <string>

namespace JXV::exercise {

// A number-operation task. As a cell of its set it answers the cell operations by applying them to
// its own cells.
class JXV_DRILLFORGE_EXPORT SingleNumberOperationsExercise
    : public AbstractExercise<ISingleNumberOperationsExercise, NumberOperationsExerciseConfig, ConfigKey::Conf>
{
public:
    using Base = AbstractExercise<ISingleNumberOperationsExercise, NumberOperationsExerciseConfig, ConfigKey::Conf>;

    static const std::string s_objectTypeID;

    // Four given cells: 0, undefined, 0, 0.
    SingleNumberOperationsExercise();
    // The other's numbers and visibilities in new cells (incorrect values are not carried over).
    SingleNumberOperationsExercise(const SingleNumberOperationsExercise& other);
    SingleNumberOperationsExercise& operator=(const SingleNumberOperationsExercise& other);
    ~SingleNumberOperationsExercise() override;

    const std::string& objectTypeID() const override { return s_objectTypeID; }

    // Replaces the cells by four given cells (a remainder cell is dropped); no signal.
    void initialize();
    // Makes the number at index a solution or a given number.
    void markNumberAsSolution(std::size_t index, bool asSolution);

    std::shared_ptr<ISingleNumberOperationsExercise> clone() const override;
    using Base::actualConfig;

    DataStructures::SingleExerciseResult exerciseResult() const override;
    void setExerciseResult(DataStructures::SingleExerciseResult result) override;
    bool isLeftOperandMarkedAsSolution() const override;
    bool isRightOperandMarkedAsSolution() const override;
    bool isResultMarkedAsSolution() const override;
    bool isRemainderMarkedAsSolution() const override;
    bool isDivisionWithRemainder() const override;
    void markLeftOperandAsSolution(bool asSolution) override;
    void markRightOperandAsSolution(bool asSolution) override;
    void markResultAsSolution(bool asSolution) override;
    void markRemainderAsSolution(bool asSolution) override;
    void markAllNumbersAsSolution(bool asSolution) override;
    bool leftOperandDiffersFrom(std::shared_ptr<const ISingleNumberOperationsExercise> other) const override;

    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override { return !(*this == other); }

    // The cell operations: another task's cells, pair by pair.
    SingleNumberOperationsExercise& operator=(const IElement& other) override;
    std::shared_ptr<IElement> cloneElement() const override;
    bool operator==(const IElement& other) const override;
    bool operator!=(const IElement& other) const override { return !(*this == other); }
    bool equalsValue(const IElement& other) const override;
    bool equalsVisibility(const IElement& other) const override;
    // Empties every cell; no signal.
    bool reset() override;
    void resetCorrectValue() override;
    void resetIncorrectValues() override;
    bool isSolution() const override;

    bool markedAsInvalid() const { return m_markedAsInvalid; }
    void setMarkedAsInvalid(bool marked) { m_markedAsInvalid = marked; }
    bool markedAsHidden() const { return m_markedAsHidden; }
    void setMarkedAsHidden(bool marked) { m_markedAsHidden = marked; }

private:
    const Element<int>& numberCell(std::size_t index) const;
    Element<int>& numberCell(std::size_t index);
    void takeResultOf(const SingleNumberOperationsExercise& other);

    bool m_markedAsInvalid = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_markedAsInvalidProperty{
        this, "markedAsInvalid", serialization::FieldAccess<bool>(m_markedAsInvalid)};
    bool m_markedAsHidden = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_markedAsHiddenProperty{
        this, "markedAsHidden", serialization::FieldAccess<bool>(m_markedAsHidden)};
};

} // namespace JXV::exercise
