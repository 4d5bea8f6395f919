/*
 * Implements the objects that the archive tests write and read back. Each serialize that stores
 * data picks its direction from the archive's mode and must keep the same field order both ways.
 * The registrators at the end make the classes known to the object factory by name and schema
 * before the tests run.
 */
#include "ArchiveTestObjects.h"

#include <Strata/ObjectFactory.h>

#include <QBuffer>

#include <stdexcept>

int CCounted::s_nLive = 0;
int CPlainQObject::s_nLive = 0;

CCounted::CCounted() { ++s_nLive; }

CCounted::~CCounted() { --s_nLive; }

int CCounted::live() { return s_nLive; }

void CItem::serialize(CBinaryArchive& archive)
{
    // Noted in both directions, before any field is transferred.
    m_nSchemaSeen = archive.objectSchema();
    if (archive.operationMode() == CBinaryArchive::Write)
        archive << m_nA << m_nB;
    else
        archive >> m_nA >> m_nB;
}

void CChain::serialize(CBinaryArchive& archive)
{
    // The pointer may be null here; on reading, reset also frees whatever the link held before.
    if (archive.operationMode() == CBinaryArchive::Write)
        archive << m_pNext.get();
    else
        m_pNext.reset(archive.readObject(QStringLiteral("CSerializableObject")));
}

void CNode::serialize(CBinaryArchive& archive)
{
    if (archive.operationMode() == CBinaryArchive::Write) {
        // The count goes ahead of the children because the reader needs it to know how many
        // follow.
        archive << m_nValue << static_cast<quint32>(m_children.size());
        for (const CSerializableObject* child : m_children)
            archive << child;
        return;
    }
    quint32 count = 0;
    archive >> m_nValue >> count;
    // The status check stops a count larger than the data from looping on after the archive has
    // failed.
    for (quint32 i = 0; i < count && archive.status() == QDataStream::Ok; ++i)
        m_children.append(archive.readObject(QStringLiteral("CSerializableObject")));
}

void CThrowing::serialize(CBinaryArchive& archive)
{
    // Writing succeeds, so a test can first produce an archive that then fails on reading.
    if (archive.operationMode() == CBinaryArchive::Read)
        throw std::runtime_error("serialize failed");
}

QByteArray writeArchive(const QList<const CSerializableObject*>& objects)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    CBinaryArchive archive(device, CBinaryArchive::Write, 0, 0, 0);
    for (const CSerializableObject* object : objects)
        archive << object;
    return device.data();
}

static const CObjectFactory::Registrator<CItem> _ObjFactoryInstance_CItem("CItem", 2);
static const CObjectFactory::Registrator<CEmpty> _ObjFactoryInstance_CEmpty("CEmpty", 0);
static const CObjectFactory::Registrator<CChain> _ObjFactoryInstance_CChain("CChain", 0);
static const CObjectFactory::Registrator<CNode> _ObjFactoryInstance_CNode("CNode", 7);
static const CObjectFactory::Registrator<CThrowing> _ObjFactoryInstance_CThrowing("CThrowing", 0);
static const CObjectFactory::Registrator<CPlainQObject> _ObjFactoryInstance_CPlainQObject("CPlainQObject", 0);
// One class under three names: its meta object still says CFromRegistered, so a test can tell that
// the registered table answered.
static const CObjectFactory::Registrator<CFromRegistered> _ObjFactoryInstance_RegisteredName("RegisteredName", 4);
static const CObjectFactory::Registrator<CFromRegistered> _ObjFactoryInstance_ComponentName("ComponentName", 4);
static const CObjectFactory::Registrator<CFromRegistered> _ObjFactoryInstance_Everywhere("Everywhere", 4);
