/*
 * Gives nodes typed access to their slots. Each template member fetches the slot through its
 * untyped overload, then hands it to one shared helper that casts it or throws. The callers pass
 * the message prefix with its quote still open, because the helper closes it.
 */
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>

#include <Core/BaseException.h>
#include <Core/ClassName.h>

#include <typeinfo>

namespace JXV::Kinetra {

namespace detail {

// The slot as the requested class; kindAndName is e.g. "InputSlot 'value", function the lookup
// recorded with the failure.
template <class Wanted, class Slot>
std::shared_ptr<Wanted> typedSlot(const std::shared_ptr<Slot>& slot, const std::string& kindAndName,
                                  const char* function)
{
    // Tested before the cast: a null slot casts to null as well and would be dereferenced below
    // for its class name.
    if (!slot)
        throwAt<KinetraException>(__FILE__, std::to_string(__LINE__), function,
                                  kindAndName + "' is registered but empty");
    auto typed = std::dynamic_pointer_cast<Wanted>(slot);
    if (!typed)
    {
        // Through a reference, typeid gives the object's dynamic class, so the message names the
        // real slot.
        const Slot& found = *slot;
        throwAt<KinetraException>(__FILE__, std::to_string(__LINE__), function,
                                  kindAndName + "' is registered but not of the requested type. Expected: '" +
                                      className(typeid(Wanted)) + "' - Actual: '" + className(typeid(found)) +
                                      "'");
    }
    return typed;
}

// The separator depends on the index, so empty elements keep theirs: "" and "a" give ":a".
inline std::string joinedSlotPath(const SlotPath& path)
{
    std::string joined;
    for (std::size_t index = 0; index < path.size(); ++index)
        joined += (index == 0 ? "" : ":") + path[index];
    return joined;
}

} // namespace detail

template <class T>
std::shared_ptr<InputSlot<T>> INode::inputSlot(const std::string& name)
{
    // T cannot be deduced from a name, so the inner call picks the untyped overload and does not
    // recurse.
    return detail::typedSlot<InputSlot<T>>(inputSlot(name), "InputSlot '" + name, "inputSlot");
}

template <class T>
std::shared_ptr<AllInputSlot<T>> INode::allInputSlot(const std::string& name)
{
    return detail::typedSlot<AllInputSlot<T>>(inputSlot(name), "AllInputSlot '" + name, "allInputSlot");
}

// A sub-slot path yields the OutputSubSlot<T>, which is an OutputSlot<T>.
template <class T>
std::shared_ptr<OutputSlot<T>> INode::outputSlot(const SlotPath& path)
{
    return detail::typedSlot<OutputSlot<T>>(outputSlot(path), "OutputSlot '" + detail::joinedSlotPath(path),
                                            "outputSlot");
}

} // namespace JXV::Kinetra
