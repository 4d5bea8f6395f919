/*
 * Holds rich text, a spell checker and an indent flag for a text editor on the page. The text and
 * the checker are created with the item and replaced only by a non-null object, so the getters
 * have something to return from the start. Both store functions share the object they are given,
 * except while assignFrom runs, when they make a copy.
 */
#include <Tessel/impl/TextBoxEditorItem.h>

#include <Tessel/impl/FormattedText.h>
#include <Tessel/impl/NodeProperties.h>

namespace JXV::worksheet::model {

const std::string TextBoxEditorItem::s_objectTypeID = "TextBoxEditorItem";

TextBoxEditorItem::TextBoxEditorItem()
    : BaseItem(NoGeneratorMode),
      m_editorData(std::make_shared<FormattedText>()),
      m_spellChecker(std::make_shared<SpellChecker>())
{
}

TextBoxEditorItem::~TextBoxEditorItem() = default;

const std::string& TextBoxEditorItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& TextBoxEditorItem::type() const
{
    return ITextBoxEditorItem::NODE_TYPE_ID;
}

std::shared_ptr<IFormattedText> TextBoxEditorItem::editorData()
{
    return m_editorData;
}

std::shared_ptr<IFormattedText> TextBoxEditorItem::editorData() const
{
    return m_editorData;
}

void TextBoxEditorItem::setEditorData(std::shared_ptr<IFormattedText> data)
{
    storeEditorData(data);
}

void TextBoxEditorItem::storeEditorData(const std::shared_ptr<IFormattedText>& data)
{
    // Null keeps the held text, and the same object needs no work, not even a clone during
    // assignment.
    if (!data || data == m_editorData)
        return;
    m_editorData = m_assigning ? data->clone() : data;
}

bool TextBoxEditorItem::keepDefaultIndentWidth() const
{
    return m_keepDefaultIndentWidth;
}

void TextBoxEditorItem::setKeepDefaultIndentWidth(bool keep)
{
    m_keepDefaultIndentWidth = keep;
}

std::shared_ptr<SpellChecker> TextBoxEditorItem::spellChecker()
{
    return m_spellChecker;
}

std::shared_ptr<SpellChecker> TextBoxEditorItem::spellChecker() const
{
    return m_spellChecker;
}

void TextBoxEditorItem::storeSpellChecker(const std::shared_ptr<SpellChecker>& checker)
{
    if (!checker || checker == m_spellChecker)
        return;
    if (!m_assigning) {
        m_spellChecker = checker;
        return;
    }
    // The copy goes into a new object instead of the held one, so code that still has the old
    // checker sees no change in it.
    auto copy = std::make_shared<SpellChecker>();
    copy->assignFrom(checker.get());
    m_spellChecker = copy;
}

void TextBoxEditorItem::assignFrom(const serialization::ISerializationObject* other)
{
    // The base assignment reaches the store functions through the properties, so the flag has to
    // be up before it starts.
    m_assigning = true;
    BaseItem::assignFrom(other);
    m_assigning = false;
}

bool TextBoxEditorItem::equals(const TextBoxEditorItem& other) const
{
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
