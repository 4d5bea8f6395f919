#pragma once

#include <Plinth/INodeFactory.h>
#include <Plinth/PlinthExport.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {

// A stand-alone factory that makes a completed undefined node for every type id.
class JXV_PLINTH_EXPORT NodeFactory : public virtual INodeFactory, public AbstractRegisteredObject
{
public:
    NodeFactory();
    ~NodeFactory() override;

    // The type id is ignored.
    std::shared_ptr<INode> createNode(QString type) const override;
    static std::shared_ptr<INode> s_createNode();
};

} // namespace JXV::worksheet::model
