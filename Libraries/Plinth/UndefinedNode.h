// UndefinedNode, the placeholder for a node type id nobody knows.
#pragma once

#include <Plinth/AbstractNode.h>
#include <Plinth/Comparable.h>
#include <Plinth/KeepsUnknownKeys.h>
#include <Plinth/PlinthExport.h>

#include <QString>

namespace JXV::worksheet::model {

// The placeholder for a node type id nobody knows. It has no properties; the JSON object it was
// read from is kept and written back unchanged. Any two undefined nodes are equal.
class JXV_PLINTH_EXPORT UndefinedNode : public KeepsUnknownKeys<AbstractNode>,
                                        public Comparable<UndefinedNode, INode>
{
public:
    static const QString NODE_TYPE_ID;

    UndefinedNode();
    ~UndefinedNode() override;

    // "UNDEFINED", the same string object on every call.
    const QString& type() const override;

    using Comparable<UndefinedNode, INode>::operator==;
    using Comparable<UndefinedNode, INode>::operator!=;
};

} // namespace JXV::worksheet::model
