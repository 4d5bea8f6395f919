/*
 * Implements the speech bubble's three display flags and its target handle. The flags go through
 * setAndNotify() with the item's signal, while the handle is a shape with a signal of its own that
 * is forwarded to the item.
 */
#include <Tessel/impl/SpeechBubbleItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/ItemShape.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

const std::string SpeechBubbleItem::s_objectTypeID = "SpeechBubbleItem";

SpeechBubbleItem::SpeechBubbleItem() : m_targetHandle(std::make_shared<ItemShape>())
{
    // The handle has to exist before this call, which dereferences it; the initialiser list sees
    // to that.
    connectTargetHandleRelativeSignal();
}

SpeechBubbleItem::~SpeechBubbleItem() = default;

const std::string& SpeechBubbleItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& SpeechBubbleItem::type() const
{
    return ISpeechBubbleItem::NODE_TYPE_ID;
}

bool SpeechBubbleItem::showThoughtCloud() const
{
    return m_showThoughtCloud;
}

void SpeechBubbleItem::setShowThoughtCloud(bool show)
{
    setAndNotify(m_showThoughtCloud, show, changedSignal());
}

bool SpeechBubbleItem::fullSizeTextArea() const
{
    return m_fullSizeTextArea;
}

void SpeechBubbleItem::setFullSizeTextArea(bool fullSize)
{
    setAndNotify(m_fullSizeTextArea, fullSize, changedSignal());
}

bool SpeechBubbleItem::fillBackground() const
{
    return m_fillBackground;
}

void SpeechBubbleItem::setFillBackground(bool fill)
{
    setAndNotify(m_fillBackground, fill, changedSignal());
}

std::shared_ptr<IItemShape> SpeechBubbleItem::targetHandleRelative() const
{
    return m_targetHandle;
}

void SpeechBubbleItem::setTargetHandleRelative(const std::shared_ptr<IItemShape>& shape)
{
    // Values are copied into the held shape, so the forwarding connection stays valid and needs no
    // renewal.
    if (shape && shape != m_targetHandle)
        *m_targetHandle = *shape;
}

void SpeechBubbleItem::connectTargetHandleRelativeSignal()
{
    // A repeated call replaces the earlier connection rather than adding a second.
    m_targetHandleConnection = forwardChanges(m_targetHandle->changedSignal(), *this);
}

} // namespace JXV::worksheet::model
