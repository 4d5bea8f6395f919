#pragma once

#include <Tessel/Font.h>
#include <Tessel/IFormattedText.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Core/Signals/LazySignal.h>

#include <nod/nod.hpp>

#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT FormattedText : public virtual IFormattedText,
                                        public serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;

    FormattedText();
    // New signals, the other's values.
    FormattedText(const FormattedText& other);
    FormattedText& operator=(const FormattedText&) = delete;
    ~FormattedText() override;

    const std::string& objectTypeID() const override;

    std::shared_ptr<IFormattedText> clone() const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;

    const std::string& text() const override;
    void setText(const std::string& text) override;
    Signals::Signal<>& textChangedSignal() override;
    const Font& defaultFont() const override;
    void setDefaultFont(const Font& font) override;
    Signals::Signal<>& defaultFontChangedSignal() override;
    VerticalAlignment verticalTextAlignment() const override;
    void setVerticalTextAlignment(VerticalAlignment alignment) override;
    Signals::Signal<>& verticalTextAlignmentChangedSignal() override;
    std::optional<float> lineSpacing() const override;
    void setLineSpacing(std::optional<float> spacing) override;
    Signals::Signal<>& lineSpacingChangedSignal() override;
    bool showSyllableBows() const override;
    void setShowSyllableBows(bool show) override;
    Signals::Signal<>& showSyllableBowsChangedSignal() override;
    bool showSyllableVowels() const override;
    void setShowSyllableVowels(bool show) override;
    Signals::Signal<>& showSyllableVowelsChangedSignal() override;

    // The text with every declaration " line-height:100%;" removed that stands inside a tag's style
    // attribute, exactly as the POSIX extended pattern
    //   (<[^>]+ style="[^"]*) line-height:100%;([^"]*"[^>]*>)
    // replaced by "$1$2" removes it, in linear time and without recursion.
    static std::string withoutFullLineHeight(const std::string& text);

    // The one owner told of text changes before the signal's listeners are, through the signal's
    // first slot once the signal is made, so that a block or a delay holds it back too: a table
    // cell's text would otherwise pay a signal and a connection of its own. Copies have none.
    class TextListener
    {
    public:
        virtual void formattedTextChanged() = 0;

    protected:
        ~TextListener() = default;
    };
    TextListener* textListener() const { return m_textListener; }
    void setTextListener(TextListener* listener) { m_textListener = listener; }

private:
    TextListener* m_textListener = nullptr;
    std::shared_ptr<Signals::Signal<>> m_textChangedSignal;
    nod::scoped_connection m_textListenerConnection;
    Signals::LazySignal<> m_defaultFontChangedSignal;
    Signals::LazySignal<> m_alignmentChangedSignal;
    Signals::LazySignal<> m_lineSpacingChangedSignal;
    Signals::LazySignal<> m_bowsChangedSignal;
    Signals::LazySignal<> m_vowelsChangedSignal;

    std::string m_text;
    FieldProperty<std::string> m_textProperty{this, "text", m_text};
    Font m_defaultFont;
    FieldProperty<Font> m_defaultFontProperty{this, "defaultFont", m_defaultFont};
    VerticalAlignment m_alignment = VerticalAlignment::Top;
    FieldProperty<VerticalAlignment> m_alignmentProperty{this, "verticalTextAlignment", m_alignment};
    std::optional<float> m_lineSpacing;
    FieldProperty<std::optional<float>> m_lineSpacingProperty{this, "lineSpacing", m_lineSpacing};
    bool m_showSyllableBows = false;
    FieldProperty<bool> m_showSyllableBowsProperty{this, "showSyllableBows", m_showSyllableBows};
    bool m_showSyllableVowels = false;
    FieldProperty<bool> m_showSyllableVowelsProperty{this, "showSyllableVowels", m_showSyllableVowels};
};

} // namespace JXV::worksheet::model
