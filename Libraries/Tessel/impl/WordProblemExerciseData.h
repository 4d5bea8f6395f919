/*
 * Declares the content of one word problem: its texts, the hidden and final solution values, and a
 * flag for exercises without a calculation. The public interface speaks QString and QStringList,
 * while the fields hold UniString. The properties are bound directly to those fields, so
 * serialization works on the stored form and does not pass through the Qt conversions or the
 * setters.
 */
#pragma once

#include <Tessel/IWordProblemExerciseData.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <Lexica/UniString.h>

#include <string>
#include <vector>

namespace JXV::worksheet::model {

// Reading and property-wise assignment store the values without a signal; the setters and the
// assignment from another data object signal a change.
class JXV_TESSEL_EXPORT WordProblemExerciseData : public serialization::PropertyValue<IWordProblemExerciseData>
{
public:
    static const std::string s_objectTypeID;

    WordProblemExerciseData();
    // Takes the place of the implicit memberwise copy, which would otherwise be chosen for two
    // objects of this class and would change the texts without going through the setters.
    WordProblemExerciseData& operator=(const WordProblemExerciseData& other)
    {
        return *this = static_cast<const IWordProblemExerciseData&>(other);
    }
    ~WordProblemExerciseData() override;

    const std::string& objectTypeID() const override;

    WordProblemExerciseData& operator=(const IWordProblemExerciseData& other) override;
    // Computed from the calculation text on each call and never stored. WordProblemItem has a
    // method of the same name that returns a separate stored number, so the two can differ.
    int numCalculationLines() const override;
    QString description() const override;
    void setDescription(const QString& description) override;
    QString question() const override;
    void setQuestion(const QString& question) override;
    QString calculation() const override;
    void setCalculation(const QString& calculation) override;
    QString answer() const override;
    void setAnswer(const QString& answer) override;
    QStringList allHiddenValues() const override;
    void setAllHiddenValues(const QStringList& values) override;
    QStringList finalSolutionValues() const override;
    void setFinalSolutionValues(const QStringList& values) override;
    bool isExerciseWithoutCalculation() const override;
    void setIsExerciseWithoutCalculation(bool withoutCalculation) override;

    // Reads json as reading a new data object and assigning it would: keys it lacks get a new
    // object's values, a change emits once, and a failure leaves the values as they were.
    void readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                     serialization::DeSerializer* reader);

private:
    UniString m_description;
    FieldProperty<UniString> m_propYdescription{this, "description", m_description};
    UniString m_question;
    FieldProperty<UniString> m_propYquestion{this, "question", m_question};
    UniString m_calculation;
    FieldProperty<UniString> m_propYcalculation{this, "calculation", m_calculation};
    UniString m_answer;
    FieldProperty<UniString> m_propYanswer{this, "answer", m_answer};
    // WordProblemItem::hasSolutions() tests whether this list is empty, while its solutions()
    // returns m_finalSolutionValues. Code that fills in a problem has to supply both lists for the
    // two answers to agree.
    std::vector<UniString> m_allHiddenValues;
    // The extra argument selects the array form for an empty list; m_finalSolutionValues is
    // declared the same way.
    FieldProperty<std::vector<UniString>> m_propYallHiddenValues{this, "allHiddenValues", m_allHiddenValues,
                                                                 serialization::EmptyList::AsArray};
    std::vector<UniString> m_finalSolutionValues;
    FieldProperty<std::vector<UniString>> m_propYfinalSolutionValues{this, "finalSolutionValues", m_finalSolutionValues,
                                                                     serialization::EmptyList::AsArray};
    // False for a new object, and also after readInPlace() with a json that lacks the key.
    bool m_isExerciseWithoutCalculation = false;
    FieldProperty<bool> m_propYisExerciseWithoutCalculation{this, "isExerciseWithoutCalculation",
                                                            m_isExerciseWithoutCalculation};
};

} // namespace JXV::worksheet::model
