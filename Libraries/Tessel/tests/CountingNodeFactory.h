#pragma once

// A node factory of a kind that counts the nodes asked of it: registered after the kind's own, it
// shows which registry entry a generic factory uses.

#include <Plinth/INode.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model::test {

template <class Factory>
class CountingNodeFactory : public Factory
{
public:
    using Factory::Factory;

    std::shared_ptr<INode> createNode(QString type) const override
    {
        ++s_made;
        return Factory::createNode(type);
    }

    static inline int s_made = 0;
};

} // namespace JXV::worksheet::model::test
