/*
 * Declares the persistent colour settings for digits and solutions. Each value is a plain field
 * paired with a property that stores it, and the public interface speaks QColor while the fields
 * use Color. Values can arrive from another object, from a text or from a document, and the object
 * itself stays in place.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/IDigitColors.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>
#include <vector>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT DigitColors : public serialization::PropertyValue<IDigitColors>
{
public:
    static const std::string s_objectTypeID;

    DigitColors();
    // As the assignment from the interface: the object keeps its identity and its signal.
    DigitColors& operator=(const DigitColors& other) { return *this = static_cast<const IDigitColors&>(other); }
    ~DigitColors() override;

    const std::string& objectTypeID() const override;

    DigitColors& operator=(const IDigitColors& other) override;

    bool applyColorToDigits() const override;
    void setApplyColorToDigits(bool apply) override;
    bool overrideColorForSolutions() const override;
    void setOverrideColorForSolutions(bool overrideColor) override;
    QList<QColor> digitColors() const override;
    void setDigitColors(const QList<QColor>& colors) override;
    QColor solutionColor() const override;
    void setSolutionColor(const QColor color) override;
    QColor digitColor(ValueDigitName name) const override;
    // Needs a non-null pointer, as do the next method and applySettings.
    bool hasSameDigitColors(const IDigitColors* other) const override;
    bool hasSameSolutionColor(const IDigitColors* other) const override;
    void resetDigitColors() override;
    void resetSolutionColor() override;
    QColor defaultSolutionColor() const override;
    QString toString() const override;
    // Reads what toString writes. Alpha does not survive the round trip, since the text has no
    // place for it.
    void applySettingsFromString(const QString& text) override;
    void applySettings(const IDigitColors* other) override;

private:
    bool m_applyColorToDigits = false;
    // The quoted name is the key in stored documents, so it must stay the same even if the field
    // is renamed.
    FieldProperty<bool> m_propYapplyColorToDigits{this, "applyColorToDigits", m_applyColorToDigits};
    bool m_overrideColorForSolutions = true;
    FieldProperty<bool> m_propYoverrideColorForSolutions{this, "overrideColorForSolutions",
                                                         m_overrideColorForSolutions};
    // Seven entries after construction or a reset, but a setter call or a document may leave
    // another number, so check the size before indexing.
    std::vector<Color> m_digitColors;
    FieldProperty<std::vector<Color>> m_propYdigitColors{this, "digitColors", m_digitColors};
    // Has no initializer here; the constructor gives it the default solution colour.
    Color m_solutionColor;
    FieldProperty<Color> m_propYsolutionColor{this, "solutionColor", m_solutionColor};
};

} // namespace JXV::worksheet::model
