#pragma once

#include <Kinetra/impl/AbstractSlot.h>

namespace JXV::Kinetra {

// Marks an input slot as taking values of type T: an output slot of T may feed it.
template <class T>
class AbstractInputSlot : public virtual IInputSlot, public AbstractSlot
{
};

} // namespace JXV::Kinetra
