/*
 * Implements a worksheet item with one correct solution image, a list of incorrect ones, a frame
 * and preview settings, together with the factory that creates it. Changes in the frame and the
 * wrappers are forwarded to the item's own change signal. Wrappers that join the incorrect list
 * are bound to the content-reference factory, registered with the collector if there is one, and
 * subscribed to. The factory registers the correct image's wrapper once, when it creates the item.
 */
#include <Tessel/impl/ImageSolutionItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/ContentWrapper.h>
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Plinth/IContentRefCollector.h>

namespace JXV::worksheet::model {

// Differs from the node type "IMAGESOLUTION_ITEM" that type() returns; the two identifiers are not
// interchangeable.
const std::string ImageSolutionItem::s_objectTypeID = "ImageSolutionItem";
const QColor IImageSolutionItem::DEFAULT_PREVIEW_COLOR = QColor(QStringLiteral("#F9EAB6"));

// Both parts must exist before their signals are connected. The correct wrapper starts without a
// content-reference factory and receives one through setContentRefFactory.
ImageSolutionItem::ImageSolutionItem()
    : BaseItem(NoGeneratorMode),
      m_frame(std::make_shared<ItemFrame>()),
      m_solutionImageWrapper(std::make_shared<ContentWrapper>())
{
    connectFrameSignal();
    connectSolutionImageWrapperSignal();
}

ImageSolutionItem::~ImageSolutionItem() = default;

const std::string& ImageSolutionItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& ImageSolutionItem::type() const
{
    return IImageSolutionItem::NODE_TYPE_ID;
}

bool ImageSolutionItem::hasSolutions() const
{
    return m_solutionImageWrapper->baseContent() != nullptr;
}

std::shared_ptr<IContentWrapper> ImageSolutionItem::solutionImageWrapper() const
{
    return m_solutionImageWrapper;
}

// Copies the values into the held wrapper, so that pointers handed out earlier, the subscription
// and the collector's registration stay valid. Null or the held wrapper itself changes nothing.
void ImageSolutionItem::setSolutionImageWrapper(std::shared_ptr<IContentWrapper> wrapper)
{
    if (wrapper && wrapper != m_solutionImageWrapper)
        *m_solutionImageWrapper = *wrapper;
}

const IImageSolutionItem::WrapperList& ImageSolutionItem::incorrectSolutionImageWrappers() const
{
    return m_incorrectWrappers;
}

// Reading and assigning come here: an element that is empty (a null in a document, or an object
// no factory made) becomes a default wrapper, so the list keeps its length and never holds null.
// Assigned wrappers are copied, so two items never share one.
void ImageSolutionItem::setWrapperList(const WrapperList& wrappers)
{
    WrapperList list;
    list.reserve(wrappers.size());
    for (const auto& wrapper : wrappers) {
        // While a document is read, the fresh wrapper can be adopted as it is; during assignFrom
        // it belongs to the other item and has to be copied.
        if (wrapper && !m_assigning) {
            list.push_back(wrapper);
            continue;
        }
        auto own = std::make_shared<ContentWrapper>();
        if (wrapper)
            *own = *wrapper;
        list.push_back(std::move(own));
    }
    setIncorrectSolutionImageWrappers(list);
}

void ImageSolutionItem::setIncorrectSolutionImageWrappers(const WrapperList& wrappers)
{
    // The new list is complete before the old one is touched, so passing in the item's own list
    // works too. Null elements become default wrappers.
    WrapperList list;
    list.reserve(wrappers.size());
    for (const auto& wrapper : wrappers)
        list.push_back(wrapper ? wrapper : std::make_shared<ContentWrapper>());
    // Old wrappers are removed before the new ones are added, so that a wrapper in both lists ends
    // up registered.
    if (const auto collector = contentRefCollector()) {
        for (const auto& wrapper : m_incorrectWrappers)
            collector->removeRefProvider(wrapper);
        for (const auto& wrapper : list)
            collector->addRefProvider(wrapper);
    }
    // Drops the old subscriptions first; a wrapper that stays in the list would otherwise report
    // each change twice.
    m_incorrectWrapperConnections.clear();
    m_incorrectWrappers = std::move(list);
    const auto factory = m_contentRefFactory.lock();
    for (const auto& wrapper : m_incorrectWrappers) {
        // Binding comes before subscribing, so any change signal it raises is not forwarded from a
        // new subscription; the emit at the end reports the whole replacement.
        if (factory)
            wrapper->setContentRefFactory(factory);
        m_incorrectWrapperConnections.emplace_back(forwardChanges(wrapper->changedSignal(), *this));
    }
    changedSignal().emit();
}

void ImageSolutionItem::addIncorrectSolutionWrapper(std::shared_ptr<IContentWrapper> wrapper)
{
    // Null is ignored here, whereas the list setter replaces it with a default wrapper.
    if (!wrapper)
        return;
    if (const auto factory = m_contentRefFactory.lock())
        wrapper->setContentRefFactory(factory);
    if (const auto collector = contentRefCollector())
        collector->addRefProvider(wrapper);
    m_incorrectWrappers.push_back(wrapper);
    m_incorrectWrapperConnections.emplace_back(forwardChanges(wrapper->changedSignal(), *this));
    changedSignal().emit();
}

// The returned wrapper is already in the list and subscribed to, so filling it afterwards is
// reported as a change of the item. Without a living factory it is created with a null one.
std::shared_ptr<IContentWrapper> ImageSolutionItem::addNewIncorrectSolutionWrapper()
{
    auto wrapper = std::make_shared<ContentWrapper>(m_contentRefFactory.lock(), nullptr, nullptr);
    addIncorrectSolutionWrapper(wrapper);
    return wrapper;
}

std::shared_ptr<IItemFrame> ImageSolutionItem::frame() const
{
    return m_frame;
}

QColor ImageSolutionItem::previewColor() const
{
    return m_previewColor.toQColor();
}

void ImageSolutionItem::setPreviewColor(const QColor& color)
{
    setAndNotify(m_previewColor, Color(color), changedSignal());
}

int ImageSolutionItem::previewRadius() const
{
    return m_previewRadius;
}

void ImageSolutionItem::setPreviewRadius(int radius)
{
    setAndNotify(m_previewRadius, radius, changedSignal());
}

void ImageSolutionItem::setContentRefFactory(const std::shared_ptr<content::IContentRefFactory>& factory)
{
    // Remembered first for wrappers that join later; those already held are bound right here.
    m_contentRefFactory = factory;
    m_solutionImageWrapper->setContentRefFactory(factory);
    for (const auto& wrapper : m_incorrectWrappers)
        wrapper->setContentRefFactory(factory);
}

// Copies into the held frame for the same reason as setSolutionImageWrapper: the subscription made
// in the constructor stays attached to the right object.
void ImageSolutionItem::setFrame(const std::shared_ptr<IItemFrame>& frame)
{
    if (frame && frame != m_frame)
        *m_frame = *frame;
}

void ImageSolutionItem::connectFrameSignal()
{
    // Assigning to the scoped connection ends the previous subscription, so a repeated call does
    // not forward changes twice.
    m_frameConnection = forwardChanges(m_frame->changedSignal(), *this);
}

void ImageSolutionItem::connectSolutionImageWrapperSignal()
{
    m_solutionImageWrapperConnection = forwardChanges(m_solutionImageWrapper->changedSignal(), *this);
}

void ImageSolutionItem::assignFrom(const serialization::ISerializationObject* other)
{
    // setWrapperList reads this flag when the base class assigns the properties, and then copies
    // the wrappers instead of adopting them.
    m_assigning = true;
    BaseItem::assignFrom(other);
    m_assigning = false;
}

bool ImageSolutionItem::equals(const ImageSolutionItem& other) const
{
    return BaseItem::equals(other) && nodeProperties::equal(*this, other);
}

// Defined before the registrator, which reads it while the library loads.
const QString IImageSolutionItem::NODE_TYPE_ID = QStringLiteral("IMAGESOLUTION_ITEM");

using ImageSolutionItemFactoryRegistrator = NodeFactoryRegistrator<ImageSolutionItemFactory>;
static const ImageSolutionItemFactoryRegistrator s_ImageSolutionItemFactoryRegistrator(IImageSolutionItem::NODE_TYPE_ID);

ImageSolutionItemFactory::ImageSolutionItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

ImageSolutionItemFactory::~ImageSolutionItemFactory() = default;

std::shared_ptr<INode> ImageSolutionItemFactory::createNode(QString type) const
{
    // Any other type yields null and no item.
    if (type != IImageSolutionItem::NODE_TYPE_ID)
        return nullptr;
    auto item = std::make_shared<ImageSolutionItem>();
    // The default components are set up before the collector is asked for. Incorrect wrappers need
    // no registration here, because a new item has none.
    initDefaultComponents(item);
    item->setContentRefFactory(contentRefFactory());
    if (const auto collector = item->contentRefCollector())
        collector->addRefProvider(item->solutionImageWrapper());
    return item;
}

} // namespace JXV::worksheet::model
