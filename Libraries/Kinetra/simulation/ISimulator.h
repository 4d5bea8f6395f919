// ISimulator, which runs a built behaviour graph against its scene, step by step.
#pragma once

#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/ISceneEvent.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace JXV::Kinetra {

class BehaviorGraph;
class IDocument;

// The input events to apply at a step, keyed by the step number.
using InputEventList = std::vector<std::shared_ptr<const IInputEvent>>;
using InputEventMap = std::map<std::size_t, InputEventList>;
// The scene events of every step that produced some, keyed by the step number.
using SceneEventMap = std::map<std::size_t, SceneEventList>;

// Runs a built behaviour graph against its scene, step by step.
class ISimulator
{
public:
    virtual ~ISimulator() = default;

    // Orders the graph's atomic nodes and binds the sound players, browser, camera and input handler.
    virtual void initScene(const std::shared_ptr<IDocument>& document, const std::shared_ptr<BehaviorGraph>& graph) = 0;
    // Replaces the stored input events with a copy.
    virtual void setInputEvents(const InputEventMap& inputEvents) = 0;
    virtual void process(std::size_t steps) = 0;
    // The number of the last step started; empty before the first.
    virtual std::optional<std::size_t> currentStepNo() const = 0;
    virtual const SceneEventMap& sceneEvents() const = 0;
};

} // namespace JXV::Kinetra
