/*
 * Implements the texts and value lists of one word problem. Strings enter and leave as Qt types
 * but are held as UniString, so the getters convert on the way out and the setters on the way in.
 * Changes are announced through one signal, which the assignment holds back until all values are
 * copied. Reading in place parses into a separate object first and then uses that assignment.
 */
#include <Tessel/impl/WordProblemExerciseData.h>

#include <Tessel/ToQStringList.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/UniStringList.h>
#include <Tessel/impl/UniStringText.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Lexica/ToUniString.h>

#include <Core/Signals/SignalDelayer.h>

#include <QChar>

namespace JXV::worksheet::model {

const std::string WordProblemExerciseData::s_objectTypeID = "WordProblemExerciseData";

static const serialization::SerializationFactoryRegistrator<WordProblemExerciseData>
    WordProblemExerciseDataSerializationFactoryRegistrator;

WordProblemExerciseData::WordProblemExerciseData() = default;

WordProblemExerciseData::~WordProblemExerciseData() = default;

const std::string& WordProblemExerciseData::objectTypeID() const
{
    return s_objectTypeID;
}

WordProblemExerciseData& WordProblemExerciseData::operator=(const IWordProblemExerciseData& other)
{
    // Merges what could be seven separate emissions into one, sent when the function returns. The
    // number of calculation lines is missing from the list because it is derived from the
    // calculation text.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setDescription(other.description());
    setQuestion(other.question());
    setCalculation(other.calculation());
    setAnswer(other.answer());
    setAllHiddenValues(other.allHiddenValues());
    setFinalSolutionValues(other.finalSolutionValues());
    setIsExerciseWithoutCalculation(other.isExerciseWithoutCalculation());
    return *this;
}

int WordProblemExerciseData::numCalculationLines() const
{
    // Counts line breaks and adds one: "3+4\n=7" gives 2 and an empty text still gives 1. A
    // trailing break counts as opening another line, so "7\n" gives 2.
    return static_cast<int>(calculation().count(QChar(u'\n'))) + 1;
}

QString WordProblemExerciseData::description() const
{
    return toQString(m_description);
}

void WordProblemExerciseData::setDescription(const QString& description)
{
    // The conversion comes before the comparison, so the new and the held text meet in the same
    // form.
    setAndNotify(m_description, toUniString(description), changedSignal());
}

QString WordProblemExerciseData::question() const
{
    return toQString(m_question);
}

void WordProblemExerciseData::setQuestion(const QString& question)
{
    setAndNotify(m_question, toUniString(question), changedSignal());
}

QString WordProblemExerciseData::calculation() const
{
    return toQString(m_calculation);
}

void WordProblemExerciseData::setCalculation(const QString& calculation)
{
    setAndNotify(m_calculation, toUniString(calculation), changedSignal());
}

QString WordProblemExerciseData::answer() const
{
    return toQString(m_answer);
}

// Unlike the other texts, the answer is compared by its characters, not by collation.
void WordProblemExerciseData::setAnswer(const QString& answer)
{
    // The held answer is converted back and compared as a QString, which is case-sensitive:
    // replacing "12 kg" with "12 Kg" counts as a change, while setting "12 kg" again emits
    // nothing.
    if (answer == this->answer())
        return;
    // Stored before the signal goes out, so a listener that calls answer() gets the new text. The
    // emission uses the same signal as the other setters, so the delayer in the assignment covers
    // it as well.
    m_answer = toUniString(answer);
    changedSignal().emit();
}

QStringList WordProblemExerciseData::allHiddenValues() const
{
    // Each call builds a new list from the stored strings; hold on to the result when looping over
    // it.
    return toQStringList(m_allHiddenValues);
}

void WordProblemExerciseData::setAllHiddenValues(const QStringList& values)
{
    setAndNotify(m_allHiddenValues, toUniStringList(values), changedSignal());
}

QStringList WordProblemExerciseData::finalSolutionValues() const
{
    return toQStringList(m_finalSolutionValues);
}

void WordProblemExerciseData::setFinalSolutionValues(const QStringList& values)
{
    setAndNotify(m_finalSolutionValues, toUniStringList(values), changedSignal());
}

bool WordProblemExerciseData::isExerciseWithoutCalculation() const
{
    return m_isExerciseWithoutCalculation;
}

void WordProblemExerciseData::setIsExerciseWithoutCalculation(bool withoutCalculation)
{
    setAndNotify(m_isExerciseWithoutCalculation, withoutCalculation, changedSignal());
}

void WordProblemExerciseData::readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                          serialization::DeSerializer* reader)
{
    // With a held answer of "7" and a json that has only "question", the answer ends up empty,
    // since this new object supplies it. A throw from fromJson() leaves the function before the
    // held texts are touched.
    WordProblemExerciseData read;
    read.fromJson(path, json, reader);
    *this = read;
}

} // namespace JXV::worksheet::model
