/*
 * Runs a timeline from an outside clock. Each step takes over the settings, moves the position by
 * the time passed, applies the controls and then writes the outputs, in that order. State,
 * position, last time and the bounce mark carry over between steps, so the result depends on
 * earlier steps as well as on the current inputs. A step without a positive duration or a time
 * empties the outputs and leaves that carried state alone.
 */
#include <Kinetra/nodes/AnimationNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>
#include <Kinetra/nodes/SaturatedInt.h>

#include <cstdint>

namespace JXV::Kinetra {

namespace {

// An input that holds a value replaces the property, which so keeps the last setting in use.
template <class T>
T takeSetting(const InputSlot<T>& input, Property<T>& property)
{
    if (const std::optional<T> value = input.value())
        property.setValue(*value);
    return property.value();
}

// The level counts, not its change: a control held true acts again at every step, and a missing
// value counts as not pressed.
bool pressed(const InputSlot<bool>& control) { return control.value().value_or(false); }

} // namespace

AnimationNode::AnimationNode()
{
    addInputSlot(m_durationInput, "durationMs");
    addInputSlot(m_currentTime, "currentTimeMs");
    addInputSlot(m_playForward, "playForward");
    addInputSlot(m_playBackwards, "playBackwards");
    addInputSlot(m_pause, "pause");
    addInputSlot(m_stop, "stop");
    addInputSlot(m_bounceInput, "bounce");
    addInputSlot(m_loopInput, "loop");
    addOutputSlot(m_progressMs, "progressMs");
    addOutputSlot(m_progressPercent, "progressPercent");
    addOutputSlot(m_isPaused, "isPaused");
    addOutputSlot(m_isPlaying, "isPlaying");
    addOutputSlot(m_isPlayingForward, "isPlayingForward");
    addOutputSlot(m_isPlayingBackwards, "isPlayingBackwards");
    addOutputSlot(m_isStopped, "isStopped");
    addProperty(m_duration, "durationMs");
    addProperty(m_bounce, "bounce");
    addProperty(m_loop, "loop");
}

AnimationNode::~AnimationNode() = default;

std::string AnimationNode::type() const { return NODE_TYPE_ID; }

// The position follows an outside clock, so the animation is never a constant.
bool AnimationNode::resolve() { return false; }

void AnimationNode::process()
{
    const int duration = takeSetting(*m_durationInput, *m_duration);
    const bool bounce = takeSetting(*m_bounceInput, *m_bounce);
    const bool loop = takeSetting(*m_loopInput, *m_loop);
    const std::optional<int> time = m_currentTime->value();

    // Without a length or a time the animation is frozen and reports nothing.
    if (duration <= 0 || !time) {
        // The last time stays as it was, so the next valid step moves a playing animation by the
        // whole gap.
        clearOutputs();
        return;
    }

    // Moving before the controls makes a starting step report the start itself: started at time
    // 500 the position is 0, and at 516 it is 16.
    advance(*time, duration, bounce, loop);
    // Kept up to date while stopped or paused too, or the first playing step would jump by all the
    // idle time.
    m_lastTime = *time;
    applyControls(duration);
    writeOutputs(duration);
}

void AnimationNode::advance(int time, int duration, bool bounce, bool loop)
{
    // Widened first, because the difference of two ints may not fit an int.
    const std::int64_t delta = std::int64_t{time} - m_lastTime;
    const std::int64_t length = duration;
    std::int64_t position = m_position;

    if (m_state == State::PlayingForward) {
        position += delta;
        // Landing exactly on the end keeps playing; only a step beyond it stops, wraps or turns.
        if (position > length) {
            // With loop it turns at every end; without it only once, and the next end stops it.
            if (bounce && !(m_bounced && !loop)) {
                // Mirrors the overshoot at the end: with length 1000, position 990 and delta 30,
                // 1020 becomes 980.
                position = 2 * length - position;
                m_state = State::PlayingBackwards;
                m_bounced = true;
            } else if (!bounce && loop) {
                // Carries the overshoot into the next round: 1020 of 1000 becomes 20.
                position -= length;
            } else {
                stopAt(duration);
                return;
            }
        }
    } else if (m_state == State::PlayingBackwards) {
        position -= delta;
        if (position < 0) {
            if (bounce && !(m_bounced && !loop)) {
                // The same mirroring at zero: 10 less 30 is -20, which becomes 20; the loop case
                // below gives 980 for length 1000.
                position = -position;
                m_state = State::PlayingForward;
                m_bounced = true;
            } else if (!bounce && loop) {
                position += length;
            } else {
                stopAt(0);
                return;
            }
        }
    } else {
        return;
    }
    m_position = saturatedInt(position);
}

void AnimationNode::stopAt(int position)
{
    m_state = State::Stopped;
    m_position = position;
    // Clears the mark so that the next run may turn back once again.
    m_bounced = false;
}

void AnimationNode::applyControls(int duration)
{
    // The first pressed control wins: stop, pause, forwards, then backwards. Stop leaves the
    // position in place; the next start resets it.
    if (pressed(*m_stop)) {
        m_state = State::Stopped;
        m_bounced = false;
    } else if (pressed(*m_pause)) {
        m_state = State::Paused;
    } else if (pressed(*m_playForward)) {
        // Only a start from Stopped rewinds; from Paused, or when reversing, play goes on from the
        // current position.
        if (m_state == State::Stopped)
            m_position = 0;
        m_state = State::PlayingForward;
    } else if (pressed(*m_playBackwards)) {
        if (m_state == State::Stopped)
            m_position = duration;
        m_state = State::PlayingBackwards;
    }
}

void AnimationNode::writeOutputs(int duration)
{
    m_isPaused->setValue(m_state == State::Paused);
    m_isPlaying->setValue(m_state == State::PlayingForward || m_state == State::PlayingBackwards);
    m_isPlayingForward->setValue(m_state == State::PlayingForward);
    m_isPlayingBackwards->setValue(m_state == State::PlayingBackwards);
    m_isStopped->setValue(m_state == State::Stopped);
    m_progressMs->setValue(m_position);
    // A fraction, not a number up to 100: 250 of 1000 gives 0.25. The cast avoids integer
    // division, and process() has already ruled out a zero duration.
    m_progressPercent->setValue(static_cast<double>(m_position) / duration);
}

void AnimationNode::clearOutputs()
{
    m_progressMs->setValue(std::nullopt);
    m_progressPercent->setValue(std::nullopt);
    // The flags become empty too, not false, so a frozen animation does not even report being
    // stopped.
    for (const auto& flag : {m_isPaused, m_isPlaying, m_isPlayingForward, m_isPlayingBackwards, m_isStopped})
        flag->setValue(std::nullopt);
}

std::shared_ptr<INode> AnimationNodeFactory::internalCreateNode(const std::string& typeId,
                                                                const std::optional<UniString>& /*id*/,
                                                                const Json& /*json*/) const
{
    requireNodeType(typeId, AnimationNode::NODE_TYPE_ID);
    return std::make_shared<AnimationNode>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(AnimationNodeFactory, AnimationNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
