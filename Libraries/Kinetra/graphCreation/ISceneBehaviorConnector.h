// ISceneBehaviorConnector, which tells the scene items which nodes of a prepared graph drive them.
#pragma once

#include <memory>

namespace JXV::Kinetra {

class BehaviorGraph;
class IDocument;

// Tells the scene items which nodes of a prepared graph drive their properties.
class ISceneBehaviorConnector
{
public:
    virtual ~ISceneBehaviorConnector() = default;

    virtual void addNodeReferences(const std::shared_ptr<IDocument>& document,
                                   const std::shared_ptr<const BehaviorGraph>& graph) const = 0;
};

} // namespace JXV::Kinetra
