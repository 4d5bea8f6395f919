/*
 * Gives the base class of archived objects an empty serialize and registers it with the object
 * factory under schema 1.
 */
#include <Strata/SerializableObject.h>

#include <Strata/ObjectFactory.h>

CSerializableObject::CSerializableObject(QObject* parent) : QObject(parent) {}

CSerializableObject::~CSerializableObject() = default;

void CSerializableObject::serialize(CBinaryArchive&) {}

bool CSerializableObject::isKindOf(const QMetaObject* metaObject) const
{
    // False for a null meta object, true for the object's own class.
    return metaObject && this->metaObject()->inherits(metaObject);
}

CSerializableObject* CSerializableObject::createObject() { return new CSerializableObject(); }

static const CObjectFactory::Registrator<CSerializableObject> _ObjFactoryInstance_CSerializableObject("CSerializableObject", 1);
