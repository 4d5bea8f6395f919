// The animation node, a timeline run forwards or backwards by an outside clock, and its factory.
#pragma once

#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>

#include <memory>

namespace JXV::Kinetra {

// A timeline of "durationMs" milliseconds run forwards or backwards by an outside clock ("currentTimeMs"):
// while playing, the position moves by the time passed since the last valid step; at an end the
// animation stops, wraps round ("loop") or turns back ("bounce"), one correction per step.
class AnimationNode : public AtomicNode<AnimationNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "animation";

    enum class State : int
    {
        Stopped = 0,
        PlayingForward = 1,
        PlayingBackwards = 2,
        Paused = 3,
    };

    AnimationNode();
    ~AnimationNode() override;

    void process() override;
    std::string type() const override;
    bool resolve() override;

    State state() const { return m_state; }
    int position() const { return m_position; }

private:
    void advance(int time, int duration, bool bounce, bool loop);
    void applyControls(int duration);
    void stopAt(int position);
    void writeOutputs(int duration);
    void clearOutputs();

    std::shared_ptr<InputSlot<int>> m_durationInput = std::make_shared<InputSlot<int>>();
    std::shared_ptr<InputSlot<int>> m_currentTime = std::make_shared<InputSlot<int>>();
    std::shared_ptr<InputSlot<bool>> m_playForward = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_playBackwards = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_pause = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_stop = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_bounceInput = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_loopInput = std::make_shared<InputSlot<bool>>();

    std::shared_ptr<OutputSlot<int>> m_progressMs = OutputSlot<int>::create(true);
    std::shared_ptr<OutputSlot<double>> m_progressPercent = OutputSlot<double>::create(true);
    std::shared_ptr<OutputSlot<bool>> m_isPaused = OutputSlot<bool>::create(true);
    std::shared_ptr<OutputSlot<bool>> m_isPlaying = OutputSlot<bool>::create(true);
    std::shared_ptr<OutputSlot<bool>> m_isPlayingForward = OutputSlot<bool>::create(true);
    std::shared_ptr<OutputSlot<bool>> m_isPlayingBackwards = OutputSlot<bool>::create(true);
    std::shared_ptr<OutputSlot<bool>> m_isStopped = OutputSlot<bool>::create(true);

    std::shared_ptr<Property<int>> m_duration = std::make_shared<Property<int>>(0);
    std::shared_ptr<Property<bool>> m_bounce = std::make_shared<Property<bool>>(false);
    std::shared_ptr<Property<bool>> m_loop = std::make_shared<Property<bool>>(false);

    State m_state = State::Stopped;
    int m_position = 0;
    int m_lastTime = 0;
    bool m_bounced = false;
};

class AnimationNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
