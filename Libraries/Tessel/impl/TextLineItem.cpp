/*
 * Implements a one-line text item built around a replaceable editor state and a fixed font record.
 * Changes inside either object are forwarded to the item's changed signal; a new state moves that
 * link, while new font values are copied into the old record. Depending on the visibility, the
 * state's text also counts as a solution of the item. The remaining setters store a plain value
 * through setAndNotify.
 */
#include <Tessel/impl/TextLineItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TextLineEditorTextState.h>

namespace JXV::worksheet::model {

const std::string TextLineItem::s_objectTypeID = "TextLineItem";

TextLineItem::TextLineItem()
    : BaseItem(NoGeneratorMode),
      m_stateChangedSignal(std::make_shared<Signals::Signal<std::shared_ptr<ITextLineEditorState>>>()),
      m_spellChecker(std::make_shared<SpellChecker>()),
      m_state(std::make_shared<TextLineEditorTextState>()),
      m_fontProperties(std::make_shared<FontProperties>())
{
    // The item starts with an empty text state, so there is already an object to connect to.
    connectStateSignal();
    connectFontPropertiesSignal();
}

// The scoped connections cut themselves when they are destroyed, so there is nothing to undo by
// hand.
TextLineItem::~TextLineItem() = default;

const std::string& TextLineItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& TextLineItem::type() const
{
    return ITextLineItem::NODE_TYPE_ID;
}

bool TextLineItem::hasSolutions() const
{
    // With these visibilities the text is something to find. A state text of "7" under ResultOnly
    // gives true at once; under Always the base item alone decides.
    const bool toFind = m_visibility == ItemVisibility::ResultOnly || m_visibility == ItemVisibility::OpSignAlways ||
                        m_visibility == ItemVisibility::ResultOnlyWithUnderscore;
    if (toFind && !m_state->contentText().isEmpty())
        return true;
    return BaseItem::hasSolutions();
}

QList<QString> TextLineItem::solutions() const
{
    QList<QString> result = BaseItem::solutions();
    if (hasSolutions())
        result.append(m_state->contentText());
    return result;
}

ItemVisibility TextLineItem::visibility() const
{
    return m_visibility;
}

void TextLineItem::setVisibility(ItemVisibility visibility)
{
    setAndNotify(m_visibility, visibility, changedSignal());
}

ITextLineItem::OutlineRenderingMode TextLineItem::outlineRenderingMode() const
{
    return m_outlineRenderingMode;
}

void TextLineItem::setOutlineRenderingMode(OutlineRenderingMode mode)
{
    setAndNotify(m_outlineRenderingMode, mode, changedSignal());
}

bool TextLineItem::useIconMarkup() const
{
    return m_useIconMarkup;
}

void TextLineItem::setUseIconMarkup(bool use)
{
    setAndNotify(m_useIconMarkup, use, changedSignal());
}

std::shared_ptr<IFontProperties> TextLineItem::fontProperties() const
{
    return m_fontProperties;
}

void TextLineItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    // Copies the values and keeps the record, so the connection and pointers handed out earlier
    // stay good. Null changes nothing.
    if (properties && properties != m_fontProperties)
        *m_fontProperties = *properties;
}

bool TextLineItem::centerVertically() const
{
    return m_centerVertically;
}

void TextLineItem::setCenterVertically(bool center)
{
    setAndNotify(m_centerVertically, center, changedSignal());
}

HorizontalAlignment TextLineItem::horizontalAlignment() const
{
    return m_horizontalAlignment;
}

void TextLineItem::setHorizontalAlignment(HorizontalAlignment alignment)
{
    setAndNotify(m_horizontalAlignment, alignment, changedSignal());
}

int TextLineItem::maxCharCount() const
{
    return m_maxCharCount;
}

void TextLineItem::setMaxCharCount(int count)
{
    setAndNotify(m_maxCharCount, count, changedSignal());
}

bool TextLineItem::cellMode() const
{
    return m_cellMode;
}

void TextLineItem::setCellMode(bool cellMode)
{
    setAndNotify(m_cellMode, cellMode, changedSignal());
}

QSize TextLineItem::cellSize() const
{
    // The initial -1 by -1 becomes a QSize that Qt reports as not valid.
    return QSize(m_cellSize.width, m_cellSize.height);
}

void TextLineItem::setCellSize(const QSize& size)
{
    setAndNotify(m_cellSize, exercise::Size{size.width(), size.height()}, changedSignal());
}

bool TextLineItem::stateLocked() const
{
    return m_stateLocked;
}

void TextLineItem::setStateLocked(bool locked)
{
    setAndNotify(m_stateLocked, locked, changedSignal());
}

std::shared_ptr<ITextLineEditorState> TextLineItem::state() const
{
    return m_state;
}

// An empty state keeps the held one, so the item always has content to report.
void TextLineItem::setState(std::shared_ptr<ITextLineEditorState> state)
{
    if (!state || state == m_state)
        return;
    // The caller's object is adopted, not copied, so later edits to it reach this item. Handing in
    // the held state again has already returned above; edits inside it are announced by the
    // connection.
    m_state = std::move(state);
    connectStateSignal();
    // Sent after the new state is stored and connected, so listeners meet a finished item. The
    // signal with the state goes first, the general one second.
    m_stateChangedSignal->emit(m_state);
    changedSignal().emit();
}

Signals::Signal<std::shared_ptr<ITextLineEditorState>>* TextLineItem::stateChangedSignal()
{
    // The item keeps ownership; the pointer must not be deleted or used after the item is gone.
    return m_stateChangedSignal.get();
}

std::shared_ptr<SpellChecker> TextLineItem::spellChecker()
{
    return m_spellChecker;
}

std::shared_ptr<SpellChecker> TextLineItem::spellChecker() const
{
    return m_spellChecker;
}

void TextLineItem::storeSpellChecker(const std::shared_ptr<SpellChecker>& checker)
{
    // Null keeps the present checker, so the one made in the constructor is never lost. No signal
    // is sent.
    if (checker)
        m_spellChecker = checker;
}

void TextLineItem::connectStateSignal()
{
    // Others may still hold the former state; cutting its link first stops its edits from being
    // reported as changes of this item.
    m_stateConnection.disconnect();
    if (m_state)
        m_stateConnection = forwardChanges(m_state->changedSignal(), *this);
}

void TextLineItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection.disconnect();
    if (m_fontProperties)
        m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

bool TextLineItem::equals(const TextLineItem& other) const
{
    // Leaves the comparison to the shared helper, which gets both items whole, so no list of
    // fields is kept here.
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
