// IReplacementImage, image bytes that stand in for an item's own rendering.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QByteArray>

namespace JXV::worksheet::model {

// Image bytes that stand in for an item's own rendering; kept opaque, never decoded.
class IReplacementImage : public virtual serialization::ISerializationObject,
                          public virtual IChangedSignaler,
                          public serialization::PropertyEquality<IReplacementImage>
{
public:
    ~IReplacementImage() override = default;

    virtual IReplacementImage& operator=(const IReplacementImage& other) = 0;
    virtual QByteArray imageData() const = 0;
    virtual void setImageData(const QByteArray& data) = 0;

protected:
    IReplacementImage() = default;
    IReplacementImage(const IReplacementImage&) = default;
};

} // namespace JXV::worksheet::model
