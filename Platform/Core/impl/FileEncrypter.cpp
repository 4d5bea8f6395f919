#include <Core/BaseException.h>
#include <Core/CaesarBinaryEncryption.h>
#include <Core/FileEncrypter.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <vector>

namespace JXV {

namespace {

const QByteArray scrambleMark("VLMSCR01", 8);

// Used when the key text is empty, so every installation without a key agrees.
constexpr char defaultShift = 0x5b;

std::string text(const QString& value) { return value.toStdString(); }

// Copies size bytes from input to output piece by piece, each piece changed in place by transform
// (given its offset in the stream) first; gives the number of bytes written.
std::int64_t streamPieces(QIODevice& input, QIODevice& output, std::int64_t size,
                          const std::function<void(QByteArray&, std::int64_t)>& transform, std::int64_t pieceSize)
{
    std::int64_t offset = 0;
    while (offset < size) {
        QByteArray piece = input.read(std::min(pieceSize, size - offset));
        if (piece.isEmpty())
            break;
        transform(piece, offset);
        if (output.write(piece) != piece.size())
            break;
        offset += piece.size();
    }
    return offset;
}

// Adds (or subtracts) the key byte at each position. The key, repeated from the offset's phase to
// about 4 KiB, is applied block by block, so no position needs a division and the loop vectorises.
void shiftBytes(const QByteArray& shifts, char* data, std::int64_t size, std::int64_t offset, bool add)
{
    const std::int64_t period = shifts.size();
    if (size <= 0 || period <= 0)
        return;
    const std::int64_t length = period * std::max<std::int64_t>(1, 4096 / period);
    std::vector<unsigned char> pattern(static_cast<std::size_t>(length));
    for (std::int64_t i = 0; i < length; ++i)
        pattern[static_cast<std::size_t>(i)] = static_cast<unsigned char>(shifts[static_cast<int>((offset + i) % period)]);
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    for (std::int64_t start = 0; start < size; start += length) {
        const std::int64_t count = std::min(length, size - start);
        unsigned char* block = bytes + start;
        if (add) {
            for (std::int64_t i = 0; i < count; ++i)
                block[i] = static_cast<unsigned char>(block[i] + pattern[static_cast<std::size_t>(i)]);
        } else {
            for (std::int64_t i = 0; i < count; ++i)
                block[i] = static_cast<unsigned char>(block[i] - pattern[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace

CaesarBinaryEncryption::CaesarBinaryEncryption(const QString& key) : m_shifts(key.toUtf8())
{
    if (m_shifts.isEmpty())
        m_shifts = QByteArray(1, defaultShift);
    // A zero shift would leave bytes as they are.
    for (char& shift : m_shifts)
        shift = static_cast<char>(static_cast<unsigned char>(shift) | 1u);
}

void CaesarBinaryEncryption::encrypt(char* data, std::int64_t size, std::int64_t offset) const
{
    shiftBytes(m_shifts, data, size, offset, true);
}

void CaesarBinaryEncryption::decrypt(char* data, std::int64_t size, std::int64_t offset) const
{
    shiftBytes(m_shifts, data, size, offset, false);
}

FileEncrypter::FileEncrypter(std::shared_ptr<IEncryption> encryption, std::string id, QString encryptedSuffix,
                             std::vector<SuffixPair> suffixPairs, std::int64_t chunkSize)
    : m_encryption(std::move(encryption)), m_id(std::move(id)), m_encryptedSuffix(std::move(encryptedSuffix)),
      m_suffixPairs(std::move(suffixPairs)), m_chunkSize(std::clamp<std::int64_t>(chunkSize, 4096, 64 << 20))
{
    if (!m_encryption)
        JXV_THROW(BaseException, "File encrypter '" + m_id + "' needs a scrambler");
}

QString FileEncrypter::scrambledSuffixFor(const QString& plainSuffix) const
{
    for (const auto& [plain, scrambled] : m_suffixPairs)
        if (plain.compare(plainSuffix, Qt::CaseInsensitive) == 0)
            return scrambled;
    return m_encryptedSuffix;
}

QString FileEncrypter::plainSuffixFor(const QString& scrambledSuffix) const
{
    for (const auto& [plain, scrambled] : m_suffixPairs)
        if (scrambled.compare(scrambledSuffix, Qt::CaseInsensitive) == 0)
            return plain;
    return {};
}

bool FileEncrypter::supportsSuffixForDecryption(const QString& suffix) const
{
    if (!m_decryptionEnabled || suffix.isEmpty())
        return false;
    if (suffix.compare(m_encryptedSuffix, Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(m_suffixPairs.begin(), m_suffixPairs.end(), [&suffix](const SuffixPair& pair) {
        return pair.second.compare(suffix, Qt::CaseInsensitive) == 0;
    });
}

std::shared_ptr<FileSystem::IPath> FileEncrypter::targetPath(const std::shared_ptr<const FileSystem::IPath>& source,
                                                             const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                             const QString& name, const QString& suffix,
                                                             bool overwrite) const
{
    if (!targetFolder || targetFolder->isEmpty())
        JXV_THROW(BaseException, "No target folder for the copy of '" + text(source->toString()) + "'");
    const QString base = name.isEmpty() ? source->baseName() : name;
    // The name stays a name: a slash or ".." would leave the target folder.
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) || base == QLatin1String("..")
        || base == QLatin1String("."))
        JXV_THROW(BaseException, "Invalid target name '" + text(base) + "'");
    auto target = targetFolder->child(suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix);
    if (target->exists() && !overwrite)
        JXV_THROW(BaseException, "Target '" + text(target->toString()) + "' exists already");
    if (!targetFolder->exists() && !targetFolder->createFolder())
        JXV_THROW(BaseException, "Target folder '" + text(targetFolder->toString()) + "' could not be made");
    return target;
}

std::shared_ptr<FileSystem::IPath> FileEncrypter::copyEncrypted(const std::shared_ptr<const FileSystem::IPath>& source,
                                                                const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                                const QString& name, bool overwrite) const
{
    if (!source || !source->isFile())
        JXV_THROW(BaseException, "Nothing to scramble at '" + text(source ? source->toString() : QString()) + "'");
    auto target = targetPath(source, targetFolder, name, scrambledSuffixFor(source->suffix()), overwrite);
    if (target->matches(*source))
        JXV_THROW(BaseException, "A scrambled copy cannot replace its source '" + text(source->toString()) + "'");

    QFile input(source->toString());
    if (!input.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "Could not read '" + text(source->toString()) + "'");
    const qint64 plainSize = input.size();
    QSaveFile output(target->toString());
    if (!output.open(QIODevice::WriteOnly))
        JXV_THROW(BaseException, "Could not write '" + text(target->toString()) + "'");
    // The header's hash is known only at the end: room for it first, filled in after the bytes.
    output.write(QByteArray(headerSize, '\0'));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::int64_t copied = streamPieces(input, output, plainSize, [&](QByteArray& piece, std::int64_t offset) {
        hash.addData(piece);
        m_encryption->encrypt(piece.data(), piece.size(), offset);
    }, m_chunkSize);
    QByteArray header = scrambleMark;
    header.resize(16);
    qToLittleEndian<quint64>(static_cast<quint64>(copied), header.data() + 8);
    header += hash.result();
    if (copied != plainSize || !output.seek(0) || output.write(header) != headerSize || !output.commit())
        JXV_THROW(BaseException, "Could not write the scrambled copy '" + text(target->toString()) + "'");
    return target;
}

std::shared_ptr<FileSystem::IPath> FileEncrypter::copyDecrypted(const std::shared_ptr<const FileSystem::IPath>& source,
                                                                const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                                const QString& name, bool overwrite) const
{
    if (!source || !source->isFile())
        JXV_THROW(BaseException, "Nothing to restore at '" + text(source ? source->toString() : QString()) + "'");
    if (!supportsSuffixForDecryption(source->suffix()))
        JXV_THROW(BaseException, "Restoring '" + text(source->toString()) + "' is not enabled for encrypter '" + m_id + "'");

    QFile input(source->toString());
    if (!input.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "Could not read '" + text(source->toString()) + "'");
    const QByteArray header = input.read(headerSize);
    const qint64 payload = input.size() - headerSize;
    if (header.size() != headerSize || !header.startsWith(scrambleMark))
        JXV_THROW(BaseException, "'" + text(source->toString()) + "' is not a scrambled file");
    const quint64 plainSize = qFromLittleEndian<quint64>(header.constData() + 8);
    if (payload < 0 || plainSize != static_cast<quint64>(payload))
        JXV_THROW(BaseException, "'" + text(source->toString()) + "' is damaged: its length does not match");
    const QByteArray expectedHash = header.mid(16);

    auto target = targetPath(source, targetFolder, name, plainSuffixFor(source->suffix()), overwrite);
    if (target->matches(*source))
        JXV_THROW(BaseException, "A restored copy cannot replace its source '" + text(source->toString()) + "'");
    QSaveFile output(target->toString());
    if (!output.open(QIODevice::WriteOnly))
        JXV_THROW(BaseException, "Could not write '" + text(target->toString()) + "'");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::int64_t restored = streamPieces(input, output, payload, [&](QByteArray& piece, std::int64_t offset) {
        m_encryption->decrypt(piece.data(), piece.size(), offset);
        hash.addData(piece);
    }, m_chunkSize);
    // The target appears only when every byte is accounted for.
    if (restored != payload || hash.result() != expectedHash) {
        output.cancelWriting();
        JXV_THROW(BaseException, "'" + text(source->toString()) + "' is damaged: its checksum does not match");
    }
    if (!output.commit())
        JXV_THROW(BaseException, "Could not write the restored copy '" + text(target->toString()) + "'");
    return target;
}

} // namespace JXV
