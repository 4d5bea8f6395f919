#include <Kinetra/scene/impl/Camera.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/simulation/impl/PendingEvents.h>

#include <utility>

#if __has_include(<Kinetra/nodes/CameraNodeFactory.h>)
#include <Kinetra/nodes/CameraNodeFactory.h>
#define KINETRA_SCENE_CAMERA_NODE 1
#endif

namespace JXV::Kinetra {

#ifdef KINETRA_SCENE_CAMERA_NODE

Camera::Camera(const std::shared_ptr<CameraNode>& node) : m_node(node)
{
    if (!m_node)
        KINETRA_THROW("A camera needs a camera node");
    m_activePageIdx = activePageIdx();
}

void Camera::addEvents(const std::vector<std::shared_ptr<const IInputEvent>>& events)
{
    auto& pending = pendingEventsOf(*m_node);
    pending.insert(pending.end(), events.begin(), events.end());
}

void Camera::sync(SceneEventList& events)
{
    const int current = activePageIdx();
    if (current == m_activePageIdx)
        return;
    events.push_back(std::make_shared<ActivePageCameraEvent>(m_activePageIdx, current));
    m_activePageIdx = current;
}

// The node's state is its property; the output may lag behind it after a failed step.
int Camera::activePageIdx() const
{
    const auto property = std::dynamic_pointer_cast<const Property<int>>(
        std::as_const(*m_node).property("activePageIdx"));
    if (!property)
        KINETRA_THROW("The camera node has no property 'activePageIdx'");
    return property->value();
}

#else

Camera::Camera(const std::shared_ptr<CameraNode>& node) : m_node(node) {}
void Camera::addEvents(const std::vector<std::shared_ptr<const IInputEvent>>&) {}
void Camera::sync(SceneEventList&) {}
int Camera::activePageIdx() const { return m_activePageIdx; }

#endif

} // namespace JXV::Kinetra
