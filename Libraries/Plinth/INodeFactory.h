// INodeFactory, which makes model nodes by node type id.
#pragma once

#include <Plinth/INode.h>

#include <Core/BaseException.h>

#include <QString>

#include <memory>
#include <string>
#include <typeinfo>

namespace JXV::worksheet::model {

// Makes model nodes by node type id.
class INodeFactory
{
public:
    virtual ~INodeFactory() = default;

    // A new node of that type; empty when the factory does not make it.
    virtual std::shared_ptr<INode> createNode(QString type) const = 0;

    // A new node of that type as a T, from a factory that must not be empty. Throws BaseException
    // (after the throw-site warning) when no node is made or the node is not a T.
    template <class T, class FactoryPointer>
    static std::shared_ptr<T> create(const FactoryPointer& factory, const QString& type)
    {
        const std::shared_ptr<INode> node = factory->createNode(type);
        if (!node)
            JXV_THROW(BaseException, "Node of type '" + type.toStdString() + "' could not be created");
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(node);
        if (!typed) {
            const INode& actual = *node;
            JXV_THROW(BaseException, std::string("A node was created but not of the requested type. Expected: '") +
                                         typeid(T).name() + "' - Actual: '" + typeid(actual).name() + "'");
        }
        return typed;
    }
};

} // namespace JXV::worksheet::model
