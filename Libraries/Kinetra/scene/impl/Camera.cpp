/*
 * Hands input events to the camera node and reports its page changes, measured against the page
 * last reported.
 */
#include <Kinetra/scene/impl/Camera.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/scene/SceneEvents.h>

#include <utility>

namespace JXV::Kinetra {

Camera::Camera(const std::shared_ptr<CameraNode>& node) : m_node(node)
{
    if (!m_node)
        KINETRA_THROW("A camera needs a camera node");
    m_activePageIdx = activePageIdx();
}

void Camera::addEvents(const std::vector<std::shared_ptr<const IInputEvent>>& events)
{
    // Events still pending from earlier calls stay ahead of the new ones.
    auto& pending = m_node->pendingEvents;
    pending.insert(pending.end(), events.begin(), events.end());
}

void Camera::sync(SceneEventList& events)
{
    const int current = activePageIdx();
    if (current == m_activePageIdx)
        return;
    // With page 0 reported and page 2 current, the event carries 0 and 2; the next sync finds them
    // equal and adds nothing.
    events.push_back(std::make_shared<ActivePageCameraEvent>(m_activePageIdx, current));
    m_activePageIdx = current;
}

// The node's state is its property; the output may lag behind it after a failed step.
int Camera::activePageIdx() const
{
    const auto property = std::dynamic_pointer_cast<const Property<int>>(
        std::as_const(*m_node).property("activePageIdx"));
    // The cast also gives null for a property of another type than int, so that fails here too.
    if (!property)
        KINETRA_THROW("The camera node has no property 'activePageIdx'");
    return property->value();
}

} // namespace JXV::Kinetra
