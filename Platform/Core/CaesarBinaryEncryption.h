// The byte scrambler that shifts each byte by the key byte at its position, the key repeating.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IEncryption.h>

#include <QByteArray>
#include <QString>

namespace JXV {

// Shifts each byte by the key byte at its position (the key repeating). It scrambles; it does not
// protect against anyone who has the program. An empty key text still shifts by a fixed amount.
class JXV_CORE_EXPORT CaesarBinaryEncryption : public IEncryption
{
public:
    explicit CaesarBinaryEncryption(const QString& key);

    void encrypt(char* data, std::int64_t size, std::int64_t offset) const override;
    void decrypt(char* data, std::int64_t size, std::int64_t offset) const override;

private:
    QByteArray m_shifts;
};

} // namespace JXV
