/*
 * Implements the solution item, which holds a text of incorrect solutions, a syllable colorizer
 * and an optional visual frame, together with the factory that makes it. Changes inside the
 * colorizer and the frame are forwarded to the item's own signal. The setters for both copy values
 * into the held objects, so pointers handed out earlier stay current. A frame is taken over as an
 * object only when the item has none and is not being assigned from another item.
 */
#include <Tessel/impl/SolutionItem.h>

#include <Tessel/IVisualFrameFactory.h>
#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SyllableColorizer.h>
#include <Tessel/impl/VisualFrame.h>

#include <Lexica/ToUniString.h>

namespace JXV::worksheet::model {

const std::string SolutionItem::s_objectTypeID = "SolutionItem";

SolutionItem::SolutionItem() : BaseItem(NoGeneratorMode), m_colorizer(std::make_shared<SyllableColorizer>())
{
    // Only the colorizer is connected at this point; the frame is still empty and is connected
    // when setVisualFrame() first stores one.
    connectSignals();
}

SolutionItem::~SolutionItem() = default;

const std::string& SolutionItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& SolutionItem::type() const
{
    return ISolutionItem::NODE_TYPE_ID;
}

QString SolutionItem::incorrectSolutionsAsString() const
{
    return QString::fromStdString(m_incorrectSolutions.toUtf8StdString());
}

void SolutionItem::setIncorrectSolutionsAsString(const QString& text)
{
    // Compared as QString, the form callers see; an equal text neither writes nor signals.
    if (text == incorrectSolutionsAsString())
        return;
    m_incorrectSolutions = toUniString(text);
    changedSignal().emit();
}

std::shared_ptr<ISyllableColorizer> SolutionItem::syllableColorizer() const
{
    return m_colorizer;
}

std::shared_ptr<IVisualFrame> SolutionItem::visualFrame() const
{
    return m_visualFrame;
}

void SolutionItem::setSyllableColorizer(const std::shared_ptr<ISyllableColorizer>& colorizer)
{
    if (colorizer && colorizer != m_colorizer)
        *m_colorizer = *colorizer;
}

void SolutionItem::setVisualFrame(const std::shared_ptr<IVisualFrame>& frame)
{
    // An empty pointer is ignored, so a frame cannot be removed once it is set.
    if (!frame || frame == m_visualFrame)
        return;
    if (m_visualFrame) {
        *m_visualFrame = *frame;
        // No signal is emitted here, since the held frame's own changes are already forwarded.
        return;
    }
    if (m_assigning) {
        // A frame of its own, bound to the same pen parameter as the other's.
        const auto* source = dynamic_cast<const VisualFrame*>(frame.get());
        // For another implementation of the interface the cast gives null, and the new frame is
        // made without a pen parameter.
        auto own = std::make_shared<VisualFrame>(source ? source->penThicknessParam() : nullptr);
        *own = *frame;
        m_visualFrame = own;
    } else {
        m_visualFrame = frame;
    }
    // Connected after the values are in place, so the first frame is reported once, by the emit
    // below.
    m_visualFrameConnection = forwardChanges(m_visualFrame->changedSignal(), *this);
    changedSignal().emit();
}

void SolutionItem::connectSignals()
{
    // Assigning to a scoped connection drops the one it held, so a repeated call does not forward
    // changes twice.
    m_colorizerConnection = forwardChanges(m_colorizer->changedSignal(), *this);
    if (m_visualFrame)
        m_visualFrameConnection = forwardChanges(m_visualFrame->changedSignal(), *this);
}

void SolutionItem::assignFrom(const serialization::ISerializationObject* other)
{
    // Tells setVisualFrame(), reached through the frame property during the base assignment, to
    // copy the other item's frame instead of sharing it.
    m_assigning = true;
    BaseItem::assignFrom(other);
    m_assigning = false;
}

bool SolutionItem::equals(const SolutionItem& other) const
{
    return nodeProperties::equal(*this, other);
}

// Defined before the registrator, which reads it while the library loads.
const QString ISolutionItem::NODE_TYPE_ID = QStringLiteral("SOLUTION_ITEM");

using SolutionItemFactoryRegistrator = NodeFactoryRegistrator<SolutionItemFactory>;
static const SolutionItemFactoryRegistrator s_SolutionItemFactoryRegistrator(ISolutionItem::NODE_TYPE_ID);

SolutionItemFactory::SolutionItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

SolutionItemFactory::~SolutionItemFactory() = default;

std::shared_ptr<INode> SolutionItemFactory::createNode(QString type) const
{
    // Checked before anything is built, so a foreign id costs neither an item nor a registry
    // lookup.
    if (type != ISolutionItem::NODE_TYPE_ID)
        return nullptr;
    auto item = std::make_shared<SolutionItem>();
    initDefaultComponents(item);
    const auto registry = objectRegistry();
    if (!registry)
        throwAt("Core/IObjectRegistry.h", "81", "getObject",
                std::string("Object '") + IVisualFrameFactory::ID + "' is registered but empty");
    // The new item has no frame and is not being assigned, so it adopts the created frame itself.
    item->setVisualFrame(registry->getObject<IVisualFrameFactory>(IVisualFrameFactory::ID)->create());
    return item;
}

} // namespace JXV::worksheet::model
