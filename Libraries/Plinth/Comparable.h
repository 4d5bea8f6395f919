// Comparable, node equality for a concrete class T seen through the interface Base.
#pragma once

#include <Plinth/Crtp.h>

namespace JXV {

// Node equality for a concrete class T seen through the interface Base: the other object must be a
// T, and T's own equals (found by the static type, never virtually) must accept it.
template <class T, class Base>
class Comparable : public Crtp<T>, public virtual Base
{
public:
    bool operator==(const Base& other) const override
    {
        const T* same = dynamic_cast<const T*>(&other);
        return same && this->underlying().equals(*same);
    }

    bool operator!=(const Base& other) const override { return !this->operator==(other); }
};

} // namespace JXV
