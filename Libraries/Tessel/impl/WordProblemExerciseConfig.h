/*
 * Declares the settings object for word problem exercises, with its starting values and its stored
 * keys. Each setting is a field followed by a property that holds a reference to it, so the
 * accessors and the serializer work on the same value. The properties are tied to their own
 * object, which is why copying goes value by value through the interface instead of member by
 * member.
 */
#pragma once

#include <Tessel/IWordProblemExerciseConfig.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

// Reading and property-wise assignment store the values without a signal; the setters and the
// assignment from another configuration signal a change.
class JXV_TESSEL_EXPORT WordProblemExerciseConfig : public serialization::PropertyValue<IWordProblemExerciseConfig>
{
public:
    // One string shared by all instances; objectTypeID() returns a reference to it, not a copy.
    static const std::string s_objectTypeID;

    WordProblemExerciseConfig();
    // The interface overload alone would not be enough: the language declares a memberwise copy
    // assignment for the class anyway, and that one would win for two objects of this type.
    // Defining it here and casting sends both cases through the setters.
    WordProblemExerciseConfig& operator=(const WordProblemExerciseConfig& other)
    {
        return *this = static_cast<const IWordProblemExerciseConfig&>(other);
    }
    ~WordProblemExerciseConfig() override;

    const std::string& objectTypeID() const override;

    // Copies the settings only. The changed signal and its connections stay as they are, so
    // whoever listens to this object goes on listening after an assignment.
    WordProblemExerciseConfig& operator=(const IWordProblemExerciseConfig& other) override;
    int numberSpace() const override;
    void setNumberSpace(int numberSpace) override;
    ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(ArithmeticOperation operation) override;
    WordProblem::QuestionVisibility questionVisibility() const override;
    void setQuestionVisibility(WordProblem::QuestionVisibility visibility) override;
    WordProblem::CalculationVisibility calculationVisibility() const override;
    void setCalculationVisibility(WordProblem::CalculationVisibility visibility) override;
    WordProblem::AnswerVisibility answerVisibility() const override;
    void setAnswerVisibility(WordProblem::AnswerVisibility visibility) override;
    WordProblem::Language language() const override;
    void setLanguage(WordProblem::Language language) override;
    exercise::DecadicOverrunStatus overrunStatus() const override;
    void setOverrunStatus(exercise::DecadicOverrunStatus status) override;
    WordProblem::MathCategory mathCategory() const override;
    void setMathCategory(WordProblem::MathCategory category) override;
    WordProblem::NumInputVariables numInputVariables() const override;
    void setNumInputVariables(WordProblem::NumInputVariables count) override;
    WordProblem::NumberType numberType() const override;
    void setNumberType(WordProblem::NumberType type) override;

    // Reads json as reading a new configuration and assigning it would: keys it lacks get a new
    // configuration's values, a change emits once, and a failure leaves the values as they were.
    void readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                     serialization::DeSerializer* reader);

private:
    // This default does double duty: it is the value of a new configuration and the one
    // readInPlace() yields for a document without the key. Changing it therefore also changes how
    // documents lacking the key load. The same holds for the other defaults below.
    int m_numberSpace = 100;
    // Takes this object as owner and a reference to the field, so it must not outlive either; as a
    // member declared after the field, it is destroyed before it.
    FieldProperty<int> m_propYnumberSpace{this, "numberSpace", m_numberSpace};
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Any;
    FieldProperty<ArithmeticOperation> m_propYarithmeticOperation{this, "arithmeticOperation", m_arithmeticOperation};
    // Starts at ShowAll, whereas the calculation and the answer below start at HideSolutionValues,
    // so the three visibilities do not share a default.
    WordProblem::QuestionVisibility m_questionVisibility = WordProblem::QuestionVisibility::ShowAll;
    FieldProperty<WordProblem::QuestionVisibility> m_propYquestionVisibility{this, "questionVisibility",
                                                                             m_questionVisibility};
    WordProblem::CalculationVisibility m_calculationVisibility = WordProblem::CalculationVisibility::HideSolutionValues;
    FieldProperty<WordProblem::CalculationVisibility> m_propYcalculationVisibility{this, "calculationVisibility",
                                                                                   m_calculationVisibility};
    WordProblem::AnswerVisibility m_answerVisibility = WordProblem::AnswerVisibility::HideSolutionValues;
    FieldProperty<WordProblem::AnswerVisibility> m_propYanswerVisibility{this, "answerVisibility", m_answerVisibility};
    // Separate from the label language that WordProblemItem stores for itself. Both start as
    // German, but setting one leaves the other alone.
    WordProblem::Language m_language = WordProblem::Language::German;
    FieldProperty<WordProblem::Language> m_propYlanguage{this, "language", m_language};
    exercise::DecadicOverrunStatus m_overrunStatus = exercise::DecadicOverrunStatus::Random;
    FieldProperty<exercise::DecadicOverrunStatus> m_propYoverrunStatus{this, "overrunStatus", m_overrunStatus};
    WordProblem::MathCategory m_mathCategory = WordProblem::MathCategory::Simple;
    FieldProperty<WordProblem::MathCategory> m_propYmathCategory{this, "mathCategory", m_mathCategory};
    // An enumerator and not a number, so it has to be mapped before it can be used as a count.
    WordProblem::NumInputVariables m_numInputVariables = WordProblem::NumInputVariables::OnlyTwo;
    FieldProperty<WordProblem::NumInputVariables> m_propYnumInputVariables{this, "numInputVariables",
                                                                           m_numInputVariables};
    WordProblem::NumberType m_numberType = WordProblem::NumberType::Natural;
    FieldProperty<WordProblem::NumberType> m_propYnumberType{this, "numberType", m_numberType};
};

} // namespace JXV::worksheet::model
