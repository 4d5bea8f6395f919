#pragma once

#include <Kinetra/BehaviorGraph.h>

#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>

namespace JXV::Kinetra::Testing {

// Served by the test plugin: graphs whose nodes and slots were made in another library.
class TestGraphSource : public AbstractRegisteredObject
{
public:
    static inline const std::string ID = "KINETRA_TEST_GRAPH_SOURCE";

    // One node of the plugin's own kind, id "plugin": input "value" (int), output "flag" (bool).
    virtual std::shared_ptr<BehaviorGraph> makeGraph() const = 0;
};

} // namespace JXV::Kinetra::Testing
