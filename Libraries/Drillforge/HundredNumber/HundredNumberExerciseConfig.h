// HundredNumberExerciseConfig, the teacher's settings of a hundred-number board.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <vector>

namespace JXV::exercise {

// The teacher's settings of a hundred-number board, with the two members the generator writes back
// after each generation: the rotation counter and the board layout. Setters store what they are
// given; the generator's checks report what cannot work.
class JXV_DRILLFORGE_EXPORT HundredNumberExerciseConfig
    : public virtual IExerciseConfig
    , public serialization::PropertyCopy<HundredNumberExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which positions carry a cell; stored as its integer. 100 to 107, 200 to 206, 300 to 302 and 400
    // to 405 name the board's pictures; any other value marks every position.
    enum class CellVisibilityScheme : std::int32_t
    {
        AllCells = 0,
        RandomCells = 1
    };

    // From which cells the shown numbers are chosen; stored as its integer. Only 0 to 5 are valid.
    enum class ValueVisibilityScheme : std::int32_t
    {
        AllCells = 0,
        OneRow = 1,
        OneColumn = 2,
        OneDiagonal = 3,
        EvenNumbers = 4,
        OddNumbers = 5
    };

    HundredNumberExerciseConfig();
    HundredNumberExerciseConfig(const HundredNumberExerciseConfig& other);
    HundredNumberExerciseConfig& operator=(const HundredNumberExerciseConfig& other);
    ~HundredNumberExerciseConfig() override;

    int gridHeight() const { return m_gridHeight; }
    void setGridHeight(int value) { m_gridHeight = value; }
    int gridWidth() const { return m_gridWidth; }
    void setGridWidth(int value) { m_gridWidth = value; }
    int startValue() const { return m_startValue; }
    void setStartValue(int value) { m_startValue = value; }
    int numVisibleCells() const { return m_numVisibleCells; }
    void setNumVisibleCells(int value) { m_numVisibleCells = value; }
    int numVisibleValues() const { return m_numVisibleValues; }
    void setNumVisibleValues(int value) { m_numVisibleValues = value; }
    CellVisibilityScheme cellVisScheme() const { return m_cellVisScheme; }
    void setCellVisScheme(CellVisibilityScheme value) { m_cellVisScheme = value; }
    ValueVisibilityScheme valueVisScheme() const { return m_valueVisScheme; }
    void setValueVisScheme(ValueVisibilityScheme value) { m_valueVisScheme = value; }
    int nextRowColCounter() const { return m_nextRowColCounter; }
    void setNextRowColCounter(int value) { m_nextRowColCounter = value; }
    // For each position (row * gridWidth + column) the index of its cell, or -1 for no cell.
    const std::vector<int>& indexMapper() const { return m_indexMapper; }
    void setIndexMapper(const std::vector<int>& value) { m_indexMapper = value; }

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;
    template <class T>
    static serialization::FieldAccess<T> field(T& member)
    {
        return serialization::FieldAccess<T>(member);
    }

    int m_gridHeight = 10;
    Property<int> m_propYgridHeight{this, "gridHeight", field(m_gridHeight)};
    int m_gridWidth = 10;
    Property<int> m_propYgridWidth{this, "gridWidth", field(m_gridWidth)};
    int m_startValue = 1;
    Property<int> m_propYstartValue{this, "startValue", field(m_startValue)};
    int m_numVisibleCells = 60;
    Property<int> m_propYnumVisibleCells{this, "numVisibleCells", field(m_numVisibleCells)};
    int m_numVisibleValues = 3;
    Property<int> m_propYnumVisibleValues{this, "numVisibleValues", field(m_numVisibleValues)};
    CellVisibilityScheme m_cellVisScheme = CellVisibilityScheme::AllCells;
    Property<CellVisibilityScheme> m_propYcellVisScheme{this, "cellVisScheme", field(m_cellVisScheme)};
    ValueVisibilityScheme m_valueVisScheme = ValueVisibilityScheme::AllCells;
    Property<ValueVisibilityScheme> m_propYvalueVisScheme{this, "valueVisScheme", field(m_valueVisScheme)};
    int m_nextRowColCounter = 0;
    Property<int> m_propYnextRowColCounter{this, "nextRowColCounter", field(m_nextRowColCounter)};
    std::vector<int> m_indexMapper;
    Property<std::vector<int>> m_propYindexMapper{this, "indexMapper", field(m_indexMapper)};
};

} // namespace JXV::exercise
