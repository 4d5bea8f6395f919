/*
 * Declares the speech bubble item, which adds three flags and a target handle to the shared text
 * box base. Each of them is paired with a property object: the flags are bound directly to their
 * fields, the handle through its setter. Equality is the text box base's equals(), brought into
 * this class beside the operators from Comparable.
 */
#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/IItemShape.h>
#include <Tessel/ISpeechBubbleItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// A text box drawn as a bubble or a cloud; its target handle is an item shape that is never
// replaced, only copied into.
class JXV_TESSEL_EXPORT SpeechBubbleItem : public virtual ISpeechBubbleItem,
                                           public AbstractTextBoxItem,
                                           public Comparable<SpeechBubbleItem, INode>
{
public:
    using NodeInterface = ISpeechBubbleItem;
    static const std::string s_objectTypeID;

    SpeechBubbleItem();
    ~SpeechBubbleItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    bool showThoughtCloud() const override;
    void setShowThoughtCloud(bool show) override;
    bool fullSizeTextArea() const override;
    void setFullSizeTextArea(bool fullSize) override;
    bool fillBackground() const override;
    void setFillBackground(bool fill) override;

    // Hands out the held shape itself, so a change made through the pointer changes this item and
    // is forwarded to its signal.
    std::shared_ptr<IItemShape> targetHandleRelative() const;
    // Copies the values into the held shape; empty or the held shape does nothing.
    void setTargetHandleRelative(const std::shared_ptr<IItemShape>& shape);
    // Needs the handle to be present; the constructor calls it once.
    void connectTargetHandleRelativeSignal();

    using AbstractTextBoxItem::equals;
    using Comparable<SpeechBubbleItem, INode>::operator==;
    using Comparable<SpeechBubbleItem, INode>::operator!=;

private:
    // Scoped, so the forwarding ends with the item even if someone else still holds the shape.
    nod::scoped_connection m_targetHandleConnection;
    bool m_showThoughtCloud = false;
    FieldProperty<bool> m_showThoughtCloudProperty{this, "showThoughtCloud", m_showThoughtCloud};
    bool m_fullSizeTextArea = false;
    FieldProperty<bool> m_fullSizeTextAreaProperty{this, "fullSizeTextArea", m_fullSizeTextArea};
    bool m_fillBackground = false;
    FieldProperty<bool> m_fillBackgroundProperty{this, "fillBackground", m_fillBackground};
    // Set in the constructor and not empty afterwards; the setter and the connect method
    // dereference it unchecked.
    std::shared_ptr<IItemShape> m_targetHandle;
    // Naming the setter here keeps writes through the property from swapping the pointer, which
    // would leave the connection on the old shape.
    serialization::MemberProperty<&SpeechBubbleItem::m_targetHandle, &SpeechBubbleItem::setTargetHandleRelative>
        m_targetHandleProperty{this, "targetHandleRelative"};
};

} // namespace JXV::worksheet::model
