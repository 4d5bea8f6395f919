// IWordProblemExerciseData, one word problem as the host fills it.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QString>
#include <QStringList>

namespace JXV::worksheet::model {

// One word problem as the host fills it: its texts, its hidden values and its final solution values.
// Texts that collate equal count as equal, except for the answer, which is compared exactly.
class IWordProblemExerciseData : public virtual serialization::ISerializationObject,
                                 public virtual IChangedSignaler,
                                 public serialization::PropertyEquality<IWordProblemExerciseData>
{
public:
    ~IWordProblemExerciseData() override = default;

    // Copies the seven values through the setters: at most one change signal.
    virtual IWordProblemExerciseData& operator=(const IWordProblemExerciseData& other) = 0;

    // Line feeds in the calculation plus one; carriage returns do not count.
    virtual int numCalculationLines() const = 0;

    virtual QString description() const = 0;
    virtual void setDescription(const QString& description) = 0;
    virtual QString question() const = 0;
    virtual void setQuestion(const QString& question) = 0;
    virtual QString calculation() const = 0;
    virtual void setCalculation(const QString& calculation) = 0;
    virtual QString answer() const = 0;
    virtual void setAnswer(const QString& answer) = 0;
    virtual QStringList allHiddenValues() const = 0;
    virtual void setAllHiddenValues(const QStringList& values) = 0;
    virtual QStringList finalSolutionValues() const = 0;
    virtual void setFinalSolutionValues(const QStringList& values) = 0;
    virtual bool isExerciseWithoutCalculation() const = 0;
    virtual void setIsExerciseWithoutCalculation(bool withoutCalculation) = 0;

protected:
    IWordProblemExerciseData() = default;
    IWordProblemExerciseData(const IWordProblemExerciseData&) = default;
};

} // namespace JXV::worksheet::model
