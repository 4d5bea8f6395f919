#pragma once

// Model nodes that record how their view treats them, view nodes and factories that record their
// calls, a registry that counts lookups, and a scope that gives a test empty view registries.

#include <Panora/AbstractNode.h>
#include <Panora/AbstractNodeComponentFactory.h>
#include <Panora/AbstractNodeFactory.h>
#include <Panora/NodeComponentFactoryRegistry.h>
#include <Panora/NodeFactoryRegistry.h>

#include <Plinth/AbstractNode.h>
#include <Plinth/Comparable.h>
#include <Plinth/INodeFactory.h>

#include <Core/IFeatureRegistry.h>
#include <Core/impl/ObjectRegistry.h>
#include <Core/testing/CountingRegistry.h>

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::view::test {

using Log = std::vector<std::string>;

// A model node that logs every view registration and, when it dies, whether it still linked a view.
class RecordingModelNode : public model::AbstractNode, public Comparable<RecordingModelNode, model::INode>
{
public:
    explicit RecordingModelNode(QString type = QStringLiteral("TEST_NODE"), std::shared_ptr<Log> log = nullptr)
        : m_type(std::move(type)), m_log(log ? std::move(log) : std::make_shared<Log>())
    {
    }
    ~RecordingModelNode() override
    {
        if (onRelease)
            onRelease();
        m_log->push_back(viewNode() ? "model released, still linked" : "model released");
    }

    // Runs first when the node dies.
    std::function<void()> onRelease;

    const QString& type() const override { return m_type; }
    void registerView(view::INode* view) override
    {
        m_log->push_back(view ? "register" : "clear");
        model::AbstractNode::registerView(view);
    }

    const std::shared_ptr<Log>& log() const { return m_log; }

private:
    QString m_type;
    std::shared_ptr<Log> m_log;
};

inline std::shared_ptr<RecordingModelNode> makeModelNode(const QString& type = QStringLiteral("TEST_NODE"),
                                                        std::shared_ptr<Log> log = nullptr)
{
    return std::make_shared<RecordingModelNode>(type, std::move(log));
}

// A view node that logs its hook, checking that the model node already links back to it.
class RecordingViewNode : public AbstractNode
{
public:
    explicit RecordingViewNode(std::shared_ptr<Log> log = nullptr) : m_log(log ? std::move(log) : std::make_shared<Log>()) {}

    std::function<void()> onHook;

    const std::shared_ptr<Log>& log() const { return m_log; }

protected:
    void onConnectedToModel() override
    {
        const auto model = modelNode();
        m_log->push_back(model && model->viewNode() == this ? "hook" : "hook before registration");
        if (onHook)
            onHook();
    }

private:
    std::shared_ptr<Log> m_log;
};

// A legacy object of a view node factory; its name says which factory made it for which name.
inline QObject* legacyObject(const QString& name)
{
    auto* object = new QObject;
    object->setObjectName(name);
    return object;
}

// A view node factory serving the names it is given: legacy objects named "<tag>:<type>", the
// QObject meta object, and recording view nodes bound to the model node they are made for.
class TestViewFactory : public AbstractNodeFactory
{
public:
    TestViewFactory(std::shared_ptr<IObjectRegistry> registry, const std::vector<QString>& types, QString tag = {})
        : AbstractNodeFactory(std::move(registry), types), m_tag(std::move(tag))
    {
    }

    using AbstractNodeFactory::createLegacyNode;
    using AbstractNodeFactory::createNode;
    QObject* createLegacyNode(QString type) const override { return legacyObject(m_tag + ":" + type); }
    const QMetaObject* getMetaObject(QString type) const override
    {
        return supportsType(type) ? &QObject::staticMetaObject : nullptr;
    }
    std::shared_ptr<INode> createNode(std::shared_ptr<model::IEditableNode> node) const override
    {
        madeFor.push_back(node);
        auto view = std::make_shared<RecordingViewNode>();
        if (node)
            view->connectToModel(node);
        return view;
    }

    const QString& tag() const { return m_tag; }
    mutable std::vector<std::shared_ptr<model::IEditableNode>> madeFor;

private:
    QString m_tag;
};

// The component counterpart: legacy objects named "<tag>:<type>".
class TestComponentFactory : public AbstractNodeComponentFactory
{
public:
    TestComponentFactory(std::shared_ptr<IObjectRegistry> registry, const std::vector<std::string>& types,
                         std::string tag = {})
        : AbstractNodeComponentFactory(std::move(registry), types), m_tag(std::move(tag))
    {
    }

    QObject* createLegacyComponent(std::string type) const override
    {
        return legacyObject(QString::fromStdString(m_tag + ":" + type));
    }
    const QMetaObject* getMetaObject(const std::string& type) const override
    {
        return supportsType(type) ? &QObject::staticMetaObject : nullptr;
    }

private:
    std::string m_tag;
};

// "GENERIC_MODEL_NODE_FACTORY": recording model nodes of every type, or none with makeNothing.
class TestModelNodeFactory : public model::INodeFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<model::INode> createNode(QString type) const override
    {
        requested.push_back(type);
        if (makeNothing)
            return nullptr;
        return makeModelNode(type);
    }

    bool makeNothing = false;
    mutable std::vector<QString> requested;
};

// Gives the test empty view registries and puts the process's back afterwards.
class EmptyViewRegistries
{
public:
    EmptyViewRegistries()
        : m_nodes(std::exchange(NodeFactoryRegistry::s_instance, nullptr)),
          m_components(std::exchange(NodeComponentFactoryRegistry::s_instance, nullptr))
    {
    }
    EmptyViewRegistries(const EmptyViewRegistries&) = delete;
    EmptyViewRegistries& operator=(const EmptyViewRegistries&) = delete;
    ~EmptyViewRegistries()
    {
        NodeFactoryRegistry::s_instance = m_nodes;
        NodeComponentFactoryRegistry::s_instance = m_components;
    }

private:
    std::shared_ptr<NodeFactoryRegistry> m_nodes;
    std::shared_ptr<NodeComponentFactoryRegistry> m_components;
};

} // namespace JXV::worksheet::view::test
