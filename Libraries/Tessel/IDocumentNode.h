// IDocumentNode, the root of a worksheet's node tree and the settings of the whole worksheet.
#pragma once

#include <Trovia/OutputTarget.h>
#include <Tessel/TesselExport.h>

#include <Plinth/IEditableNode.h>

#include <QList>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

class IDigitColors;
class IInteractiveAssistanceSettings;

// The root of a worksheet's node tree and the settings of the whole worksheet. Its children in the
// node hierarchy are the pages.
class JXV_TESSEL_EXPORT IDocumentNode : public virtual IEditableNode
{
public:
    static const QString NODE_TYPE_ID;

    ~IDocumentNode() override = default;

    virtual OutputTarget outputTarget() const = 0;
    // Print shop copies are double-sided, every other target is not; the tablet brings in the
    // user's assistance settings and every other target drops them.
    virtual void setOutputTarget(OutputTarget target) = 0;
    virtual bool doubleSided() const = 0;
    virtual void setDoubleSided(bool value) = 0;
    virtual QString niceName() const = 0;
    virtual void setNiceName(const QString& name) = 0;
    virtual QList<QString> searchTags() const = 0;
    virtual void setSearchTags(const QList<QString>& tags) = 0;
    // Never empty; the document keeps the same object for its whole life.
    virtual std::shared_ptr<IDigitColors> digitColors() const = 0;
    // Empty when the document has none.
    virtual std::shared_ptr<IInteractiveAssistanceSettings> interactiveAssistanceSettings() const = 0;
    virtual void setInteractiveAssistanceSettings(std::shared_ptr<IInteractiveAssistanceSettings> settings) = 0;
    virtual void resetInteractiveAssistanceSettings() = 0;
};

} // namespace JXV::worksheet::model
