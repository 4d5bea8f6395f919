// IItem, everything a teacher places on a worksheet page: a node whose parent is a page or another item.
#pragma once

#include <Plinth/IEditableNode.h>

#include <Serialization/ISerializationObject.h>

#include <Core/Signals/Signal.h>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::worksheet::model {

class IDocumentPage;

// Everything a teacher places on a worksheet page: a node whose parent is a page or another item.
class IItem : public virtual IEditableNode, public virtual serialization::ISerializationObject
{
public:
    // Whether a kind offers manual entry of results, an automatic result generator, both or neither.
    enum SupportedDrillforgeMode : std::int32_t
    {
        NoGeneratorMode = 0,
        ManualModeOnly = 1,
        ResultGeneratorOnly = 2,
        ManualModeAndResultGenerator = 3
    };

    ~IItem() override = default;

    // The teacher's switch for generated results; stored and written for every kind, also where no
    // generator is supported. Setting a new value emits the item's change signal.
    virtual bool autoGenerateResults() const = 0;
    virtual void setAutoGenerateResults(bool value) = 0;
    // The switch is on and the kind supports a generator.
    virtual bool isResultGeneratorActive() const = 0;
    // Fixed per kind.
    virtual SupportedDrillforgeMode supportedGeneratorMode() const = 0;
    virtual bool isResultGeneratorSupported() const = 0;
    virtual bool isManualModeSupported() const = 0;
    // Whether this item's generator is active or one of its child items has solutions.
    virtual bool hasSolutions() const = 0;
    // The solution texts of the item's child items, in child order; a kind with solutions of its
    // own adds them.
    virtual QList<QString> solutions() const = 0;

    // How the item behaves in the companion product. A change of a flag is announced by its signal;
    // an item whose three flags are false keeps no behaviour record.
    virtual bool invisibleAtStartInZapt() const = 0;
    virtual void setInvisibleAtStartInZapt(bool value) = 0;
    virtual Signals::Signal<>& invisibleAtStartInZaptChangedSignal() = 0;
    virtual bool visibilityToggleInZapt() const = 0;
    virtual void setVisibilityToggleInZapt(bool value) = 0;
    virtual Signals::Signal<>& visibilityToggleInZaptChangedSignal() = 0;
    virtual bool draggableInZapt() const = 0;
    virtual void setDraggableInZapt(bool value) = 0;
    virtual Signals::Signal<>& draggableInZaptChangedSignal() = 0;

    // Asks the views to redraw the item; the item's change signal is not emitted.
    virtual void triggerInvalidation() = 0;
    virtual Signals::Signal<>& invalidationSignal() = 0;

    // The page the item stands on, through groups and composite items; empty outside a page.
    virtual std::shared_ptr<IDocumentPage> page() const = 0;
};

} // namespace JXV::worksheet::model
