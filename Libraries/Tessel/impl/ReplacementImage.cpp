/*
 * Holds the bytes of an image as a serializable property value and registers the class with the
 * serialization as the library loads. Assignment and setter share one path, so a change is
 * detected and signalled in one place.
 */
#include <Tessel/impl/ReplacementImage.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model {

const std::string ReplacementImage::s_objectTypeID = "ReplacementImage";

static const serialization::SerializationFactoryRegistrator<ReplacementImage>
    ReplacementImageSerializationFactoryRegistrator;

ReplacementImage::ReplacementImage() = default;

ReplacementImage::~ReplacementImage() = default;

const std::string& ReplacementImage::objectTypeID() const
{
    return s_objectTypeID;
}

ReplacementImage& ReplacementImage::operator=(const IReplacementImage& other)
{
    // Through the setter, so assigning equal bytes, or the image to itself, emits nothing.
    setImageData(other.imageData());
    return *this;
}

QByteArray ReplacementImage::imageData() const
{
    return m_imageData;
}

void ReplacementImage::setImageData(const QByteArray& data)
{
    setAndNotify(m_imageData, data, changedSignal());
}

} // namespace JXV::worksheet::model
