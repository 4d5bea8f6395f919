// GraphBasedExerciseConfig, the settings the graph-based term generator draws terms from.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/GeneratorSetup.h>
#include <Drillforge/GraphBased/LimitConfig.h>
#include <Drillforge/GraphBased/MulDivNumberSpaceType.h>
#include <Drillforge/ValueRange.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationProperty.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::exercise {

// The settings the graph-based term generator draws arithmetic terms from, embedded in the
// configurations of the kinds that use it (number-operation sets, decompositions, partial written
// methods). It holds one set of limits per operation (the limit slots of its GeneratorSetup:
// Addition 0, Subtraction 1, Multiplication 2, Division 3, every other operation 0); the slot of
// the first active operation is the active one. The synchronising operations copy the active slot
// into the other three, formulas excepted, which belong to each slot alone.
//
// No operation throws or signals. Reading stores the values as they stand in the document: no
// clamp, no synchronisation. An empty stored operation list (possible only in a read document) is
// answered as [Addition] and kept as it is.
//
// Copies share the setup (operations and limits) until one of them changes it, which then copies it
// first: a copy costs no more than its plain settings. A configuration that has handed out a
// mutable reference into its setup (genSetup(), activeConfig(), configForArOp()) keeps a setup of its
// own from then on: its copies take a copy of the setup, and assigning to it writes into the setup
// in place, so that the reference stays valid and changes nothing else. A reference from the const
// accessors stays valid until the configuration next changes.
class JXV_DRILLFORGE_EXPORT GraphBasedExerciseConfig : public virtual IExerciseConfig, public AbstractExerciseConfig
{
public:
    using GeneratorSetup = generator::GraphBasedGeneratorTypes::GeneratorSetup;
    using LimitConfig = generator::GraphBasedGeneratorTypes::LimitConfig;

    // Active, no overrun required, number spaces from 5 on offer in [5, 1000000], [Addition], every
    // slot with the range [1, 20] and zero values not allowed.
    GraphBasedExerciseConfig();
    GraphBasedExerciseConfig(const GraphBasedExerciseConfig& other);
    GraphBasedExerciseConfig& operator=(const GraphBasedExerciseConfig& other);
    ~GraphBasedExerciseConfig() override;

    // No property differs (the variant count included).
    bool operator==(const GraphBasedExerciseConfig& other) const;
    bool operator!=(const GraphBasedExerciseConfig& other) const { return !(*this == other); }

    // Plain settings: stored as given, nothing synchronised.
    bool isActive() const { return m_isActive; }
    void setActive(bool active) { m_isActive = active; }
    bool isOverrunRequired() const { return m_overrunRequired; }
    void setOverrunRequired(bool required) { m_overrunRequired = required; }
    void setRequireMinimumOfOneOverrun(bool required) { m_overrunRequired = required; }
    int smallestAllowedNumberSpace() const { return m_smallestAllowedNumberSpace; }
    // Values below 5 store 5.
    void setSmallestAllowedNumberSpace(int numberSpace);
    generator::ValueRange availableNumberSpaceRange() const { return m_availableNumberSpaceRange; }
    void setAvailableNumberSpaceRange(generator::ValueRange range) { m_availableNumberSpaceRange = range; }
    void setAvailableNumberSpaceRange(int min, int max) { m_availableNumberSpaceRange = {min, max}; }
    const GeneratorSetup& genSetup() const { return *m_genSetup; }
    GeneratorSetup& genSetup();
    // The whole setup as given: nothing is tested or synchronised.
    void setGenSetup(const GeneratorSetup& setup);

    // The active operations, the first of them the active one.
    ArithmeticOperation activeArithmeticOperation() const;
    std::vector<ArithmeticOperation> arithmeticOperations() const;
    // Ignored when the list holds Addition or Subtraction together with Multiplication or Division;
    // otherwise stored as given (order and duplicates kept, nothing synchronised).
    void setArithmeticOperations(const std::vector<ArithmeticOperation>& operations);
    void setArithmeticOperation(ArithmeticOperation operation);
    // Ascending by value, so Wildcard comes last.
    void sortArithmeticOperations();
    // Addition or Subtraction is active (the mixed values do not count).
    bool isAddSubExercise() const;
    // Multiplication or Division is active (the mixed values do not count).
    bool isMulDivExercise() const;

    MulDivNumberSpaceType mulDivNumSpaceType() const { return m_genSetup->mulDivNumSpaceType; }
    void setMulDivNumberSpaceType(MulDivNumberSpaceType type) { setupToChange().mulDivNumSpaceType = type; }
    // Multiplication or Division drawn from the times table.
    bool usesTimesTableGenerator(ArithmeticOperation operation) const;
    int timesTableRowFlags() const { return m_genSetup->iTimesTableRowFlags; }
    void setTimesTableRowFlags(int flags) { setupToChange().iTimesTableRowFlags = flags; }
    // Appended as given; duplicates stay.
    void addSuppressedTimesTableColumn(int column);

    // The limit slot of the active operation, and of any operation, active or not.
    LimitConfig& activeConfig();
    const LimitConfig& activeConfigConst() const;
    LimitConfig& configForArOp(ArithmeticOperation operation);
    const LimitConfig& configForArOpConst(ArithmeticOperation operation) const;

    // The active limits; the setters synchronise unless said otherwise.
    int numberSpace() const;
    void setNumberSpace(int numberSpace);
    int minimumNumberSpace() const;
    void setMinimumNumberSpace(int numberSpace);
    int minimumValueOfNode(int node) const;
    void setMinimumValueOfNode(int node, int value);
    // Zero values count as allowed afterwards.
    void clearMinimumValuesForAllNodes();
    bool zeroValuesAllowed() const;
    void setZeroValuesAllowed(bool allowed);
    // Random for a level other than 10, 100 and 1000; setting such a level changes no status but
    // still synchronises.
    DecadicOverrunStatus overrunState(DecadicOverrunLevel level) const;
    void setOverrunState(DecadicOverrunLevel level, DecadicOverrunStatus status);
    bool isOverrunStateSetForAnyLevel(DecadicOverrunStatus status) const;
    // Any level demands or forbids an overrun.
    bool isOverrunStateSetForAnyLevel() const;
    // Levels with a rule among those the number space makes applicable (none for multiplication and
    // division).
    int numOverrunLimitationsSet() const;
    int minMarginToOverrun(DecadicOverrunLevel level) const;
    // Clamped to 0 ... 8, in the active limits only: the other slots take it at the next
    // synchronisation.
    void setMinMarginToOverrun(DecadicOverrunLevel level, int margin);
    void clearAllMinMarginsToOverrun();
    // Nodes 0 ... 2 of the active limits; any other node reads empty and is never set (nor
    // synchronised).
    std::string limitingFormula(int node) const;
    void setLimitingFormula(int node, const std::string& formula);
    // Only for nodes 0 ... 2 of an active operation; setting does not synchronise.
    std::string limitingFormulaForSpecificArOp(ArithmeticOperation operation, int node) const;
    void setLimitingFormulaForSpecificArOp(ArithmeticOperation operation, int node, const std::string& formula);
    bool hasAnyFormulaSet() const;
    bool hasSpecificArOpAnyFormulaSet(ArithmeticOperation operation) const;

    // Copies the active limits into the other slots, formulas excepted.
    void synchronizeConfigs();
    // Every slot back to the default limits with its own number space kept; then the overrun
    // requirement is repaired.
    void resetConfiguration();
    // Whether a required overrun can occur: some level the number space reaches demands one.
    bool isOverrunRequirementFulfilled() const;
    // Demands an overrun at the tens when the requirement is not fulfilled. True when it changed
    // something, which does not mean the requirement is fulfilled now (a number space below 11).
    bool ensureOverrunRequirement();

private:
    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    // The property's way to the setup: read in place, stored through setGenSetup.
    class SetupAccess
    {
    public:
        explicit SetupAccess(GraphBasedExerciseConfig* owner) : m_owner(owner) {}
        const GeneratorSetup& get() const { return *m_owner->m_genSetup; }
        void set(const GeneratorSetup& setup) const { m_owner->setGenSetup(setup); }

    private:
        GraphBasedExerciseConfig* m_owner;
    };

    // Compares the two setups where they are, instead of through a copy of the other's.
    class SetupProperty : public serialization::SerializationProperty<GeneratorSetup, SetupAccess>
    {
    public:
        using SerializationProperty::SerializationProperty;
        bool equals(const ISerializationProperty* other) const override;
    };

    bool isActiveOperation(ArithmeticOperation operation) const;
    static bool isTermNode(int node);

    // The setup to change, copied first when another configuration shares it; nothing is lent.
    GeneratorSetup& setupToChange();
    LimitConfig& limitsToChange(ArithmeticOperation operation);
    LimitConfig& activeLimitsToChange();
    // What a copy of this configuration holds: the same setup, or a copy of a lent one.
    std::shared_ptr<const GeneratorSetup> setupForCopy() const;

    bool m_isActive = true;
    Field<bool> m_propIsActive{this, "isActive", serialization::FieldAccess<bool>(m_isActive)};
    bool m_overrunRequired = false;
    Field<bool> m_propOverrunRequired{this, "overrunRequired", serialization::FieldAccess<bool>(m_overrunRequired)};
    int m_smallestAllowedNumberSpace = 5;
    Field<int> m_propSmallestAllowedNumberSpace{this, "smallestAllowedNumberSpace",
                                                 serialization::FieldAccess<int>(m_smallestAllowedNumberSpace)};
    generator::ValueRange m_availableNumberSpaceRange{5, 1000000};
    Field<generator::ValueRange> m_propAvailableNumberSpaceRange{
        this, "availableNumberSpaceRange",
        serialization::FieldAccess<generator::ValueRange>(m_availableNumberSpaceRange)};
    std::shared_ptr<const GeneratorSetup> m_genSetup = std::make_shared<GeneratorSetup>();
    // A mutable reference into the setup was handed out: it is never shared again.
    bool m_setupLent = false;
    SetupProperty m_propGenSetup{this, "genSetup", SetupAccess(this)};
};

// Adds the configuration's factory (type text "GraphBasedExerciseConfig", also found by the class's
// run-time type name, since the configuration writes no "$(type)") while the library loads.
class JXV_DRILLFORGE_EXPORT GraphBasedExerciseConfigSerializationFactoryRegistrator
    : public serialization::SerializationFactoryRegistrator<GraphBasedExerciseConfig>
{
public:
    GraphBasedExerciseConfigSerializationFactoryRegistrator();
};

} // namespace JXV::exercise
