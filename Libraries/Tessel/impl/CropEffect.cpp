/*
 * Cuts a picture down to a stored rectangle that is measured in pixels of a reference image size.
 * Processing and the rectangle query share one scaling step, which converts the rectangle to the
 * size of the actual picture and gives nothing when the result leaves int. Stored JSON is checked
 * for shape and range before the general reader fills a record, so a malformed value throws and
 * leaves the property as it was. The setters signal only a real change, and assignment bundles
 * both of them.
 */
#include <Tessel/CropEffect.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace JXV::worksheet::model {

namespace {

using serialization::Json;

// One stored number: any JSON number whose truncated value fits int32.
std::int32_t requireInt32(const Json& element)
{
    // Read in 64 bits first, so that 3000000000 is seen in full and refused instead of wrapping to
    // a negative number in the cast.
    const std::int64_t number = serialization::detail::readInteger<std::int64_t>(element, false);
    if (!std::in_range<std::int32_t>(number))
        serialization::throwOutOfRange(element, "int32");
    return static_cast<std::int32_t>(number);
}

// An array of exactly count elements.
const Json::array_t& requireExactArray(const Json& json, std::size_t count)
{
    const auto& array = serialization::detail::requireArray(json, count);
    // A surplus element is an error too: a fourth entry beside corner, width and height is not
    // quietly ignored.
    if (array.size() != count)
        serialization::throwTypeError(json, "array of " + std::to_string(count) + " elements");
    return array;
}

// A stored value times a scale, to the nearest integer with halves away from zero; nothing when the
// result leaves int.
std::optional<int> scaled(std::int32_t value, double scale)
{
    // Worked example: 5 at scale 0.5 is 2.5 and becomes 3, and -5 becomes -3. The range test must
    // come before the cast, because converting a double outside int is undefined.
    const double result = std::round(static_cast<double>(value) * scale);
    // Also false for NaN.
    if (!(result >= std::numeric_limits<int>::min() && result <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(result);
}

// QRect keeps the inclusive right and bottom edges, which must fit int as well.
bool edgesFitInt(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    // The sums are formed in 64 bits and cannot overflow. With x 2147483647, width 1 ends at
    // 2147483647 and fits, while width 2 ends one higher and does not.
    return std::in_range<int>(x + width - 1) && std::in_range<int>(y + height - 1);
}

// The unnamed parameter only selects the overload by record type. The expected form is [[x, y],
// width, height].
void requireRecordShape(const Json& json, const exercise::Rectangle&)
{
    const auto& array = requireExactArray(json, 3);
    const auto& corner = requireExactArray(array[0], 2);
    if (!edgesFitInt(requireInt32(corner[0]), requireInt32(corner[1]), requireInt32(array[1]), requireInt32(array[2])))
        throw nlohmann::detail::out_of_range::create(406, "the rectangle's right or bottom edge is out of range for int32",
                                                     &json);
}

void requireRecordShape(const Json& json, const exercise::Size&)
{
    for (const Json& element : requireExactArray(json, 2))
        requireInt32(element);
}

} // namespace

template <class Record>
void Int32RecordProperty<Record>::fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                                           serialization::DeSerializer* deserializer)
{
    // A missing member is no error: the property keeps its present value.
    const Json* member = serialization::detail::findMember(json, this->name(), deserializer);
    if (!member)
        return;
    // The shape check runs before the read and set comes last, so an exception from either leaves
    // the stored record untouched.
    requireRecordShape(*member, Record{});
    Record value;
    serialization::JsonValue<Record>::read(*member, value, serialization::JsonPath(path), deserializer);
    this->set(value);
}

// The template body lives in this source file, so other files can link only against the record
// types instantiated here. A new record type needs its own line and a requireRecordShape overload.
template class Int32RecordProperty<exercise::Rectangle>;
template class Int32RecordProperty<exercise::Size>;

const std::string CropEffect::s_objectTypeID = "CropEffect";

static const serialization::SerializationFactoryRegistrator<CropEffect> CropEffectSerializationFactoryRegistrator;

CropEffect::CropEffect() = default;

CropEffect::CropEffect(const QRect& cropRect, const QSize& referenceImageSize)
    : m_cropRect{{cropRect.x(), cropRect.y()}, cropRect.width(), cropRect.height()},
      m_referenceImageSize{referenceImageSize.width(), referenceImageSize.height()}
{
}

CropEffect::~CropEffect() = default;

const std::string& CropEffect::objectTypeID() const
{
    return s_objectTypeID;
}

CropEffect& CropEffect::operator=(const ICropEffect& other)
{
    // Holds the signal back while both setters run, so listeners do not meet the new rectangle
    // paired with the old reference size.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setCropRect(other.cropRect());
    setReferenceImageSize(other.referenceImageSize());
    return *this;
}

QImage CropEffect::process(const QImage& image) const
{
    // A crop without area counts as no crop, and the caller gets the whole picture.
    if (image.isNull() || m_cropRect.width <= 0 || m_cropRect.height <= 0)
        return image.copy();
    const std::optional<QRect> rect = scaledCropRect(image.size());
    // Beyond these bounds the copy would allocate a picture far larger than any crop of this one.
    const bool tooLarge = rect && (static_cast<std::int64_t>(rect->width()) > 2 * std::int64_t(image.width()) ||
                                   static_cast<std::int64_t>(rect->height()) > 2 * std::int64_t(image.height()));
    // For a picture 100 pixels wide, a crop 200 wide is still accepted and one of 201 is refused.
    // The doubled bounds are computed in 64 bits because twice a large width may not fit int.
    if (!rect || tooLarge) {
        JXV_WARN("The crop rectangle does not fit a picture of " + std::to_string(image.width()) + " x " +
                 std::to_string(image.height()) + " pixels; the picture is shown uncropped");
        return image.copy();
    }
    // The rectangle may reach past the picture; QImage::copy fills the part outside with zero
    // pixels.
    return image.copy(*rect);
}

QRect CropEffect::cropRect() const
{
    return QRect(m_cropRect.topLeft.x, m_cropRect.topLeft.y, m_cropRect.width, m_cropRect.height);
}

void CropEffect::setCropRect(const QRect& rect)
{
    const exercise::Rectangle value{{rect.x(), rect.y()}, rect.width(), rect.height()};
    if (value == m_cropRect)
        return;
    m_cropRect = value;
    changedSignal().emit();
}

QSize CropEffect::referenceImageSize() const
{
    return QSize(m_referenceImageSize.width, m_referenceImageSize.height);
}

void CropEffect::setReferenceImageSize(const QSize& size)
{
    const exercise::Size value{size.width(), size.height()};
    if (value == m_referenceImageSize)
        return;
    m_referenceImageSize = value;
    changedSignal().emit();
}

bool CropEffect::matchesFullImage() const
{
    const QRect rect = cropRect();
    return rect.topLeft() == QPoint(0, 0) && rect.size() == referenceImageSize();
}

QRect CropEffect::getCropRectForImage(const QSize& imageSize) const
{
    // A rectangle that cannot be represented becomes a null QRect here, whereas process() answers
    // the same case with the uncropped picture.
    return scaledCropRect(imageSize).value_or(QRect());
}

std::optional<QRect> CropEffect::scaledCropRect(const QSize& imageSize) const
{
    const QSize reference = referenceImageSize();
    // Without a usable reference there is nothing to scale by, and the divisions below would
    // divide by zero, so the stored rectangle is taken as it is.
    if (imageSize == reference || reference.width() < 1 || reference.height() < 1) {
        const auto& [corner, width, height] = m_cropRect;
        // Tested before the QRect is built, since its constructor adds position and size in plain
        // int.
        if (!edgesFitInt(corner.x, corner.y, width, height))
            return std::nullopt;
        return cropRect();
    }
    // The axes scale independently. Reference 200 x 100 and picture 400 x 300 give factors 2 and
    // 3, so a crop at (10, 10) of 50 x 20 becomes (20, 30) of 100 x 60.
    const double sx = static_cast<double>(imageSize.width()) / reference.width();
    const double sy = static_cast<double>(imageSize.height()) / reference.height();
    const auto x = scaled(m_cropRect.topLeft.x, sx);
    const auto y = scaled(m_cropRect.topLeft.y, sy);
    const auto width = scaled(m_cropRect.width, sx);
    const auto height = scaled(m_cropRect.height, sy);
    if (!x || !y || !width || !height)
        return std::nullopt;
    // Values that fit one by one may still add up too far: x and width of 2000000000 both fit int,
    // but their right edge does not.
    if (!edgesFitInt(*x, *y, *width, *height))
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

} // namespace JXV::worksheet::model
