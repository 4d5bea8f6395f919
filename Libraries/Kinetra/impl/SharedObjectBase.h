#pragma once

#include <memory>

namespace JXV::Kinetra {

// The one enable-shared-from-this base of an object, however many MyEnableShared bases it has.
class SharedObjectBase : public std::enable_shared_from_this<SharedObjectBase>
{
public:
    virtual ~SharedObjectBase() = default;
};

// A shared pointer of type T to this object: empty when the object is no T, std::bad_weak_ptr when no
// shared pointer owns it. The base is virtual, so a class that is both a node and a graph has one.
template <class T>
class MyEnableShared : public virtual SharedObjectBase
{
public:
    std::shared_ptr<T> shared_from_this()
    {
        return std::dynamic_pointer_cast<T>(SharedObjectBase::shared_from_this());
    }
    std::shared_ptr<const T> shared_from_this() const
    {
        return std::dynamic_pointer_cast<const T>(SharedObjectBase::shared_from_this());
    }
};

} // namespace JXV::Kinetra
