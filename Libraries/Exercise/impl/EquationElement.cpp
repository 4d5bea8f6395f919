/*
 * Gives the equation cell its own type tag and clone on top of Element<UniString>, which does the
 * assigning.
 */
#include <Exercise/EquationElement.h>

namespace JXV::exercise {

const std::string EquationElement::s_objectTypeID = "Element_equation";

EquationElement::EquationElement() = default;
EquationElement::EquationElement(const EquationElement& other) = default;
EquationElement& EquationElement::operator=(const EquationElement& other) = default;
EquationElement::~EquationElement() = default;

const std::string& EquationElement::objectTypeID() const
{
    return s_objectTypeID;
}

// Which source cells are accepted is decided by the base assignment.
EquationElement& EquationElement::operator=(const IElement& other)
{
    Element<UniString>::operator=(other);
    return *this;
}

// Names the derived class, so a clone held as IElement keeps its tag.
std::shared_ptr<IElement> EquationElement::cloneElement() const
{
    return std::make_shared<EquationElement>(*this);
}

} // namespace JXV::exercise
