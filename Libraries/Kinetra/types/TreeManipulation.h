// TreeManipulation, a request to move an element among its siblings.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>

#include <cstdint>

namespace JXV::Kinetra {

// How an element moves among its siblings. A manipulation may carry any other number; such a
// manipulation is kept as it is and moves nothing.
enum class TreeManipulationType : std::int32_t
{
    MoveToBottom = -2,
    MoveDown = -1,
    MoveUp = 1,
    MoveToTop = 2,
};

// A request to move the first element (in pre-order) whose value is `element`.
template <class T>
struct TreeManipulation
{
    TreeManipulationType manipulationType{};
    T element{};

    friend bool operator==(const TreeManipulation& left, const TreeManipulation& right) = default;
};

// {"manipulationType": <int>, "element": <int>}.
JXV_KINETRA_EXPORT void to_json(Json& json, const TreeManipulation<int>& manipulation);
// An object (else type error 305) with both keys (else out-of-range error 403). "manipulationType" must be a number (a float is cut toward zero);
// "element" is read like a leaf, so a boolean gives 1 or 0. Nothing is stored unless both read.
JXV_KINETRA_EXPORT void from_json(const Json& json, TreeManipulation<int>& manipulation);

} // namespace JXV::Kinetra
