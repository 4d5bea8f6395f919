/*
 * Keeps a grid item's state and reports changes to it through the item's one changed signal. The
 * constructor makes a font record and a content string, then links their own changed signals to
 * the item with forwardChanges. Setters for these two copy values into the held objects, so the
 * links made at construction stay valid, while the plain values go through setAndNotify.
 */
#include <Tessel/impl/TextGridItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/UserDataString.h>

namespace JXV::worksheet::model {

TextGridItem::TextGridItem()
    : BaseItem(NoGeneratorMode),
      m_fontProperties(std::make_shared<FontProperties>()),
      m_content(std::make_shared<UserDataString>())
{
    // Both objects must exist by now, because the connect methods dereference them without a null
    // check.
    connectFontPropertiesSignal();
    connectContentSignal();
}

TextGridItem::~TextGridItem()
{
    // The connections are declared before the two objects and would be destroyed after them, so
    // they are cut here while the item is still whole.
    m_fontPropertiesConnection.disconnect();
    m_contentConnection.disconnect();
}

const QString& TextGridItem::type() const
{
    return ITextGridItem::NODE_TYPE_ID;
}

QSize TextGridItem::charSizeLP() const
{
    return QSize(m_charSizeLP.width, m_charSizeLP.height);
}

void TextGridItem::setCharSizeLP(const QSize& size)
{
    setAndNotify(m_charSizeLP, exercise::Size{size.width(), size.height()}, changedSignal());
}

int TextGridItem::posInText() const
{
    return m_posInText;
}

void TextGridItem::setPosInText(int position)
{
    setAndNotify(m_posInText, position, changedSignal());
}

int TextGridItem::currentAutoFontSizePt() const
{
    return m_currentAutoFontSizePt;
}

void TextGridItem::setCurrentAutoFontSizePt(int size)
{
    setAndNotify(m_currentAutoFontSizePt, size, changedSignal());
}

ITextGridItem::FontSizeAdjustmentMode TextGridItem::fontSizeAdjustMode() const
{
    return m_fontSizeAdjustMode;
}

void TextGridItem::setFontSizeAdjustMode(FontSizeAdjustmentMode mode)
{
    setAndNotify(m_fontSizeAdjustMode, mode, changedSignal());
}

// Hands out the held object itself, so a caller who edits it edits this item.
std::shared_ptr<IUserDataString> TextGridItem::content() const
{
    return m_content;
}

void TextGridItem::setContent(const std::shared_ptr<IUserDataString>& content)
{
    // Null is ignored, and so is the item's own content handed back.
    if (content && content != m_content)
        *m_content = *content;
}

std::shared_ptr<IFontProperties> TextGridItem::fontProperties() const
{
    return m_fontProperties;
}

void TextGridItem::setFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    if (properties && properties != m_fontProperties)
        *m_fontProperties = *properties;
}

void TextGridItem::connectFontPropertiesSignal()
{
    m_fontPropertiesConnection = forwardChanges(m_fontProperties->changedSignal(), *this);
}

void TextGridItem::connectContentSignal()
{
    m_contentConnection = forwardChanges(m_content->changedSignal(), *this);
}

bool TextGridItem::equals(const TextGridItem& other) const
{
    // Compares the pointed-to values, not the pointers: two new items hold separate font records
    // and can still be equal.
    return BaseItem::equals(other) && !(*m_fontProperties != *other.m_fontProperties) &&
           !(*m_content != *other.m_content) && m_charSizeLP == other.m_charSizeLP &&
           m_posInText == other.m_posInText && m_currentAutoFontSizePt == other.m_currentAutoFontSizePt &&
           m_fontSizeAdjustMode == other.m_fontSizeAdjustMode;
}

} // namespace JXV::worksheet::model
