// CropEffect, the crop effect of a picture: the part shown, as documents hold it.
#pragma once

#include <Tessel/ICropEffect.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Drillforge/GeometryTypes.h>
#include <Drillforge/Size.h>

#include <Serialization/PropertyValue.h>

#include <optional>
#include <string>

namespace JXV::worksheet::model {

// A record property whose stored numbers must each be a number within int32: the plain record
// reader keeps an integer's low 32 bits, which would turn a damaged rectangle into another one.
template <class Record>
class Int32RecordProperty : public FieldProperty<Record>
{
public:
    Int32RecordProperty(serialization::AbstractSerializationPropContainer* owner, std::string_view name, Record& field)
        : FieldProperty<Record>(owner, name, field)
    {
    }

    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;
};

// The crop as documents hold it: {"$(type)": "CropEffect", "cropRect": [[x, y], width, height],
// "referenceImageSize": [width, height]}. Reading stores without signals and refuses a rectangle or
// size of another shape or beyond int32, naming the key. A rectangle whose scaled form leaves int or
// is more than twice the picture's width or height counts as no crop.
class JXV_TESSEL_EXPORT CropEffect : public serialization::PropertyValue<ICropEffect>
{
public:
    static const std::string s_objectTypeID;

    // An empty rectangle and the invalid reference size (-1, -1).
    CropEffect();
    CropEffect(const QRect& cropRect, const QSize& referenceImageSize);
    ~CropEffect() override;

    const std::string& objectTypeID() const override;

    CropEffect& operator=(const ICropEffect& other) override;
    CropEffect& operator=(const CropEffect& other) { return *this = static_cast<const ICropEffect&>(other); }

    QImage process(const QImage& image) const override;
    QRect cropRect() const override;
    void setCropRect(const QRect& rect) override;
    QSize referenceImageSize() const override;
    void setReferenceImageSize(const QSize& size) override;
    bool matchesFullImage() const override;

    // The rectangle for a picture of imageSize: scaled by the ratio of imageSize to the reference
    // size when they differ and the reference size is valid. An empty QRect when the scaled
    // rectangle leaves int.
    QRect getCropRectForImage(const QSize& imageSize) const;

private:
    std::optional<QRect> scaledCropRect(const QSize& imageSize) const;

    exercise::Rectangle m_cropRect;
    Int32RecordProperty<exercise::Rectangle> m_cropRectProperty{this, "cropRect", m_cropRect};
    exercise::Size m_referenceImageSize{-1, -1};
    Int32RecordProperty<exercise::Size> m_referenceImageSizeProperty{this, "referenceImageSize",
                                                                      m_referenceImageSize};
};

} // namespace JXV::worksheet::model
