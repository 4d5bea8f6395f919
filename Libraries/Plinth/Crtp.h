// Crtp, which gives a class template access to the class T that derives from it.
#pragma once

namespace JXV {

// Gives a class template access to the class T that derives from it.
template <class T>
class Crtp
{
protected:
    T& underlying() { return static_cast<T&>(*this); }
    const T& underlying() const { return static_cast<const T&>(*this); }
};

} // namespace JXV
