// IVerifiableNumberTableExercise, a verifiable number table of fourteen int cells.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableExerciseConfig.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A verifiable number table of fourteen int cells: 0 the corner, 1 and 2 the column factors, 3 and 4
// the row factors, 5 ... 8 the products (row 1 × column 1, row 1 × column 2, row 2 × column 1,
// row 2 × column 2), 9 and 10 the row sums, 11 and 12 the column sums, 13 the total.
class IVerifiableNumberTableExercise : public virtual IExercise
{
public:
    ~IVerifiableNumberTableExercise() override = default;

    // A deep copy on a copy of the configuration; cells of another type than int throw.
    virtual std::shared_ptr<IVerifiableNumberTableExercise> clone() const = 0;
    virtual std::shared_ptr<const VerifiableNumberTableExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<VerifiableNumberTableExerciseConfig> actualConfig() = 0;
    // The cell at index, null when it is no int cell; an index past the end throws std::out_of_range.
    virtual const Element<int>* actualElement(std::size_t index) const = 0;
    virtual Element<int>* actualElement(std::size_t index) = 0;
    // Every cell holds 0, shown or to be found as before.
    virtual void setAllElementsZero() = 0;
    // Fourteen new shown cells holding 0.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
