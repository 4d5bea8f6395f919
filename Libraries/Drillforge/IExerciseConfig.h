// IExerciseConfig, the settings of an exercise kind.
#pragma once

#include <Serialization/ISerializationObject.h>

#include <cstdint>

namespace JXV::exercise {

// The settings of an exercise kind. Every configuration may also carry how many variants of its
// exercise the companion product should make.
class IExerciseConfig : public virtual serialization::ISerializationObject
{
public:
    ~IExerciseConfig() override = default;

    virtual bool hasVariantCountForZapt() const = 0;
    virtual void resetVariantCountForZapt() = 0;
    // The stored count, 1 when none is stored.
    virtual std::uint64_t effectiveVariantCountForZapt() const = 0;
    // 2 or more is stored; 0 and 1 remove the stored count.
    virtual void setVariantCountForZapt(std::uint64_t count) = 0;
};

} // namespace JXV::exercise
