/*
 * Plays a document sound through one of two graph templates. create stores the parameters and
 * attaches the behaviour; each application locks the item, reads the template afresh and passes it
 * with the stored values to addTemplateGraph.
 */
#include <Kinetra/behaviors/AudioPlaybackBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

using namespace BehaviorSupport;

std::shared_ptr<AudioPlaybackBehavior> AudioPlaybackBehavior::create(const std::shared_ptr<IItem>& item,
                                                                     int audioContentIndex, int durationMs,
                                                                     bool loop, bool resume)
{
    // The constructor accepts an empty item; attachToItem is what rejects it.
    auto behavior = std::make_shared<AudioPlaybackBehavior>(item, audioContentIndex, durationMs, loop, resume);
    attachToItem(item, behavior);
    return behavior;
}

AudioPlaybackBehavior::AudioPlaybackBehavior(const std::shared_ptr<IItem>& item, int audioContentIndex,
                                             int durationMs, bool loop, bool resume)
    : m_item(item), m_audioContentIndex(audioContentIndex), m_durationMs(durationMs), m_loop(loop), m_resume(resume)
{
}

std::shared_ptr<IBehavior> AudioPlaybackBehavior::clone() const
{
    // Going through create also attaches the copy to the item.
    return create(lockedItem(m_item), m_audioContentIndex, m_durationMs, m_loop, m_resume);
}

void AudioPlaybackBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    const auto item = lockedItem(m_item);
    // The resume flag picks the template and is not among the values.
    std::string text = readBehaviorTemplate(m_resume ? "AudioPlayback_resume.jxvbg" : "AudioPlayback_restart.jxvbg");
    // "$(0)" to "$(3)" become item id, sound index, duration and loop, the last as a word because
    // std::to_string would give 1 or 0.
    addTemplateGraph(*this, builder, text,
                     {itemIdText(*item), std::to_string(m_audioContentIndex), std::to_string(m_durationMs),
                      m_loop ? "true" : "false"});
}

std::string AudioPlaybackBehavior::behaviorId() const
{
    return "AudioPlaybackBehavior";
}

} // namespace JXV::Kinetra
