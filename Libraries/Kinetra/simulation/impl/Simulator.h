#pragma once

#include <Kinetra/scene/impl/AudioPlayer.h>
#include <Kinetra/scene/impl/Camera.h>
#include <Kinetra/simulation/ISimulator.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace JXV::Kinetra {

template <class T>
class AllInputSlot;
class BrowserNode;
struct Hyperlink;
class INode;
class InputEventHandlerNode;

// Steps a behaviour graph against its scene. One simulator serves one run: a second initScene appends
// a second process order and fails.
class Simulator : public virtual ISimulator
{
public:
    Simulator() = default;

    void initScene(const std::shared_ptr<IDocument>& document, const std::shared_ptr<BehaviorGraph>& graph) override;
    void setInputEvents(const InputEventMap& inputEvents) override;
    void process(std::size_t steps) override;
    std::optional<std::size_t> currentStepNo() const override;
    const SceneEventMap& sceneEvents() const override;

    // The atomic nodes in the order every step processes them.
    const std::vector<std::shared_ptr<INode>>& processOrder() const { return m_processOrder; }

private:
    void determineProcessOrder(BehaviorGraph& graph);
    void applyInputEvents();
    void step();

    std::shared_ptr<IDocument> m_document;
    std::vector<AudioPlayer> m_audioPlayers;
    std::shared_ptr<BrowserNode> m_browserNode;
    // Its "link" slot, found on the first step that reads it.
    std::shared_ptr<AllInputSlot<Hyperlink>> m_browserLinks;
    std::optional<Camera> m_camera;
    std::shared_ptr<InputEventHandlerNode> m_inputEventHandler;
    std::vector<std::shared_ptr<INode>> m_processOrder;
    std::optional<std::size_t> m_currentStepNo;
    InputEventMap m_inputEvents;
    SceneEventMap m_sceneEvents;
};

} // namespace JXV::Kinetra
