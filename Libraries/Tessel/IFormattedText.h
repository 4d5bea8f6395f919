// IFormattedText, rich text as HTML markup with the settings of the whole text.
#pragma once

#include <Tessel/Font.h>

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>

#include <Core/Signals/Signal.h>

#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model {

enum class VerticalAlignment
{
    Top = 0,
    Center = 1,
    Bottom = 2
};

JXV_SERIALIZATION_ENUM(VerticalAlignment, {{VerticalAlignment::Top, "Top"},
                                           {VerticalAlignment::Center, "Center"},
                                           {VerticalAlignment::Bottom, "Bottom"}})

// Rich text as HTML markup with the settings of the whole text. Each of its six values has a signal
// of its own; there is no common change signal.
class IFormattedText : public virtual serialization::ISerializationObject
{
public:
    ~IFormattedText() override = default;

    virtual std::shared_ptr<IFormattedText> clone() const = 0;
    // Equal property by property, except that texts differing only by " line-height:100%;" inside
    // a tag's style attribute count as equal.
    virtual bool operator==(const serialization::ISerializationObject& other) const = 0;
    virtual bool operator!=(const serialization::ISerializationObject& other) const = 0;

    virtual const std::string& text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual Signals::Signal<>& textChangedSignal() = 0;
    virtual const Font& defaultFont() const = 0;
    virtual void setDefaultFont(const Font& font) = 0;
    virtual Signals::Signal<>& defaultFontChangedSignal() = 0;
    virtual VerticalAlignment verticalTextAlignment() const = 0;
    virtual void setVerticalTextAlignment(VerticalAlignment alignment) = 0;
    virtual Signals::Signal<>& verticalTextAlignmentChangedSignal() = 0;
    // Empty means that no spacing is set. A NaN never equals anything, so setting it always signals.
    virtual std::optional<float> lineSpacing() const = 0;
    virtual void setLineSpacing(std::optional<float> spacing) = 0;
    virtual Signals::Signal<>& lineSpacingChangedSignal() = 0;
    virtual bool showSyllableBows() const = 0;
    virtual void setShowSyllableBows(bool show) = 0;
    virtual Signals::Signal<>& showSyllableBowsChangedSignal() = 0;
    virtual bool showSyllableVowels() const = 0;
    virtual void setShowSyllableVowels(bool show) = 0;
    virtual Signals::Signal<>& showSyllableVowelsChangedSignal() = 0;
};

} // namespace JXV::worksheet::model
