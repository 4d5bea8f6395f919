#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ITextBoxEditorItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// Rich text on the page. The held text and spell checker are replaced by what a document holds; a
// null or unreadable one keeps the held object, so neither is ever empty.
class JXV_TESSEL_EXPORT TextBoxEditorItem : public virtual ITextBoxEditorItem,
                                            public BaseItem,
                                            public Comparable<TextBoxEditorItem, INode>
{
public:
    using NodeInterface = ITextBoxEditorItem;
    static const std::string s_objectTypeID;

    TextBoxEditorItem();
    ~TextBoxEditorItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    std::shared_ptr<IFormattedText> editorData() override;
    std::shared_ptr<IFormattedText> editorData() const override;
    void setEditorData(std::shared_ptr<IFormattedText> data) override;
    bool keepDefaultIndentWidth() const override;
    void setKeepDefaultIndentWidth(bool keep) override;
    std::shared_ptr<SpellChecker> spellChecker() override;
    std::shared_ptr<SpellChecker> spellChecker() const override;

    // Takes copies of the other item's text and spell checker, so two items never share them.
    void assignFrom(const serialization::ISerializationObject* other) override;

    bool equals(const TextBoxEditorItem& other) const;

    using Comparable<TextBoxEditorItem, INode>::operator==;
    using Comparable<TextBoxEditorItem, INode>::operator!=;

private:
    void storeEditorData(const std::shared_ptr<IFormattedText>& data);
    void storeKeepDefaultIndentWidth(const bool& keep) { m_keepDefaultIndentWidth = keep; }
    void storeSpellChecker(const std::shared_ptr<SpellChecker>& checker);

    std::shared_ptr<IFormattedText> m_editorData;
    serialization::MemberProperty<&TextBoxEditorItem::m_editorData, &TextBoxEditorItem::storeEditorData>
        m_editorDataProperty{this, "editorData"};
    bool m_keepDefaultIndentWidth = false;
    serialization::MemberProperty<&TextBoxEditorItem::m_keepDefaultIndentWidth,
                                  &TextBoxEditorItem::storeKeepDefaultIndentWidth>
        m_keepDefaultIndentWidthProperty{this, "keepDefaultIndentWidth"};
    std::shared_ptr<SpellChecker> m_spellChecker;
    serialization::MemberProperty<&TextBoxEditorItem::m_spellChecker, &TextBoxEditorItem::storeSpellChecker>
        m_spellCheckerProperty{this, "spellChecker"};
    bool m_assigning = false;
};

} // namespace JXV::worksheet::model
