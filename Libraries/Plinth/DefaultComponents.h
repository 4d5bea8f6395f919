// The completion of a new node shared by every factory.
#pragma once

#include <Plinth/PlinthExport.h>

#include <memory>

namespace JXV::worksheet::model {

class AbstractNode;

// The completion of a new node shared by every factory: its own hierarchy first, then a
// content-reference collector over that hierarchy.
JXV_PLINTH_EXPORT void installDefaultComponents(const std::shared_ptr<AbstractNode>& node);

} // namespace JXV::worksheet::model
