// AbstractTextBoxItem, the common base of the text box kinds: auto-resize, frame and line numbers.
#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/ITextBoxItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// The common base of the text box kinds: vertical auto-resize, a frame and line numbers, whose
// changes reach the item's change signal. Reading replaces the frame with the one read (a null one
// keeps the current frame); assigning another item's properties copies its frame's values, so two
// items never share one frame.
class JXV_TESSEL_EXPORT AbstractTextBoxItem : public virtual ITextBoxItem, public BaseItem
{
public:
    ~AbstractTextBoxItem() override;

    bool verticalAutoResize() const override;
    void setVerticalAutoResize(bool resize) override;
    std::shared_ptr<ITextItemFrame> frame() override;
    std::shared_ptr<ITextItemFrame> frame() const override;
    std::shared_ptr<ITextItemLineNumbering> lineNumbers() override;

    // Copies the values into the held line numbering; empty or the held object does nothing.
    void setLineNumbers(const std::shared_ptr<ITextItemLineNumbering>& lineNumbers);
    void connectSignals();
    void initAfterDeserialization() override;
    void assignFrom(const serialization::ISerializationObject* other) override;

    // The node comparison and then every property, sub-objects by content.
    bool equals(const AbstractTextBoxItem& other) const;

protected:
    AbstractTextBoxItem();

private:
    void adoptFrame(const std::shared_ptr<ITextItemFrame>& frame);
    void setStoredAutoResize(const bool& resize) { m_verticalAutoResize = resize; }

    bool m_verticalAutoResize = true;
    serialization::MemberProperty<&AbstractTextBoxItem::m_verticalAutoResize, &AbstractTextBoxItem::setStoredAutoResize>
        m_verticalAutoResizeProperty{this, "verticalAutoResize"};
    std::shared_ptr<ITextItemFrame> m_frame;
    serialization::MemberProperty<&AbstractTextBoxItem::m_frame, &AbstractTextBoxItem::adoptFrame> m_frameProperty{
        this, "frame"};
    std::shared_ptr<ITextItemLineNumbering> m_lineNumbers;
    serialization::MemberProperty<&AbstractTextBoxItem::m_lineNumbers, &AbstractTextBoxItem::setLineNumbers>
        m_lineNumbersProperty{this, "lineNumbers"};
    bool m_assigning = false;
    nod::scoped_connection m_frameConnection;
    nod::scoped_connection m_lineNumbersConnection;
};

// Base of the text box kinds' factories, which are also the serialization factories of their
// kinds and pass older JSON through the text box migration.
class JXV_TESSEL_EXPORT AbstractTextBoxItemFactory : public AbstractItemFactory,
                                                     public serialization::ISerializationFactory
{
public:
    explicit AbstractTextBoxItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~AbstractTextBoxItemFactory() override;
};

} // namespace JXV::worksheet::model
