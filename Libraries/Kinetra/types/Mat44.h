// Mat44, a placement on a page: a rotation by rot degrees about the origin followed by a shift by trans.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/types/Rectangle.h>
#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

// A placement on a page: a rotation by `rot` degrees about the origin followed by a shift by `trans`,
// so a point p maps to trans + R(rot)·p. Nothing else (no scale, no shear), whatever the name says.
// Angles are never normalised: 450 stays 450.
struct JXV_KINETRA_EXPORT Mat44
{
    Vec2 trans;
    double rot = 0.0;

    constexpr Mat44() = default;
    constexpr Mat44(const Vec2& translation, double rotation) : trans(translation), rot(rotation) {}

    // Exact comparison of the three numbers: a NaN is never equal, 0 equals -0.
    friend constexpr bool operator==(const Mat44& left, const Mat44& right)
    {
        return left.trans == right.trans && left.rot == right.rot;
    }

    Vec2 apply(const Vec2& point) const;
    // Moves the four corners; the stored width and height stay as they are.
    Rectangle apply(const Rectangle& rectangle) const;
    // rot negated (0 gives -0) and the translation turned back.
    Mat44 inverse() const;
};

// Applies right first, then left: compose(L, R).apply(p) equals L.apply(R.apply(p)).
JXV_KINETRA_EXPORT Mat44 compose(const Mat44& left, const Mat44& right);

// {"trans": [x, y], "rot": r}, "rot" left out when it equals zero (0 and -0); a non-finite number
// fails instead of being written as null.
JXV_KINETRA_EXPORT void to_json(Json& json, const Mat44& placement);
// An object with "trans" (an array of at least two numbers) and an optional numeric "rot"; other keys
// are ignored and nothing is stored unless the whole value reads.
JXV_KINETRA_EXPORT void from_json(const Json& json, Mat44& placement);

} // namespace JXV::Kinetra
