// ISceneEvent, a change the scene reports while a graph is simulated, and the events of one step.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::Kinetra {

// A change the scene reports while a graph is simulated; its kind is named by its type id.
class ISceneEvent
{
public:
    virtual ~ISceneEvent() = default;
    virtual const std::string& eventType() const = 0;
};

// The events of one simulation step, in the order they were produced.
using SceneEventList = std::vector<std::shared_ptr<const ISceneEvent>>;

// A value that changed from oldValue to newValue; the derived class gives the type id.
template <class T>
class ItemEvent : public virtual ISceneEvent
{
public:
    ItemEvent(std::string typeId, T oldValue, T newValue)
        : m_typeId(std::move(typeId)), m_oldValue(std::move(oldValue)), m_newValue(std::move(newValue))
    {
    }

    const std::string& eventType() const override { return m_typeId; }
    const T& oldValue() const { return m_oldValue; }
    const T& newValue() const { return m_newValue; }

private:
    std::string m_typeId;
    T m_oldValue;
    T m_newValue;
};

} // namespace JXV::Kinetra
