/*
 * Holds a picture as table cell content and fits it into the box the table assigns. setShape
 * scales the picture, records the ideal size, centres it in the box and then shifts it by the
 * alignment. Since the fit depends on the keep-proportions flag, the crop and the image itself,
 * the content subscribes to changes of all three and asks for a new shape when one occurs. Those
 * subscriptions belong to the current picture and are renewed whenever it may have been replaced.
 */
#include <Tessel/table/TableXGraphicsContent.h>

#include <Tessel/ICropEffect.h>
#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/table/ShapeConversion.h>

#include <Plinth/INodeFactory.h>

#include <Core/BaseException.h>

#include <cmath>

namespace JXV::worksheet::model::tableX {

namespace {

constexpr double kTolerance = 1e-8;

bool isQuarterTurned(double rotation)
{
    // Expects degrees from 0 to 360; the angle is compared as given, without being normalised.
    return std::abs(rotation - 90.0) < kTolerance || std::abs(rotation - 270.0) < kTolerance;
}

// The shift is relative to a centred picture, so half the slack reaches either border. With a
// slack of 40, Left gives -20, Right gives 20, and other alignments leave it centred.
double horizontalShift(HAlignment alignment, double slack)
{
    switch (alignment) {
    case HAlignment::Left:
        return -0.5 * slack;
    case HAlignment::Right:
        return 0.5 * slack;
    default:
        return 0.0;
    }
}

double verticalShift(VAlignment alignment, double slack)
{
    switch (alignment) {
    case VAlignment::Top:
        return -0.5 * slack;
    case VAlignment::Bottom:
        return 0.5 * slack;
    default:
        return 0.0;
    }
}

} // namespace

const std::string TableXGraphicsContent::s_objectTypeID = "TableXGraphicsContent";

TableXGraphicsContent::TableXGraphicsContent() = default;

// A picture that is not a GraphicsItem casts to null and is then treated like no picture at all.
TableXGraphicsContent::TableXGraphicsContent(const std::shared_ptr<INodeFactory>& nodeFactory,
                                             const std::shared_ptr<IGraphicsItem>& baseItem)
    : m_nodeFactory(nodeFactory), m_baseItem(std::dynamic_pointer_cast<GraphicsItem>(baseItem))
{
    initConnections();
}

TableXGraphicsContent::~TableXGraphicsContent() = default;

const std::string& TableXGraphicsContent::objectTypeID() const
{
    return s_objectTypeID;
}

bool TableXGraphicsContent::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool TableXGraphicsContent::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

// Throws instead of returning null, so callers use the result unchecked.
std::shared_ptr<GraphicsItem> TableXGraphicsContent::createPicture() const
{
    const std::shared_ptr<INodeFactory> factory = m_nodeFactory.lock();
    if (!factory)
        JXV_THROW(BaseException, "Node of type '" + IGraphicsItem::NODE_TYPE_ID.toStdString() + "' could not be created");
    // Typed as the interface so the mistyped case names it, as every typed creation does.
    const auto created = INodeFactory::create<IGraphicsItem>(factory, IGraphicsItem::NODE_TYPE_ID);
    auto picture = std::dynamic_pointer_cast<GraphicsItem>(created);
    if (!picture) {
        // Applied to a reference to the object, typeid reports its actual class rather than the
        // interface.
        const IGraphicsItem& actual = *created;
        JXV_THROW(BaseException, std::string("A node was created but not of the requested type. Expected: '") +
                                     typeid(GraphicsItem).name() + "' - Actual: '" + typeid(actual).name() + "'");
    }
    return picture;
}

std::shared_ptr<ITableXContent> TableXGraphicsContent::clone() const
{
    // Needs no new node, so an empty content can be cloned even after the factory is gone; with a
    // picture, createPicture would throw.
    if (!m_baseItem)
        return std::make_shared<TableXGraphicsContent>(m_nodeFactory.lock(), nullptr);
    const auto picture = createPicture();
    picture->adjustTo(*m_baseItem);
    return std::make_shared<TableXGraphicsContent>(m_nodeFactory.lock(), picture);
}

std::string TableXGraphicsContent::contentType() const
{
    return "GRAPHICS";
}

bool TableXGraphicsContent::equalPictures(const TableXGraphicsContent& other) const
{
    // Two contents without a picture are equal; one with and one without are not.
    if (!m_baseItem || !other.m_baseItem)
        return !m_baseItem && !other.m_baseItem;
    return *m_baseItem == static_cast<const INode&>(*other.m_baseItem);
}

bool TableXGraphicsContent::operator==(const ITableXContent& other) const
{
    const auto* graphics = dynamic_cast<const TableXGraphicsContent*>(&other);
    return graphics && equalPictures(*graphics);
}

Shape TableXGraphicsContent::shape() const
{
    if (!m_baseItem || !m_baseItem->shape())
        return TableXAbstractContent::shape();
    return toShape(m_baseItem->shape());
}

void TableXGraphicsContent::setShape(const Shape& shape, HAlignment hAlignment, VAlignment vAlignment)
{
    const Rectangle& given = shape.rectangle;
    const double rotation = shape.rotation;
    // The ideal size is still recorded, so the given box is not lost when there is no picture to
    // place.
    if (!m_baseItem || !m_baseItem->shape()) {
        setIdealSize(given, rotation);
        return;
    }
    const double givenWidth = given.width();
    const double givenHeight = given.height();
    double x = given.origin().x;
    double y = given.origin().y;
    double width = givenWidth;
    double height = givenHeight;

    if (m_baseItem->keepProportions()) {
        double sourceWidth = 0.0;
        double sourceHeight = 0.0;
        const auto pipeline = m_baseItem->effectsPipeline();
        // A cropped picture is fitted by the proportions of its visible part, not those of the
        // whole image.
        const auto crop = pipeline && pipeline->isCropped() ? pipeline->cropEffect() : nullptr;
        if (crop) {
            const QRect cropRect = crop->cropRect();
            sourceWidth = cropRect.width();
            sourceHeight = cropRect.height();
        } else {
            const QSize size = m_baseItem->baseImageSize();
            sourceWidth = size.width();
            sourceHeight = size.height();
        }
        // An empty source has no proportions and would cause a division by zero; the picture then
        // fills the box.
        if (sourceWidth > 0.0 && sourceHeight > 0.0) {
            const double scaleX = givenWidth / sourceWidth;
            const double scaleY = givenHeight / sourceHeight;
            // The smaller scale wins, so the picture fits on both sides. A 400 by 200 source in a
            // 300 by 300 box has scales 0.75 and 1.5: the width stays 300 and the height becomes
            // 200 * 0.75 = 150.
            if (scaleX > scaleY)
                width = sourceWidth * scaleY;
            else
                height = sourceHeight * scaleX;
        }
    }

    const Rectangle fitted(Coords{x, y}, width, height);
    // Uses the fitted size, not the box, so the ideal size leaves out the slack.
    setIdealSize(fitted, rotation);

    const double slackWidth = givenWidth - width;
    const double slackHeight = givenHeight - height;
    // Fitting shortens at most one side, so only one slack can be above the tolerance. In the 300
    // by 150 example the height slack is 150 and y moves down by 75, which centres the picture.
    if (slackWidth > kTolerance)
        x += 0.5 * slackWidth;
    else if (slackHeight > kTolerance)
        y += 0.5 * slackHeight;

    // With a quarter turn the height slack lies across the page.
    const bool quarterTurned = isQuarterTurned(rotation);
    // Unturned, the example's slack of 150 is vertical, and Top moves y back by 75 to the box
    // origin. Turned by 90 degrees, the same slack lies horizontally, so y stays centred and Left
    // moves x by -75.
    const double acrossSlack = quarterTurned ? slackHeight : slackWidth;
    const double alongSlack = quarterTurned ? slackWidth : slackHeight;
    if (acrossSlack > kTolerance)
        x += horizontalShift(hAlignment, acrossSlack);
    else if (alongSlack > kTolerance)
        y += verticalShift(vAlignment, alongSlack);

    applyShape(Shape{Rectangle(Coords{x, y}, width, height), rotation}, m_baseItem->shape());
}

std::shared_ptr<IGraphicsItem> TableXGraphicsContent::baseItem() const
{
    return m_baseItem;
}

void TableXGraphicsContent::setIdealSize(const Rectangle& rectangle, double rotation)
{
    // Ideal sizes are those seen on the page: a 300 by 150 picture turned by 90 degrees takes up a
    // width of 150 and a height of 300.
    if (isQuarterTurned(rotation)) {
        setIdealWidth(rectangle.height());
        setIdealHeight(rectangle.width());
    } else {
        setIdealWidth(rectangle.width());
        setIdealHeight(rectangle.height());
    }
}

void TableXGraphicsContent::assignFrom(const serialization::ISerializationObject* other)
{
    const auto* source = dynamic_cast<const TableXGraphicsContent*>(other);
    // Self-assignment and other source types are left to the base class; the code below relies on
    // a distinct content of this type.
    if (!source || source == this) {
        AbstractSerializationPropContainer::assignFrom(other);
        return;
    }
    std::shared_ptr<GraphicsItem> picture;
    if (source->m_baseItem) {
        // Made before anything changes, so a failure leaves this content as it was.
        picture = m_baseItem && m_baseItem != source->m_baseItem ? m_baseItem : createPicture();
        picture->adjustTo(*source->m_baseItem);
    }
    m_baseItem = picture;
    // The picture may be a different object now, so the subscriptions have to be made again.
    initAfterDeserialization();
}

void TableXGraphicsContent::initAfterDeserialization()
{
    initConnections();
}

void TableXGraphicsContent::initConnections()
{
    if (!m_baseItem)
        return;
    // The handlers capture this content by raw pointer, so the connections must not outlive it.
    m_keepProportionsConnection = m_baseItem->keepProportionsChangedSignal().connect(
        [this] { notifyShapeUpdateRequested(); });
    // A picture may come without a pipeline; disconnecting then ends the subscription to an
    // earlier picture's crop changes. The content wrapper below is treated the same way.
    if (const auto pipeline = m_baseItem->effectsPipeline())
        m_cropConnection = pipeline->cropEffectChangedSignal().connect([this] { notifyShapeUpdateRequested(); });
    else
        m_cropConnection.disconnect();
    if (const auto wrapper = m_baseItem->contentWrapper())
        m_baseContentConnection = wrapper->connectBaseContentChanged(
            [this](const std::shared_ptr<content::IBasicContent>&) { notifyShapeUpdateRequested(); });
    else
        m_baseContentConnection.disconnect();
}

} // namespace JXV::worksheet::model::tableX
