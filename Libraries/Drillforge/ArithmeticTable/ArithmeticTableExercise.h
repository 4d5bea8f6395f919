// ArithmeticTableExercise, an arithmetic table's cells with its configuration and last conflicts.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/ArithmeticTable/IArithmeticTableExercise.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::exercise {

// The arithmetic table's cells (all Element<int>) with its configuration under "config" and the
// conflicts of its last generation under "lastRuntimeConflicts". Every index is checked: a bad
// index, a missing configuration or a cell of another class throws "Number index invalid".
class JXV_DRILLFORGE_EXPORT ArithmeticTableExercise
    : public AbstractExercise<IArithmeticTableExercise, ArithmeticTableExerciseConfig, ConfigKey::Config>
{
public:
    // Larger tables are never built: their cell count would be unbounded.
    static constexpr std::uint64_t kMaxValuesPerAxis = 100;

    ArithmeticTableExercise();
    explicit ArithmeticTableExercise(std::shared_ptr<ArithmeticTableExerciseConfig> config);
    ~ArithmeticTableExercise() override;

    std::shared_ptr<IArithmeticTableExercise> clone() const override;

    std::vector<int> allValuesX() const override;
    std::vector<int> allValuesY() const override;
    std::vector<int> allValuesInner() const override;
    std::vector<bool> isSolutionX() const override;
    std::vector<bool> isSolutionY() const override;
    std::vector<bool> isSolutionInner() const override;
    void setNumberValuesX(std::vector<int> values) override;
    void setNumberValuesY(std::vector<int> values) override;
    void setNumberValuesInner(std::vector<int> values) override;
    void markNumbersAsSolutionX(std::vector<bool> flags) override;
    void markNumbersAsSolutionY(std::vector<bool> flags) override;
    void markNumbersAsSolutionInner(std::vector<bool> flags) override;
    ArithmeticTableExerciseConfig::Conflicts lastRuntimeConflicts() const override { return m_lastRuntimeConflicts; }
    void setLastRuntimeConflicts(ArithmeticTableExerciseConfig::Conflicts conflicts) override
    {
        m_lastRuntimeConflicts = conflicts;
    }
    void initializeZeros() override;
    void setAllValuesZero() override;

    int numberValueX(std::size_t i) const;
    int numberValueY(std::size_t j) const;
    int numberValueInner(std::size_t k) const;
    bool isSolutionX(std::size_t i) const;
    bool isSolutionY(std::size_t j) const;
    bool isSolutionInner(std::size_t k) const;
    void setNumberValueX(std::size_t i, int value);
    void setNumberValueY(std::size_t j, int value);
    void setNumberValueInner(std::size_t k, int value);
    void markNumberAsSolutionX(std::size_t i, bool flag);
    void markNumberAsSolutionY(std::size_t j, bool flag);
    void markNumberAsSolutionInner(std::size_t k, bool flag);

    std::size_t getElementIdxY(std::size_t j) const;
    std::size_t getElementIdxInner(std::size_t k) const;

private:
    enum class Axis
    {
        X,
        Y,
        Inner
    };

    // The configured count of an axis (the inner count saturates instead of overflowing).
    std::uint64_t countOf(Axis axis, const char* function) const;
    // The list position of an axis index, after the index check.
    std::size_t positionOf(Axis axis, std::size_t index, const char* function) const;
    std::shared_ptr<const Element<int>> cellAt(Axis axis, std::size_t index, const char* function) const;
    std::shared_ptr<Element<int>> cellAt(Axis axis, std::size_t index, const char* function);

    std::vector<int> allValues(Axis axis, const char* function) const;
    std::vector<bool> allSolutionFlags(Axis axis, const char* function) const;
    void setNumberValues(Axis axis, const std::vector<int>& values, const char* function);
    void markNumbersAsSolution(Axis axis, const std::vector<bool>& flags, const char* function);
    void markNumberAsSolution(Axis axis, std::size_t index, bool flag, const char* function);

    ArithmeticTableExerciseConfig::Conflicts m_lastRuntimeConflicts = ArithmeticTableExerciseConfig::None;
    serialization::SerializationProperty<ArithmeticTableExerciseConfig::Conflicts,
                                         serialization::FieldAccess<ArithmeticTableExerciseConfig::Conflicts>>
        m_propYlastRuntimeConflicts{this, "lastRuntimeConflicts",
                                    serialization::FieldAccess<ArithmeticTableExerciseConfig::Conflicts>(
                                        m_lastRuntimeConflicts)};
};

} // namespace JXV::exercise
