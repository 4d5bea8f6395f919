#pragma once

#include <Tessel/IDigitColors.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IInteractiveAssistanceSettings.h>
#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/AbstractNode.h>
#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

#include <nod/nod.hpp>

#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// The document root. Its JSON holds only its own six properties and no "$(type)"; reading stores
// the values as read, without applying the output target's consequences and without signals (the
// digit colours and assistance settings report their own changes).
class JXV_TESSEL_EXPORT DocumentNode : public virtual IDocumentNode,
                                       public AbstractNode,
                                       public Comparable<DocumentNode, INode>
{
public:
    // Keeps the settings factory weakly; the factory is needed only to switch to the tablet.
    DocumentNode(OutputTarget target, std::shared_ptr<IInteractiveAssistanceSettingsFactory> settingsFactory);
    ~DocumentNode() override;

    const QString& type() const override;
    PropertyValue findPropertyValue(const std::string& key) const override;
    PropertyValue findPropertyValue(const ComponentAddress& address, const std::string& key) const override;
    bool hasSubObject(const ComponentAddress& address) const override;

    OutputTarget outputTarget() const override;
    void setOutputTarget(OutputTarget target) override;
    bool doubleSided() const override;
    void setDoubleSided(bool value) override;
    QString niceName() const override;
    void setNiceName(const QString& name) override;
    QList<QString> searchTags() const override;
    void setSearchTags(const QList<QString>& tags) override;
    std::shared_ptr<IDigitColors> digitColors() const override;
    std::shared_ptr<IInteractiveAssistanceSettings> interactiveAssistanceSettings() const override;
    // Settings while some are held: their values are copied into the held ones. Otherwise the
    // document takes the given object itself.
    void setInteractiveAssistanceSettings(std::shared_ptr<IInteractiveAssistanceSettings> settings) override;
    void resetInteractiveAssistanceSettings() override;

    // Copies the values into the held digit colours; an empty pointer or the held object does nothing.
    void setDigitColors(const std::shared_ptr<IDigitColors>& colors);
    void connectDigitColorsSignal();

    bool equals(const DocumentNode& other) const;

    using Comparable<DocumentNode, INode>::operator==;
    using Comparable<DocumentNode, INode>::operator!=;

private:
    // Reading and assigning from another document never make two documents share one object.
    void adoptInteractiveAssistanceSettings(const std::shared_ptr<IInteractiveAssistanceSettings>& settings);

    std::weak_ptr<IInteractiveAssistanceSettingsFactory> m_settingsFactory;
    nod::scoped_connection m_digitColorsConnection;
    nod::scoped_connection m_settingsConnection;
    OutputTarget m_outputTarget = OutputTarget::Paper;
    FieldProperty<OutputTarget> m_outputTargetProperty{this, "outputTarget", m_outputTarget};
    bool m_doubleSided = false;
    FieldProperty<bool> m_doubleSidedProperty{this, "doubleSided", m_doubleSided};
    UniString m_niceName;
    FieldProperty<UniString> m_niceNameProperty{this, "niceName", m_niceName};
    std::vector<UniString> m_searchTags;
    FieldProperty<std::vector<UniString>> m_searchTagsProperty{this, "searchTags", m_searchTags};
    std::shared_ptr<IDigitColors> m_digitColors;
    serialization::SerializationProperty<std::shared_ptr<IDigitColors>> m_digitColorsProperty;
    std::shared_ptr<IInteractiveAssistanceSettings> m_settings;
    serialization::SerializationProperty<std::shared_ptr<IInteractiveAssistanceSettings>> m_settingsProperty;
};

} // namespace JXV::worksheet::model
