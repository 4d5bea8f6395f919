// DrillforgeFactoryRegistry, the process-wide table from exercise type to its factory's creator.
#pragma once

#include <Drillpane/DrillpaneExport.h>
#include <Drillpane/IDrillforgeFactory.h>

#include <Core/IObjectRegistry.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace JXV::drillforge::view {

// The process-wide table from exercise type to the creator of that type's factory. One instance per
// process, shared by every library: s_instance lives in this library alone. Used on the GUI thread.
class JXV_DRILLPANE_EXPORT DrillforgeFactoryRegistry
{
public:
    using Creator = std::function<std::shared_ptr<IDrillforgeFactory>(std::shared_ptr<IObjectRegistry>)>;
    using CreatorTable = std::map<std::string, Creator>;

    // Empty until the first user creates it with an empty table.
    static std::shared_ptr<DrillforgeFactoryRegistry> s_instance;

    // s_instance, created first when it is empty.
    static std::shared_ptr<DrillforgeFactoryRegistry> instance();

    // Enters (or replaces) the creator of one exercise type.
    void setCreator(const std::string& type, Creator creator);
    void removeCreator(const std::string& type);
    // A copy: creators may enter further creators while they run.
    CreatorTable creators() const;

private:
    CreatorTable m_creators;
};

} // namespace JXV::drillforge::view
