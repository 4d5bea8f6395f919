// The audio player node, the graph's model of one sound driven by "play", "pause" and "stop", and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/scene/AudioPlayerState.h>

#include <memory>

namespace JXV::Kinetra {

// The graph's model of one sound: "play", "pause" and "stop" drive it, and while it plays every step
// stands for one millisecond. At its end it starts again at 1 ("loop") or stops at 0.
class JXV_KINETRA_EXPORT AudioPlayerNode : public AtomicNode<AudioPlayerNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "audioPlayer";

    AudioPlayerNode();
    ~AudioPlayerNode() override;

    void process() override;
    std::string type() const override;
    bool resolve() override;

    AudioPlayerState state() const { return m_state; }
    int progress() const { return m_position; }

private:
    void advance();
    void applyControls();

    std::shared_ptr<InputSlot<bool>> m_play = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_pause = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_stop = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<OutputSlot<int>> m_progressMs = OutputSlot<int>::create(true);
    std::shared_ptr<OutputSlot<double>> m_progressPercent = OutputSlot<double>::create(true);
    std::shared_ptr<OutputSlot<bool>> m_isPlaying = OutputSlot<bool>::create(true);
    std::shared_ptr<Property<int>> m_audioContentIndex = std::make_shared<Property<int>>(0);
    std::shared_ptr<Property<int>> m_durationMs = std::make_shared<Property<int>>(0);
    std::shared_ptr<Property<bool>> m_loop = std::make_shared<Property<bool>>(false);

    AudioPlayerState m_state = AudioPlayerState::Stopped;
    int m_position = 0;
};

class AudioPlayerNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
