// A library of its own, loaded by the library handler beside the archive tests.
#include "ArchivePluginItem.h"

#include <Strata/BinaryArchive.h>
#include <Strata/ObjectFactory.h>

#include <Core/IObjectRegistry.h>

void CPluginItem::serialize(CBinaryArchive& archive)
{
    if (archive.operationMode() == CBinaryArchive::Write)
        archive << m_nValue;
    else
        archive >> m_nValue;
}

static const CObjectFactory::Registrator<CPluginItem> _ObjFactoryInstance_CPluginItem("CPluginItem", 3);

// It serves no ids; the handler only needs its entry.
JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
