#pragma once

#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/ISceneEvent.h>

#include <memory>
#include <vector>

namespace JXV::Kinetra {

class CameraNode;

// The scene side of the camera node: hands it the step's input events and reports page changes.
class Camera
{
public:
    // Takes the node's active page as reported.
    explicit Camera(const std::shared_ptr<CameraNode>& node);

    // Appended in order to the node's pending events, worked off in its next process.
    void addEvents(const std::vector<std::shared_ptr<const IInputEvent>>& events);
    // Appends an active-page event when the node's page differs from the last one reported.
    void sync(SceneEventList& events);

private:
    int activePageIdx() const;

    std::shared_ptr<CameraNode> m_node;
    int m_activePageIdx = 0;
};

} // namespace JXV::Kinetra
