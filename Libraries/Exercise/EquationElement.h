// EquationElement, a Unicode cell that holds an equation as plain text (never parsed).
#pragma once

#include <Exercise/Element.h>
#include <Exercise/ExerciseExport.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

// A Unicode cell that holds an equation as plain text (never parsed). It differs from the plain
// Unicode cell only in its class and its tag; it compares equal to any Unicode cell with the same
// content.
class JXV_EXERCISE_EXPORT EquationElement : public Element<UniString>
{
public:
    static const std::string s_objectTypeID;

    EquationElement();
    EquationElement(const EquationElement& other);
    EquationElement& operator=(const EquationElement& other);
    ~EquationElement() override;

    const std::string& objectTypeID() const override;
    // Takes over the content of any Unicode cell; this cell stays an equation cell.
    EquationElement& operator=(const IElement& other) override;
    std::shared_ptr<IElement> cloneElement() const override;
};

// Found by the tag and by the class's run-time type name.
using EquationElementSerializationFactoryRegistrator = serialization::SerializationFactoryRegistrator<EquationElement>;

} // namespace JXV::exercise
