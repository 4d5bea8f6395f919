// IInteractiveAssistanceSettings, the help a worksheet offers on the companion tablet product.
#pragma once

#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QJsonObject>

#include <cstdint>

namespace JXV::worksheet::model {

// The help a worksheet offers when it is worked through on the companion tablet product.
class IInteractiveAssistanceSettings : public virtual serialization::ISerializationObject,
                                       public virtual IChangedSignaler,
                                       public serialization::PropertyEquality<IInteractiveAssistanceSettings>
{
public:
    // A switch whose first value leaves the decision to the application's default.
    enum class OptionalBool : int
    {
        appDefault = 0,
        enabled = 1,
        disabled = 2
    };

    // The mark the export attaches to a setting, written as "hidden" unless it is none.
    enum class Visibility : int
    {
        none = 0,
        hidden = 2
    };

    ~IInteractiveAssistanceSettings() override = default;

    virtual IInteractiveAssistanceSettings& operator=(const IInteractiveAssistanceSettings& other) = 0;

    virtual OptionalBool opticalAssistance() const = 0;
    virtual void setOpticalAssistance(OptionalBool value) = 0;
    virtual OptionalBool imgTargetAreaHighlightingAlwaysVisible() const = 0;
    virtual void setImgTargetAreaHighlightingAlwaysVisible(OptionalBool value) = 0;
    virtual OptionalBool rewardAnimations() const = 0;
    virtual void setRewardAnimations(OptionalBool value) = 0;
    virtual OptionalBool voiceAssistance() const = 0;
    virtual void setVoiceAssistance(OptionalBool value) = 0;
    virtual OptionalBool showSingleSolutions() const = 0;
    virtual void setShowSingleSolutions(OptionalBool value) = 0;
    virtual OptionalBool sortSolutions() const = 0;
    virtual void setSortSolutions(OptionalBool value) = 0;
    virtual OptionalBool allowDoubleLineSolutionBar() const = 0;
    virtual void setAllowDoubleLineSolutionBar(OptionalBool value) = 0;
    virtual OptionalBool showOnlyValidSolutions() const = 0;
    virtual void setShowOnlyValidSolutions(OptionalBool value) = 0;
    virtual std::uint32_t maxNumInvalidSolutions() const = 0;
    virtual void setMaxNumInvalidSolutions(std::uint32_t value) = 0;
    virtual bool customizeNumAttempts() const = 0;
    virtual void setCustomizeNumAttempts(bool value) = 0;
    virtual std::uint32_t numAttempts() const = 0;
    virtual void setNumAttempts(std::uint32_t value) = 0;
    virtual OptionalBool allowCallTeacher() const = 0;
    virtual void setAllowCallTeacher(OptionalBool value) = 0;
    virtual std::uint32_t callTeacherAfterAttempt() const = 0;
    virtual void setCallTeacherAfterAttempt(std::uint32_t value) = 0;

    // Copies the user's stored settings in, or stores these as the user's; both throw a
    // BaseException when the application memory is gone.
    virtual void loadFromAppMem() = 0;
    virtual void saveToAppMem() = 0;
    // The export form, leaving out the settings that are not set.
    virtual QJsonObject toJSON() const = 0;
    virtual void applySettings(const IInteractiveAssistanceSettings* other) = 0;
    // Whether all thirteen settings hold their defaults.
    virtual bool isDefault() const = 0;

protected:
    IInteractiveAssistanceSettings() = default;
    IInteractiveAssistanceSettings(const IInteractiveAssistanceSettings&) = default;
};

JXV_SERIALIZATION_ENUM(IInteractiveAssistanceSettings::OptionalBool,
                       {{IInteractiveAssistanceSettings::OptionalBool::appDefault, "appDefault"},
                        {IInteractiveAssistanceSettings::OptionalBool::enabled, "enabled"},
                        {IInteractiveAssistanceSettings::OptionalBool::disabled, "disabled"}})

} // namespace JXV::worksheet::model
