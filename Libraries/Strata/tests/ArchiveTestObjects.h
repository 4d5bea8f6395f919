#pragma once
// The classes the archive tests store. Each counts its live instances, so a test sees that nothing
// it did not take was left behind.

#include <Strata/BinaryArchive.h>
#include <Strata/SerializableObject.h>

#include <QByteArray>
#include <QList>

#include <memory>

class CCounted : public CSerializableObject
{
    Q_OBJECT

public:
    CCounted();
    ~CCounted() override;
    static int live();

private:
    static int s_nLive;
};

// Two 32-bit integers; schema 2.
class CItem : public CCounted
{
    Q_OBJECT

public:
    CItem() = default;
    CItem(qint32 a, qint32 b) : m_nA(a), m_nB(b) {}
    void serialize(CBinaryArchive& archive) override;

    qint32 m_nA = 0;
    qint32 m_nB = 0;
    // The archive's current schema while serialize last ran.
    int m_nSchemaSeen = -2;
};

// Writes nothing; schema 0.
class CEmpty : public CCounted
{
    Q_OBJECT
};

// Owns the one object it refers to, of any class.
class CChain : public CCounted
{
    Q_OBJECT

public:
    void serialize(CBinaryArchive& archive) override;

    std::unique_ptr<CSerializableObject> m_pNext;
};

// A value and references to other objects, which it does not own.
class CNode : public CCounted
{
    Q_OBJECT

public:
    void serialize(CBinaryArchive& archive) override;

    qint32 m_nValue = 0;
    QList<CSerializableObject*> m_children;
};

// Reading always fails.
class CThrowing : public CCounted
{
    Q_OBJECT

public:
    void serialize(CBinaryArchive& archive) override;
};

// Known to the factory, but no serializable object.
class CPlainQObject : public QObject
{
    Q_OBJECT

public:
    CPlainQObject() { ++s_nLive; }
    ~CPlainQObject() override { --s_nLive; }
    static int s_nLive;
};

// One class per source of the object factory, so a result shows which source answered.
class CFromView : public CCounted
{
    Q_OBJECT
};

class CFromComponent : public CCounted
{
    Q_OBJECT
};

class CFromGenerator : public CCounted
{
    Q_OBJECT
};

class CFromHelper : public CCounted
{
    Q_OBJECT
};

class CFromRegistered : public CCounted
{
    Q_OBJECT
};

// The bytes an archive writes for the given top-level objects, in order.
QByteArray writeArchive(const QList<const CSerializableObject*>& objects);
