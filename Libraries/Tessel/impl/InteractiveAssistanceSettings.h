/*
 * Declares the concrete settings object for interactive assistance, which pairs each stored option
 * with a named property. Options are changed through setters tied to the changed signal.
 * customizeNumAttempts, numAttempts, allowCallTeacher and callTeacherAfterAttempt form a group in
 * which changing one can correct another. The object does not own the application memory: the
 * options can be read and set without it, but loading and saving need it alive.
 */
#pragma once

#include <Tessel/IInteractiveAssistanceSettings.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <Core/IApplicationMemory.h>

#include <QString>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT InteractiveAssistanceSettings : public serialization::PropertyValue<IInteractiveAssistanceSettings>
{
public:
    // The factory compares type keys with this string, so changing it changes the name under which
    // the settings are recognised.
    static const std::string s_objectTypeID;

    // Holds the memory weakly; the settings start at their defaults and nothing is read.
    explicit InteractiveAssistanceSettings(std::shared_ptr<IApplicationMemory> appMem);
    // As the assignment from the interface: the object keeps its identity and its signal.
    InteractiveAssistanceSettings& operator=(const InteractiveAssistanceSettings& other)
    {
        // The cast is needed to reach the overload for the interface; without it this operator
        // would call itself without end.
        return *this = static_cast<const IInteractiveAssistanceSettings&>(other);
    }
    ~InteractiveAssistanceSettings() override;

    const std::string& objectTypeID() const override;

    // Copies through the getters of the interface, so any implementation can be the source. The
    // binding to the application memory is not copied.
    InteractiveAssistanceSettings& operator=(const IInteractiveAssistanceSettings& other) override;

    OptionalBool opticalAssistance() const override;
    void setOpticalAssistance(OptionalBool value) override;
    OptionalBool imgTargetAreaHighlightingAlwaysVisible() const override;
    void setImgTargetAreaHighlightingAlwaysVisible(OptionalBool value) override;
    OptionalBool rewardAnimations() const override;
    void setRewardAnimations(OptionalBool value) override;
    OptionalBool voiceAssistance() const override;
    void setVoiceAssistance(OptionalBool value) override;
    OptionalBool showSingleSolutions() const override;
    void setShowSingleSolutions(OptionalBool value) override;
    OptionalBool sortSolutions() const override;
    void setSortSolutions(OptionalBool value) override;
    OptionalBool allowDoubleLineSolutionBar() const override;
    void setAllowDoubleLineSolutionBar(OptionalBool value) override;
    OptionalBool showOnlyValidSolutions() const override;
    void setShowOnlyValidSolutions(OptionalBool value) override;
    std::uint32_t maxNumInvalidSolutions() const override;
    void setMaxNumInvalidSolutions(std::uint32_t value) override;
    bool customizeNumAttempts() const override;
    void setCustomizeNumAttempts(bool value) override;
    std::uint32_t numAttempts() const override;
    void setNumAttempts(std::uint32_t value) override;
    OptionalBool allowCallTeacher() const override;
    void setAllowCallTeacher(OptionalBool value) override;
    std::uint32_t callTeacherAfterAttempt() const override;
    void setCallTeacherAfterAttempt(std::uint32_t value) override;

    // Loading goes through the setters, so linked values read from the memory are corrected like
    // those set by a caller. Both loading and saving fail with an error when the application
    // memory is gone.
    void loadFromAppMem() override;
    void saveToAppMem() override;
    // Leaves out switches at appDefault and counts whose governing option is not set accordingly,
    // so the result is not a full copy of the state.
    QJsonObject toJSON() const override;
    void applySettings(const IInteractiveAssistanceSettings* other) override;
    bool isDefault() const override;

    // Calling the teacher stays enabled only with at least two customised attempts, and then
    // comes after an attempt before the last one. Corrects the fields without a signal.
    void ensureConsistentValues();
    // This overload adds nothing for appDefault, whereas the one for numbers writes its key in
    // every case.
    void addJsonProperty(QJsonObject& object, const QString& key, OptionalBool value, Visibility mark) const;
    void addJsonProperty(QJsonObject& object, const QString& key, qint64 value, Visibility mark) const;

private:
    std::shared_ptr<IApplicationMemory> lockAppMem(const char* function) const;
    // The body is in the .cpp file, so setLinked can be instantiated only there; a call from
    // another file would not link.
    template <class T>
    void setLinked(T& field, T value);

    // Weak, so the settings do not keep the memory alive. Loading and saving reach it through
    // lockAppMem, which turns an expired pointer into an error.
    std::weak_ptr<IApplicationMemory> m_appMem;

    // Each field stands before its property because members are initialised in the order of
    // declaration: the field already has its default when the property is constructed with it.
    // Keep that order when adding an option.
    OptionalBool m_opticalAssistance = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYopticalAssistance{this, "opticalAssistance", m_opticalAssistance};
    OptionalBool m_imgTargetAreaHighlightingAlwaysVisible = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYimgTargetAreaHighlightingAlwaysVisible{
        this, "imgTargetAreaHighlightingAlwaysVisible", m_imgTargetAreaHighlightingAlwaysVisible};
    OptionalBool m_rewardAnimations = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYrewardAnimations{this, "rewardAnimations", m_rewardAnimations};
    OptionalBool m_voiceAssistance = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYvoiceAssistance{this, "voiceAssistance", m_voiceAssistance};
    OptionalBool m_showSingleSolutions = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYshowSingleSolutions{this, "showSingleSolutions", m_showSingleSolutions};
    OptionalBool m_sortSolutions = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYsortSolutions{this, "sortSolutions", m_sortSolutions};
    OptionalBool m_allowDoubleLineSolutionBar = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYallowDoubleLineSolutionBar{this, "allowDoubleLineSolutionBar",
                                                                  m_allowDoubleLineSolutionBar};
    OptionalBool m_showOnlyValidSolutions = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYshowOnlyValidSolutions{this, "showOnlyValidSolutions", m_showOnlyValidSolutions};
    std::uint32_t m_maxNumInvalidSolutions = 4;
    FieldProperty<std::uint32_t> m_propYmaxNumInvalidSolutions{this, "maxNumInvalidSolutions",
                                                               m_maxNumInvalidSolutions};
    bool m_customizeNumAttempts = false;
    FieldProperty<bool> m_propYcustomizeNumAttempts{this, "customizeNumAttempts", m_customizeNumAttempts};
    std::uint32_t m_numAttempts = 3;
    FieldProperty<std::uint32_t> m_propYnumAttempts{this, "numAttempts", m_numAttempts};
    OptionalBool m_allowCallTeacher = OptionalBool::appDefault;
    FieldProperty<OptionalBool> m_propYallowCallTeacher{this, "allowCallTeacher", m_allowCallTeacher};
    // The default 2 is the highest value that three attempts permit, so enabling the call with the
    // default counts needs no correction.
    std::uint32_t m_callTeacherAfterAttempt = 2;
    FieldProperty<std::uint32_t> m_propYcallTeacherAfterAttempt{this, "callTeacherAfterAttempt",
                                                                m_callTeacherAfterAttempt};
};

} // namespace JXV::worksheet::model
