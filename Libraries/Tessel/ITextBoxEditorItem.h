// ITextBoxEditorItem, a rich-text box: formatted text, an indentation setting and a spell-check list.
#pragma once

#include <Tessel/IFormattedText.h>
#include <Tessel/IItem.h>
#include <Tessel/SpellChecker.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A rich-text box: formatted text, an indentation setting and a spell-check ignore list. Changes
// inside the formatted text and the spell checker, and the two setters below, do not reach the
// item's change signal: listen to those objects directly.
class JXV_TESSEL_EXPORT ITextBoxEditorItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ITextBoxEditorItem() override = default;

    // Never empty.
    virtual std::shared_ptr<IFormattedText> editorData() = 0;
    virtual std::shared_ptr<IFormattedText> editorData() const = 0;
    // Replaces the held text; an empty pointer does nothing.
    virtual void setEditorData(std::shared_ptr<IFormattedText> data) = 0;
    virtual bool keepDefaultIndentWidth() const = 0;
    virtual void setKeepDefaultIndentWidth(bool keep) = 0;
    // Never empty.
    virtual std::shared_ptr<SpellChecker> spellChecker() = 0;
    virtual std::shared_ptr<SpellChecker> spellChecker() const = 0;
};

} // namespace JXV::worksheet::model
