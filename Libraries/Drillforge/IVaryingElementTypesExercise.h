// IVaryingElementTypesExercise, an exercise whose cells may each be a number, a text or an equation.
#pragma once

#include <Drillforge/IExercise.h>

#include <Exercise/Element.h>
#include <Exercise/EquationElement.h>
#include <Exercise/TextElement.h>

#include <cstddef>

namespace JXV::exercise {

// An exercise whose cells may each be a number, a text or an equation cell. The constant
// accessors answer null for a cell of another kind; the non-constant ones first replace such a cell,
// in place, by a new empty cell of the asked kind. An index at or past the end throws
// std::out_of_range.
class IVaryingElementTypesExercise : public virtual IExercise
{
public:
    ~IVaryingElementTypesExercise() override = default;

    virtual const Element<int>* numberElement(std::size_t index) const = 0;
    virtual Element<int>* numberElement(std::size_t index) = 0;
    virtual bool isNumberElement(std::size_t index) const = 0;
    virtual const EquationElement* equationElement(std::size_t index) const = 0;
    virtual EquationElement* equationElement(std::size_t index) = 0;
    virtual bool isEquationElement(std::size_t index) const = 0;
    virtual const TextElement* textElement(std::size_t index) const = 0;
    virtual TextElement* textElement(std::size_t index) = 0;
    virtual bool isTextElement(std::size_t index) const = 0;
    // The cell count the configuration asks for.
    virtual std::size_t elementCountBasedOnConfig() const = 0;
};

} // namespace JXV::exercise
