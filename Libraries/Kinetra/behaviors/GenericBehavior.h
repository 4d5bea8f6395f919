// GenericBehavior, a behaviour that holds its graph text itself and fills in only the item id.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/AbstractBehavior.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

class IItem;

// A behaviour that holds its graph text itself and fills in only the item id. The text keeps the
// filled-in form, so later applications use the item id of the first.
class JXV_KINETRA_EXPORT GenericBehavior : public AbstractBehavior
{
public:
    // Empty when the item no longer exists.
    std::shared_ptr<IItem> item() const;
    void setBehaviorGraphAsString(const std::string& behaviorGraph) const;
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override;

protected:
    explicit GenericBehavior(const std::shared_ptr<IItem>& item);

    // Reads the behaviour's template "<BEHAVIOR_ID>.jxvbg" now, then attaches the new behaviour.
    template <class Behavior>
    static std::shared_ptr<Behavior> createWithTemplate(const std::shared_ptr<IItem>& item)
    {
        auto behavior = std::make_shared<Behavior>(item);
        behavior->setBehaviorGraphAsString(readBehaviorTemplate(QString::fromStdString(Behavior::BEHAVIOR_ID + ".jxvbg")));
        attach(item, behavior);
        return behavior;
    }
    // The item; fails when it no longer exists.
    std::shared_ptr<IItem> existingItem() const;

private:
    static void attach(const std::shared_ptr<IItem>& item, const std::shared_ptr<IBehavior>& behavior);

    std::weak_ptr<IItem> m_item;
    mutable std::string m_behaviorGraph;
};

} // namespace JXV::Kinetra
