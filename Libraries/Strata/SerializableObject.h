// CSerializableObject, the base of every object stored in the binary archive.
#pragma once

#include <Strata/StrataExport.h>

#include <QMetaObject>
#include <QObject>

class CBinaryArchive;

// Base of every object stored in the binary archive. The archive knows a class by the name of its
// meta object, so derived classes declare Q_OBJECT and stay in the global namespace.
class STRATA_EXPORT CSerializableObject : public QObject
{
    Q_OBJECT

public:
    explicit CSerializableObject(QObject* parent = nullptr);
    ~CSerializableObject() override;

    // Writes or reads the object's own data, as the archive's operation mode says.
    virtual void serialize(CBinaryArchive& archive);

    // Whether the object's class is metaObject or derives from it.
    bool isKindOf(const QMetaObject* metaObject) const;

    // A new object without parent; the caller owns it.
    static CSerializableObject* createObject();
};
