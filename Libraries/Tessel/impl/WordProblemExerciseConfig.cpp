/*
 * Implements the settings that describe a word problem exercise. Each setter passes its field and
 * the shared changed signal to setAndNotify. Assignment from the interface is built on the
 * setters, and reading in place is built on that assignment, so both end in the same notification
 * path.
 */
#include <Tessel/impl/WordProblemExerciseConfig.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string WordProblemExerciseConfig::s_objectTypeID = "WordProblemExerciseConfig";

// Constructing this static while the library loads registers the class for serialization. Statics
// in one source file are initialized from top to bottom, so the type id above already exists at
// this point.
static const serialization::SerializationFactoryRegistrator<WordProblemExerciseConfig>
    WordProblemExerciseConfigSerializationFactoryRegistrator;

// The starting values are the member initializers in the class definition.
WordProblemExerciseConfig::WordProblemExerciseConfig() = default;

WordProblemExerciseConfig::~WordProblemExerciseConfig() = default;

const std::string& WordProblemExerciseConfig::objectTypeID() const
{
    return s_objectTypeID;
}

WordProblemExerciseConfig& WordProblemExerciseConfig::operator=(const IWordProblemExerciseConfig& other)
{
    // Only emissions made while this object lives are held back, so it has to come before the
    // first setter. If other differs in language and number type, listeners hear one change
    // instead of two, and they never see a half-copied configuration.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    // Values are read through the interface, so other may be any implementation of it. Every
    // setting needs a line in this list: readInPlace() relies on it too, so a setting left out
    // would be lost both when copying and when reading.
    setNumberSpace(other.numberSpace());
    setArithmeticOperation(other.arithmeticOperation());
    setQuestionVisibility(other.questionVisibility());
    setCalculationVisibility(other.calculationVisibility());
    setAnswerVisibility(other.answerVisibility());
    setLanguage(other.language());
    setOverrunStatus(other.overrunStatus());
    setMathCategory(other.mathCategory());
    setNumInputVariables(other.numInputVariables());
    setNumberType(other.numberType());
    return *this;
}

int WordProblemExerciseConfig::numberSpace() const
{
    return m_numberSpace;
}

void WordProblemExerciseConfig::setNumberSpace(int numberSpace)
{
    // No range is checked here, so zero and negative numbers are passed on like any other value.
    setAndNotify(m_numberSpace, numberSpace, changedSignal());
}

ArithmeticOperation WordProblemExerciseConfig::arithmeticOperation() const
{
    return m_arithmeticOperation;
}

void WordProblemExerciseConfig::setArithmeticOperation(ArithmeticOperation operation)
{
    setAndNotify(m_arithmeticOperation, operation, changedSignal());
}

WordProblem::QuestionVisibility WordProblemExerciseConfig::questionVisibility() const
{
    return m_questionVisibility;
}

void WordProblemExerciseConfig::setQuestionVisibility(WordProblem::QuestionVisibility visibility)
{
    setAndNotify(m_questionVisibility, visibility, changedSignal());
}

WordProblem::CalculationVisibility WordProblemExerciseConfig::calculationVisibility() const
{
    return m_calculationVisibility;
}

void WordProblemExerciseConfig::setCalculationVisibility(WordProblem::CalculationVisibility visibility)
{
    setAndNotify(m_calculationVisibility, visibility, changedSignal());
}

WordProblem::AnswerVisibility WordProblemExerciseConfig::answerVisibility() const
{
    return m_answerVisibility;
}

void WordProblemExerciseConfig::setAnswerVisibility(WordProblem::AnswerVisibility visibility)
{
    setAndNotify(m_answerVisibility, visibility, changedSignal());
}

WordProblem::Language WordProblemExerciseConfig::language() const
{
    return m_language;
}

void WordProblemExerciseConfig::setLanguage(WordProblem::Language language)
{
    setAndNotify(m_language, language, changedSignal());
}

exercise::DecadicOverrunStatus WordProblemExerciseConfig::overrunStatus() const
{
    return m_overrunStatus;
}

void WordProblemExerciseConfig::setOverrunStatus(exercise::DecadicOverrunStatus status)
{
    setAndNotify(m_overrunStatus, status, changedSignal());
}

WordProblem::MathCategory WordProblemExerciseConfig::mathCategory() const
{
    return m_mathCategory;
}

void WordProblemExerciseConfig::setMathCategory(WordProblem::MathCategory category)
{
    setAndNotify(m_mathCategory, category, changedSignal());
}

WordProblem::NumInputVariables WordProblemExerciseConfig::numInputVariables() const
{
    return m_numInputVariables;
}

void WordProblemExerciseConfig::setNumInputVariables(WordProblem::NumInputVariables count)
{
    setAndNotify(m_numInputVariables, count, changedSignal());
}

WordProblem::NumberType WordProblemExerciseConfig::numberType() const
{
    return m_numberType;
}

void WordProblemExerciseConfig::setNumberType(WordProblem::NumberType type)
{
    setAndNotify(m_numberType, type, changedSignal());
}

void WordProblemExerciseConfig::readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                            serialization::DeSerializer* reader)
{
    // Starting from a new object is what resets absent keys. With a held number space of 20 and a
    // json that has only "language", the result is 100; parsing straight into this object would
    // have left 20.
    WordProblemExerciseConfig read;
    // If this throws, the assignment below is never reached. Until then only the local object has
    // been written to, and nobody is connected to its signal.
    read.fromJson(path, json, reader);
    *this = read;
}

} // namespace JXV::worksheet::model
