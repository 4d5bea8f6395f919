// ZaptBehavior, how an item behaves in the companion tablet product: three flags.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::worksheet::model {

// How an item behaves in the companion tablet product: three flags, each with its own change
// signal. Written without a type, as {"invisibleAtStart", "visibilityToggle", "draggable"}.
class JXV_TESSEL_EXPORT ZaptBehavior : public serialization::AbstractSerializationPropContainer
{
public:
    ZaptBehavior();
    // The other's flags with new signals: no connection of the source is copied.
    ZaptBehavior(const ZaptBehavior& other);
    // Copies the flags one by one, each changed one emitting its own signal; the signals stay.
    ZaptBehavior& operator=(const ZaptBehavior& other);
    ~ZaptBehavior() override;

    bool invisibleAtStart() const { return m_invisibleAtStart; }
    void setInvisibleAtStart(bool value);
    bool visibilityToggle() const { return m_visibilityToggle; }
    void setVisibilityToggle(bool value);
    bool draggable() const { return m_draggable; }
    void setDraggable(bool value);

    const Signals::Signal<>& invisibleAtStartChangedSignal() const { return *m_invisibleAtStartChangedSignal; }
    Signals::Signal<>& invisibleAtStartChangedSignal() { return *m_invisibleAtStartChangedSignal; }
    const Signals::Signal<>& visibilityToggleChangedSignal() const { return *m_visibilityToggleChangedSignal; }
    Signals::Signal<>& visibilityToggleChangedSignal() { return *m_visibilityToggleChangedSignal; }
    const Signals::Signal<>& draggableChangedSignal() const { return *m_draggableChangedSignal; }
    Signals::Signal<>& draggableChangedSignal() { return *m_draggableChangedSignal; }

private:
    std::shared_ptr<Signals::Signal<>> m_invisibleAtStartChangedSignal = std::make_shared<Signals::Signal<>>();
    std::shared_ptr<Signals::Signal<>> m_visibilityToggleChangedSignal = std::make_shared<Signals::Signal<>>();
    std::shared_ptr<Signals::Signal<>> m_draggableChangedSignal = std::make_shared<Signals::Signal<>>();
    bool m_invisibleAtStart = false;
    FieldProperty<bool> m_propYinvisibleAtStart{this, "invisibleAtStart", m_invisibleAtStart};
    bool m_visibilityToggle = false;
    FieldProperty<bool> m_propYvisibilityToggle{this, "visibilityToggle", m_visibilityToggle};
    bool m_draggable = false;
    FieldProperty<bool> m_propYdraggable{this, "draggable", m_draggable};
};

} // namespace JXV::worksheet::model
