/*
 * Answers questions about a class known only by name: whether it exists, its meta object, its
 * schema, or a new instance. Up to five sources are tried in a fixed order: the view node,
 * component and generator factories, then the helper map, then the classes registered in this
 * factory's own tables. The first source with a usable answer wins, so a host source hides a
 * registered class of the same name. CreateObject departs from that path: it does not ask the
 * component factory and refuses generator types.
 */
#include <Strata/ObjectFactory.h>

#include <Core/BaseException.h>
#include <Drillpane/IDrillforgeFactory.h>
#include <Panora/INode.h>
#include <Panora/INodeComponentFactory.h>
#include <Panora/INodeFactory.h>

#include <QString>

// Held weakly, so these pointers do not keep the factories alive. Each lookup locks them afresh,
// which keeps a factory alive for that one question and skips it once its owner has let it go.
std::weak_ptr<JXV::worksheet::view::INodeFactory> CObjectFactory::s_viewNodeFactory;
std::weak_ptr<JXV::worksheet::view::INodeComponentFactory> CObjectFactory::s_viewNodeComponentFactory;
std::weak_ptr<JXV::drillforge::view::IDrillforgeFactory> CObjectFactory::s_generatorFactory;
std::map<std::string, CObjectFactory::HelperConstructor> CObjectFactory::s_helperConstructorMap;

namespace {

// The view node factory knows names as QString, the other sources as std::string.
QString viewTypeName(const QByteArray& className) { return QString::fromLatin1(className); }

std::string plainTypeName(const QByteArray& className) { return className.toStdString(); }

// The result points into the map itself, so it is good only while that entry stays in place; null
// means there is no such helper.
const CObjectFactory::HelperConstructor* helperConstructor(const QByteArray& className)
{
    const auto& helpers = CObjectFactory::s_helperConstructorMap;
    // Spares the conversion of the name to std::string when no helpers are set.
    if (helpers.empty())
        return nullptr;
    const auto found = helpers.find(plainTypeName(className));
    return found == helpers.end() ? nullptr : &found->second;
}

} // namespace

QHash<QByteArray, CObjectFactory::Constructor>& CObjectFactory::constructors()
{
    // Built on the first call, so the table is ready even when a static object of another source
    // file asks for it during start-up, before this file's own statics are set up.
    static QHash<QByteArray, Constructor> constructors;
    return constructors;
}

QHash<QByteArray, const QMetaObject*>& CObjectFactory::metaObjectPtrs()
{
    static QHash<QByteArray, const QMetaObject*> metaObjects;
    return metaObjects;
}

QHash<QByteArray, quint16>& CObjectFactory::schemas()
{
    static QHash<QByteArray, quint16> schemas;
    return schemas;
}

bool CObjectFactory::isRegistered(const QByteArray& className)
{
    if (const auto factory = s_viewNodeFactory.lock(); factory && factory->supportsType(viewTypeName(className)))
        return true;
    if (const auto factory = s_viewNodeComponentFactory.lock();
        factory && factory->supportsType(plainTypeName(className)))
        return true;
    if (const auto factory = s_generatorFactory.lock(); factory && factory->supportsType(plainTypeName(className)))
        return true;
    if (helperConstructor(className))
        return true;
    // value() yields a null constructor for an unknown name and, unlike operator[], adds no entry
    // to the table.
    return constructors().value(className) != nullptr;
}

const QMetaObject* CObjectFactory::findMetaObject(const QByteArray& className)
{
    if (const auto factory = s_viewNodeFactory.lock())
        if (const QMetaObject* metaObject = factory->getMetaObject(viewTypeName(className)))
            return metaObject;
    if (const auto factory = s_viewNodeComponentFactory.lock())
        if (const QMetaObject* metaObject = factory->getMetaObject(plainTypeName(className)))
            return metaObject;
    if (const auto factory = s_generatorFactory.lock())
        if (const QMetaObject* metaObject = factory->getMetaObject(plainTypeName(className)))
            return metaObject;
    // A helper without a meta object does not end the search; the registered classes are still
    // asked.
    if (const HelperConstructor* helper = helperConstructor(className); helper && helper->metaObject)
        return helper->metaObject;
    return metaObjectPtrs().value(className);
}

// A null result from one source passes the question on, so a name that one source cannot build may
// still be created by a later one.
QObject* CObjectFactory::createRawObject(const QByteArray& className)
{
    if (const auto factory = s_viewNodeFactory.lock())
        if (QObject* object = factory->createLegacyNode(viewTypeName(className)))
            return object;
    if (const auto factory = s_viewNodeComponentFactory.lock())
        if (QObject* object = factory->createLegacyComponent(plainTypeName(className)))
            return object;
    if (const auto factory = s_generatorFactory.lock())
        if (QObject* object = factory->createLegacyDrillforge(plainTypeName(className)))
            return object;
    if (const HelperConstructor* helper = helperConstructor(className))
        if (QObject* object = helper->constructor())
            return object;
    const Constructor constructor = constructors().value(className);
    return constructor ? constructor() : nullptr;
}

std::shared_ptr<QObject> CObjectFactory::CreateObject(const QByteArray& className)
{
    if (const auto factory = s_viewNodeFactory.lock()) {
        // A view node is used only when it is a Qt object as well; the result shares its ownership.
        const std::shared_ptr<JXV::worksheet::view::INode> node = factory->createNode(viewTypeName(className));
        // The returned pointer addresses the QObject part but counts as an owner of the node. A
        // node that is no QObject is released at the end of this block and the search goes on.
        if (auto* object = dynamic_cast<QObject*>(node.get()))
            return std::shared_ptr<QObject>(node, object);
    }
    // Reached only when the view factory gave no QObject, so a view node of the same name takes
    // precedence over this exception.
    if (const auto factory = s_generatorFactory.lock(); factory && factory->supportsType(plainTypeName(className)))
        JXV_THROW(JXV::BaseException, "Trying to create object '" + className.toStdString() +
                                          "' - generator cannot be cast to QObject");
    if (const HelperConstructor* helper = helperConstructor(className))
        if (QObject* object = helper->constructor())
            return std::shared_ptr<QObject>(object);
    if (const Constructor constructor = constructors().value(className))
        if (QObject* object = constructor())
            return std::shared_ptr<QObject>(object);
    return {};
}

// An unknown name gives 0, which is also a legitimate schema, so 0 does not tell whether the class
// exists; isRegistered does.
quint16 CObjectFactory::schemaForClass(const QByteArray& className) { return schemas().value(className); }

// Looks only at the sources set from outside; classes in the constructors() table do not count.
bool CObjectFactory::hasHostSources()
{
    return !s_viewNodeFactory.expired() || !s_viewNodeComponentFactory.expired() || !s_generatorFactory.expired()
           || !s_helperConstructorMap.empty();
}
