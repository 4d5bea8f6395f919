/*
 * Base for text box items, owning a frame and a line numbering whose changes it relays as its own.
 * The line numbering object stays and takes on values by copying, while the frame may be swapped
 * for another during reading. After such a swap initAfterDeserialization has to connect the relay
 * again. While assignFrom runs, m_assigning makes adoptFrame copy instead of swap.
 */
#include <Tessel/AbstractTextBoxItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TextItemFrame.h>
#include <Tessel/impl/TextItemLineNumbering.h>

namespace JXV::worksheet::model {

AbstractTextBoxItem::AbstractTextBoxItem()
    : BaseItem(NoGeneratorMode),
      m_frame(std::make_shared<TextItemFrame>()),
      m_lineNumbers(std::make_shared<TextItemLineNumbering>())
{
    connectSignals();
}

AbstractTextBoxItem::~AbstractTextBoxItem()
{
    // Both parts are handed out as shared pointers and may outlive the item, so the relays are cut
    // before a late change could reach a destroyed object.
    m_lineNumbersConnection.disconnect();
    m_frameConnection.disconnect();
}

bool AbstractTextBoxItem::verticalAutoResize() const
{
    return m_verticalAutoResize;
}

void AbstractTextBoxItem::setVerticalAutoResize(bool resize)
{
    setAndNotify(m_verticalAutoResize, resize, changedSignal());
}

std::shared_ptr<ITextItemFrame> AbstractTextBoxItem::frame()
{
    return m_frame;
}

std::shared_ptr<ITextItemFrame> AbstractTextBoxItem::frame() const
{
    return m_frame;
}

std::shared_ptr<ITextItemLineNumbering> AbstractTextBoxItem::lineNumbers()
{
    return m_lineNumbers;
}

void AbstractTextBoxItem::setLineNumbers(const std::shared_ptr<ITextItemLineNumbering>& lineNumbers)
{
    // Null and the held object are ignored. Copying the values keeps the relay from the
    // constructor valid, as the object behind it stays the same.
    if (lineNumbers && lineNumbers != m_lineNumbers)
        *m_lineNumbers = *lineNumbers;
}

void AbstractTextBoxItem::connectSignals()
{
    m_frameConnection = forwardChanges(m_frame->changedSignal(), *this);
    m_lineNumbersConnection = forwardChanges(m_lineNumbers->changedSignal(), *this);
}

// Reading adopts the frame read, silently; a null frame keeps the current one. Assigning from
// another item copies the values into this item's own frame instead.
void AbstractTextBoxItem::adoptFrame(const std::shared_ptr<ITextItemFrame>& frame)
{
    if (!frame || frame == m_frame)
        return;
    // Without the copy, two items would share one frame after an assignment, and a change made
    // through one would show in the other.
    if (m_assigning)
        *m_frame = *frame;
    else
        m_frame = frame;
}

void AbstractTextBoxItem::initAfterDeserialization()
{
    BaseItem::initAfterDeserialization();
    // The constructor connected the frame of that time, and reading may have put another in its
    // place. Its changes would go unreported without this line.
    m_frameConnection = forwardChanges(m_frame->changedSignal(), *this);
}

void AbstractTextBoxItem::assignFrom(const serialization::ISerializationObject* other)
{
    m_assigning = true;
    // Clears the flag on leaving the method, also when the base assignment throws. Were it left
    // set, a later read would copy the frame instead of adopting it.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_assigning};
    BaseItem::assignFrom(other);
}

bool AbstractTextBoxItem::equals(const AbstractTextBoxItem& other) const
{
    return nodeProperties::equal(*this, other);
}

AbstractTextBoxItemFactory::AbstractTextBoxItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

AbstractTextBoxItemFactory::~AbstractTextBoxItemFactory() = default;

} // namespace JXV::worksheet::model
