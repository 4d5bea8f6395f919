#include "SerializableObject.h"

#include "ObjectFactory.h"

CSerializableObject::CSerializableObject(QObject* parent) : QObject(parent) {}

CSerializableObject::~CSerializableObject() = default;

void CSerializableObject::serialize(CBinaryArchive&) {}

bool CSerializableObject::isKindOf(const QMetaObject* metaObject) const
{
    if (!metaObject)
        return false;
    for (const QMetaObject* own = this->metaObject(); own; own = own->superClass())
        if (own == metaObject)
            return true;
    return false;
}

CSerializableObject* CSerializableObject::createObject() { return new CSerializableObject(); }

static const CObjectFactory::Registrator<CSerializableObject> _ObjFactoryInstance_CSerializableObject("CSerializableObject", 1);
