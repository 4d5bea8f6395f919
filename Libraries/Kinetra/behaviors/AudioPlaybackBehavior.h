// AudioPlaybackBehavior, which plays one of the document's sounds when the item is clicked.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/AbstractBehavior.h>

#include <memory>

namespace JXV::Kinetra {

class IItem;

// Plays one of the document's sounds when the item is clicked: from the start each time, or on from
// where it was paused.
class JXV_KINETRA_EXPORT AudioPlaybackBehavior : public AbstractBehavior
{
public:
    // Attaches the new behaviour to the item.
    static std::shared_ptr<AudioPlaybackBehavior> create(const std::shared_ptr<IItem>& item, int audioContentIndex,
                                                         int durationMs, bool loop, bool resume);
    AudioPlaybackBehavior(const std::shared_ptr<IItem>& item, int audioContentIndex, int durationMs, bool loop,
                          bool resume);

    std::shared_ptr<IBehavior> clone() const override;
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override;
    std::string behaviorId() const override;

private:
    std::weak_ptr<IItem> m_item;
    int m_audioContentIndex;
    int m_durationMs;
    bool m_loop;
    bool m_resume;
};

} // namespace JXV::Kinetra
