#pragma once

#include <Tessel/IReplacementImage.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT ReplacementImage : public serialization::PropertyValue<IReplacementImage>
{
public:
    static const std::string s_objectTypeID;

    // An empty image.
    ReplacementImage();
    // As the assignment from the interface: the image keeps its identity and its signal.
    ReplacementImage& operator=(const ReplacementImage& other)
    {
        return *this = static_cast<const IReplacementImage&>(other);
    }
    ~ReplacementImage() override;

    const std::string& objectTypeID() const override;

    ReplacementImage& operator=(const IReplacementImage& other) override;
    QByteArray imageData() const override;
    void setImageData(const QByteArray& data) override;

private:
    QByteArray m_imageData;
    FieldProperty<QByteArray> m_propYimageData{this, "imageData", m_imageData};
};

} // namespace JXV::worksheet::model
