/*
 * Gives the text cell its own type tag and clone on top of Element<UniString>, which does the
 * assigning.
 */
#include <Exercise/TextElement.h>

namespace JXV::exercise {

const std::string TextElement::s_objectTypeID = "Element_text";

TextElement::TextElement() = default;
TextElement::TextElement(const TextElement& other) = default;
TextElement& TextElement::operator=(const TextElement& other) = default;
TextElement::~TextElement() = default;

const std::string& TextElement::objectTypeID() const
{
    return s_objectTypeID;
}

// Passes any source cell on to the base assignment, which decides what it accepts.
TextElement& TextElement::operator=(const IElement& other)
{
    Element<UniString>::operator=(other);
    return *this;
}

// Names the derived class, so the clone keeps its tag.
std::shared_ptr<IElement> TextElement::cloneElement() const
{
    return std::make_shared<TextElement>(*this);
}

} // namespace JXV::exercise
