#pragma once

#include <Strata/SerializableObject.h>

// A class of another library, which registers itself with the object factory as it loads.
class CPluginItem : public CSerializableObject
{
    Q_OBJECT
    Q_PROPERTY(int value MEMBER m_nValue)

public:
    void serialize(CBinaryArchive& archive) override;

    qint32 m_nValue = 0;
};
