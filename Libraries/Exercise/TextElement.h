// TextElement, a Unicode cell that holds a text of an exercise.
#pragma once

#include <Exercise/Element.h>
#include <Exercise/ExerciseExport.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

// A Unicode cell that holds a text of an exercise. It differs from the plain Unicode cell only in
// its class and its tag; it compares equal to any Unicode cell with the same content.
class JXV_EXERCISE_EXPORT TextElement : public Element<UniString>
{
public:
    static const std::string s_objectTypeID;

    TextElement();
    TextElement(const TextElement& other);
    TextElement& operator=(const TextElement& other);
    ~TextElement() override;

    const std::string& objectTypeID() const override;
    // Takes over the content of any Unicode cell; this cell stays a text cell.
    TextElement& operator=(const IElement& other) override;
    std::shared_ptr<IElement> cloneElement() const override;
};

// Found by the tag and by the class's run-time type name.
using TextElementSerializationFactoryRegistrator = serialization::SerializationFactoryRegistrator<TextElement>;

} // namespace JXV::exercise
