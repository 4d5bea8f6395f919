#pragma once

#include <Serialization/ISerializationObject.h>

#include <Core/IChangedSignaler.h>

#include <QByteArray>

namespace JXV::worksheet::model {

// Image bytes that stand in for an item's own rendering; kept opaque, never decoded.
class IReplacementImage : public virtual serialization::ISerializationObject, public virtual IChangedSignaler
{
public:
    ~IReplacementImage() override = default;

    virtual IReplacementImage& operator=(const IReplacementImage& other) = 0;
    // Property-wise, as every serializable object.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;
    virtual QByteArray imageData() const = 0;
    virtual void setImageData(const QByteArray& data) = 0;

    // Two interface references compare without the reversed-operand ambiguity of C++20.
    bool operator==(const IReplacementImage& other) const
    {
        return *this == static_cast<const serialization::ISerializationObject&>(other);
    }
    bool operator!=(const IReplacementImage& other) const { return !(*this == other); }

protected:
    IReplacementImage() = default;
    IReplacementImage(const IReplacementImage&) = default;
};

} // namespace JXV::worksheet::model
