// IWordProblemExerciseConfig, the settings a word problem is chosen by.
#pragma once

#include <Tessel/ArithmeticOperation.h>
#include <Tessel/WordProblem.h>

#include <Drillforge/DecadicOverrun.h>

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

namespace JXV::worksheet::model {

// The settings a word problem is chosen by. The model only keeps them: nothing here evaluates them,
// and every value, also one outside its enumeration, is stored as given.
class IWordProblemExerciseConfig : public virtual serialization::ISerializationObject,
                                   public virtual IChangedSignaler,
                                   public serialization::PropertyEquality<IWordProblemExerciseConfig>
{
public:
    ~IWordProblemExerciseConfig() override = default;

    // Copies the ten values through the setters: at most one change signal.
    virtual IWordProblemExerciseConfig& operator=(const IWordProblemExerciseConfig& other) = 0;

    virtual int numberSpace() const = 0;
    virtual void setNumberSpace(int numberSpace) = 0;
    virtual ArithmeticOperation arithmeticOperation() const = 0;
    virtual void setArithmeticOperation(ArithmeticOperation operation) = 0;
    virtual WordProblem::QuestionVisibility questionVisibility() const = 0;
    virtual void setQuestionVisibility(WordProblem::QuestionVisibility visibility) = 0;
    virtual WordProblem::CalculationVisibility calculationVisibility() const = 0;
    virtual void setCalculationVisibility(WordProblem::CalculationVisibility visibility) = 0;
    virtual WordProblem::AnswerVisibility answerVisibility() const = 0;
    virtual void setAnswerVisibility(WordProblem::AnswerVisibility visibility) = 0;
    virtual WordProblem::Language language() const = 0;
    virtual void setLanguage(WordProblem::Language language) = 0;
    virtual exercise::DecadicOverrunStatus overrunStatus() const = 0;
    virtual void setOverrunStatus(exercise::DecadicOverrunStatus status) = 0;
    virtual WordProblem::MathCategory mathCategory() const = 0;
    virtual void setMathCategory(WordProblem::MathCategory category) = 0;
    virtual WordProblem::NumInputVariables numInputVariables() const = 0;
    virtual void setNumInputVariables(WordProblem::NumInputVariables count) = 0;
    virtual WordProblem::NumberType numberType() const = 0;
    virtual void setNumberType(WordProblem::NumberType type) = 0;

protected:
    IWordProblemExerciseConfig() = default;
    IWordProblemExerciseConfig(const IWordProblemExerciseConfig&) = default;
};

} // namespace JXV::worksheet::model
