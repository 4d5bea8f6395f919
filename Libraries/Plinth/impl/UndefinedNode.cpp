/*
 * Supplies the fixed type id that undefined nodes report, shared by them as one constant.
 */
#include <Plinth/UndefinedNode.h>

namespace JXV::worksheet::model {

const QString UndefinedNode::NODE_TYPE_ID = QStringLiteral("UNDEFINED");

UndefinedNode::UndefinedNode() = default;

UndefinedNode::~UndefinedNode() = default;

const QString& UndefinedNode::type() const
{
    return NODE_TYPE_ID;
}

} // namespace JXV::worksheet::model
