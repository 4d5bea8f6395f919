/*
 * Declares a one-line text item whose values are each paired with a property for serialization.
 * The spell checker, the state and the font record are bound to a setter as well as to their
 * member, so a new object passes the same checks and connections as one set by code. State and
 * font are linked to the item by scoped connections, and a replaced state has a signal of its own
 * besides the general one.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ITextLineItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

#include <Serialization/SerializationProperty.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// Made by TextLineItemFactory, which gives it the user's text format as its font.
class JXV_TESSEL_EXPORT TextLineItem : public virtual ITextLineItem,
                                       public BaseItem,
                                       public Comparable<TextLineItem, INode>
{
public:
    static const std::string s_objectTypeID;

    // Leaves the item usable at once, with a spell checker, an empty text state and a default font
    // record.
    TextLineItem();
    ~TextLineItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    bool hasSolutions() const override;
    // The solutions of the base item come first, the text of the state after them.
    QList<QString> solutions() const override;

    ItemVisibility visibility() const override;
    void setVisibility(ItemVisibility visibility) override;
    OutlineRenderingMode outlineRenderingMode() const override;
    void setOutlineRenderingMode(OutlineRenderingMode mode) override;
    bool useIconMarkup() const override;
    void setUseIconMarkup(bool use) override;
    std::shared_ptr<IFontProperties> fontProperties() const override;
    // Copies from the argument and does not keep it.
    void setFontProperties(const std::shared_ptr<IFontProperties>& properties) override;
    bool centerVertically() const override;
    void setCenterVertically(bool center) override;
    HorizontalAlignment horizontalAlignment() const override;
    void setHorizontalAlignment(HorizontalAlignment alignment) override;
    int maxCharCount() const override;
    void setMaxCharCount(int count) override;
    bool cellMode() const override;
    void setCellMode(bool cellMode) override;
    QSize cellSize() const override;
    void setCellSize(const QSize& size) override;
    bool stateLocked() const override;
    void setStateLocked(bool locked) override;
    std::shared_ptr<ITextLineEditorState> state() const override;
    // Takes the pointer by value and keeps it, so the caller and the item share one state
    // afterwards. Null is ignored.
    void setState(std::shared_ptr<ITextLineEditorState> state) override;
    // Emitted only when another state object is set; an edit inside the held state goes out
    // through the general changed signal.
    Signals::Signal<std::shared_ptr<ITextLineEditorState>>* stateChangedSignal() override;
    std::shared_ptr<SpellChecker> spellChecker() override;
    std::shared_ptr<SpellChecker> spellChecker() const override;

    // Has to run whenever m_state points to another object, otherwise edits to the new state go
    // unnoticed. It may be called again, since it drops the old link first.
    void connectStateSignal();
    void connectFontPropertiesSignal();

    bool equals(const TextLineItem& other) const;

    using Comparable<TextLineItem, INode>::operator==;
    using Comparable<TextLineItem, INode>::operator!=;

private:
    // Serves the property below; code that uses the item can read the checker but has no public
    // setter for it.
    void storeSpellChecker(const std::shared_ptr<SpellChecker>& checker);
    // Adapts setState, which takes its pointer by value, to the const reference form of the other
    // setters bound to properties. A state that arrives this way is therefore connected and
    // announced too.
    void storeState(const std::shared_ptr<ITextLineEditorState>& state) { setState(state); }

    std::shared_ptr<Signals::Signal<std::shared_ptr<ITextLineEditorState>>> m_stateChangedSignal;
    std::shared_ptr<SpellChecker> m_spellChecker;
    std::shared_ptr<ITextLineEditorState> m_state;
    // Declared after m_state and so destroyed before it: the link is cut before the item lets go
    // of the state.
    nod::scoped_connection m_stateConnection;
    nod::scoped_connection m_fontPropertiesConnection;
    std::shared_ptr<IFontProperties> m_fontProperties;

    // Created after the member it is bound to, as are the two that follow.
    serialization::MemberProperty<&TextLineItem::m_spellChecker, &TextLineItem::storeSpellChecker>
        m_spellCheckerProperty{this, "spellChecker"};
    serialization::MemberProperty<&TextLineItem::m_state, &TextLineItem::storeState> m_stateProperty{this, "state"};
    serialization::MemberProperty<&TextLineItem::m_fontProperties, &TextLineItem::setFontProperties>
        m_fontPropertiesProperty{this, "fontProperties"};
    // The property behind each plain field takes a reference to it, so the field has to come
    // first.
    ItemVisibility m_visibility = ItemVisibility::Always;
    FieldProperty<ItemVisibility> m_visibilityProperty{this, "visibility", m_visibility};
    OutlineRenderingMode m_outlineRenderingMode = None;
    FieldProperty<OutlineRenderingMode> m_outlineRenderingModeProperty{this, "outlineRenderingMode",
                                                                       m_outlineRenderingMode};
    bool m_useIconMarkup = false;
    FieldProperty<bool> m_useIconMarkupProperty{this, "useIconMarkup", m_useIconMarkup};
    bool m_centerVertically = true;
    FieldProperty<bool> m_centerVerticallyProperty{this, "centerVertically", m_centerVertically};
    HorizontalAlignment m_horizontalAlignment = HorizontalAlignment::Center;
    FieldProperty<HorizontalAlignment> m_horizontalAlignmentProperty{this, "horizontalAlignment",
                                                                     m_horizontalAlignment};
    // Starts at -1, which is no possible count; code that reads it must be ready for a negative
    // number.
    int m_maxCharCount = -1;
    FieldProperty<int> m_maxCharCountProperty{this, "maxCharCount", m_maxCharCount};
    bool m_cellMode = false;
    FieldProperty<bool> m_cellModeProperty{this, "cellMode", m_cellMode};
    // Both sides start at -1, so a real size has to be set before it is used for layout.
    exercise::Size m_cellSize{-1, -1};
    FieldProperty<exercise::Size> m_cellSizeProperty{this, "cellSize", m_cellSize};
    bool m_stateLocked = false;
    FieldProperty<bool> m_stateLockedProperty{this, "stateLocked", m_stateLocked};
};

} // namespace JXV::worksheet::model
