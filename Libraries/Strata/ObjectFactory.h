// CObjectFactory, the process-wide authority on the binary archive's class names.
#pragma once

#include <Strata/StrataExport.h>

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace JXV::worksheet::view {
class INodeFactory;
class INodeComponentFactory;
} // namespace JXV::worksheet::view

namespace JXV::drillforge::view {
class IDrillforgeFactory;
} // namespace JXV::drillforge::view

// The process-wide authority on the binary archive's class names: whether a name is known, its meta
// object and schema, and new instances. It asks, in this order, the view node factory, the view
// node-component factory and the generator-view factory the host hands it, the host's helper
// constructors, and last the classes that registered themselves when their library loaded.
// Everything is static and defined once, in this library, so every library of the process shares it.
class STRATA_EXPORT CObjectFactory
{
public:
    using Constructor = QObject* (*)();

    struct HelperConstructor
    {
        const QMetaObject* metaObject = nullptr;
        std::function<QObject*()> constructor;
    };

    // Enters a class when its library loads: one static instance per class, named
    // _ObjFactoryInstance_ followed by the class name.
    template <class T>
    struct Registrator
    {
        Registrator(const char* className, quint16 schema) { registerClass<T>(className, schema); }
    };

    // Set and filled by the host before it reads archives; held weakly, so an expired factory is skipped.
    static std::weak_ptr<JXV::worksheet::view::INodeFactory> s_viewNodeFactory;
    static std::weak_ptr<JXV::worksheet::view::INodeComponentFactory> s_viewNodeComponentFactory;
    static std::weak_ptr<JXV::drillforge::view::IDrillforgeFactory> s_generatorFactory;
    static std::map<std::string, HelperConstructor> s_helperConstructorMap;

    // Class names are 8-bit text.
    static bool isRegistered(const QByteArray& className);
    static const QMetaObject* findMetaObject(const QByteArray& className);
    // A new object without parent, owned by the caller; null when no source makes one.
    static QObject* createRawObject(const QByteArray& className);
    // A new shared object; empty when no source makes one. Throws BaseException for a name the
    // generator-view factory serves: generator views are never shared objects.
    static std::shared_ptr<QObject> CreateObject(const QByteArray& className);
    // The registered schema, 0 for a name without one.
    static quint16 schemaForClass(const QByteArray& className);
    // Whether the host handed in a factory or a helper constructor; without, the registered
    // classes alone answer every lookup.
    static bool hasHostSources();

    template <class T>
    static QObject* constructorHelper()
    {
        return new T();
    }

    // A later registration of the same name replaces the earlier one.
    template <class T>
    static void registerClass(const char* className, quint16 schema)
    {
        const QByteArray name(className);
        constructors().insert(name, &constructorHelper<T>);
        schemas().insert(name, schema);
        metaObjectPtrs().insert(name, &T::staticMetaObject);
    }

    static QHash<QByteArray, Constructor>& constructors();
    static QHash<QByteArray, const QMetaObject*>& metaObjectPtrs();
    static QHash<QByteArray, quint16>& schemas();
};
