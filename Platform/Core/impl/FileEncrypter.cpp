/*
 * Makes scrambled copies of files and restores plain ones from them, in pieces, so memory use
 * follows the chunk size and not the file size. A scrambled file is a 48-byte header (mark, plain
 * length, SHA-256 of the plain bytes) followed by a payload as long as the plain data.
 * FileEncrypter chooses the target path, then streams the bytes through the encryption object it
 * holds, passing each piece's offset so that the key position carries over from piece to piece.
 * Restoring checks mark and length before it writes and the hash after the last byte. Failures are
 * thrown as BaseException.
 */
#include <Core/BaseException.h>
#include <Core/CaesarBinaryEncryption.h>
#include <Core/FileEncrypter.h>
#include <Core/FileSystem/FileWriting.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace JXV {

namespace {

// Fills bytes 0 to 7 of the header. The length field is read and written at offset 8 and the hash
// at 16, so a mark of another size would shift the layout.
const QByteArray scrambleMark("VLMSCR01", 8);

// Used when the key text is empty, so every installation without a key agrees.
constexpr char defaultShift = 0x5b;

std::string text(const QString& value) { return value.toStdString(); }

// SHA-256 through libcrypto, which uses the processor's hashing instructions where it has them: the
// hash of a backup of half a gigabyte must not cost more than copying it.
class Sha256
{
public:
    // The deleter has to be handed over here because its type is a plain function pointer, which
    // has no usable default.
    Sha256() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
    {
        if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1)
            JXV_THROW(BaseException, "SHA-256 is not available");
    }
    void addData(const char* data, std::int64_t size)
    {
        if (EVP_DigestUpdate(m_context.get(), data, static_cast<std::size_t>(size)) != 1)
            JXV_THROW(BaseException, "SHA-256 failed");
    }
    // Finalising ends the context: call this once, after the last addData. The digest is first
    // given room for the largest hash libcrypto knows, then cut to the length it reports, 32 bytes
    // for SHA-256.
    QByteArray result()
    {
        QByteArray digest(EVP_MAX_MD_SIZE, '\0');
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(m_context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
            JXV_THROW(BaseException, "SHA-256 failed");
        digest.truncate(static_cast<int>(length));
        return digest;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
};

// Reads up to size bytes into buffer, retrying short reads; gives the number read (less only at the
// end of the data or on an error).
std::int64_t readFully(QIODevice& input, char* buffer, std::int64_t size)
{
    // One read may return less than was asked without being at the end, so only zero or a negative
    // result stops the loop. Callers compare the count with what they wanted, as an error is not
    // told apart from the end here.
    std::int64_t done = 0;
    while (done < size) {
        const qint64 got = input.read(buffer + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

// Copies size bytes from input to output piece by piece through one buffer, each piece changed in
// place by transform (given its offset in the stream) first; gives the number of bytes written.
std::int64_t streamPieces(QIODevice& input, QIODevice& output, std::int64_t size,
                          const std::function<void(char*, std::int64_t, std::int64_t)>& transform, std::int64_t pieceSize)
{
    // Never larger than the data, and at least one byte so that buffer.data() is a real address
    // even for an empty file. With size 10 and pieceSize 4 the loop handles offsets 0, 4 and 8
    // with lengths 4, 4 and 2.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<std::int64_t>(1, std::min(pieceSize, size))));
    std::int64_t offset = 0;
    while (offset < size) {
        // A source that has shrunk gives a short piece, which is still written, and then a read of
        // zero that ends the loop. The caller sees this as a result smaller than size.
        const std::int64_t length = readFully(input, buffer.data(), std::min(pieceSize, size - offset));
        if (length <= 0)
            break;
        transform(buffer.data(), length, offset);
        // A piece that was not written whole is left out of the returned count, so a refused write
        // also shows as a result below size.
        if (output.write(buffer.data(), length) != length)
            break;
        offset += length;
    }
    return offset;
}

// Adds (or subtracts) the key byte at each position. The key, repeated from the offset's phase to
// about 4 KiB, is applied block by block, so no position needs a division and the loop vectorises.
void shiftBytes(const QByteArray& shifts, char* data, std::int64_t size, std::int64_t offset, bool add)
{
    // An empty key has no period, and the remainder below would divide by zero.
    const std::int64_t period = shifts.size();
    if (size <= 0 || period <= 0)
        return;
    // The pattern holds whole repeats of the key, so each block starts at the same key position as
    // the first. A 3-byte key gives 3 * 1365 = 4095 bytes; a key longer than 4096 bytes is used
    // once at its full length.
    const std::int64_t length = period * std::max<std::int64_t>(1, 4096 / period);
    std::vector<unsigned char> pattern(static_cast<std::size_t>(length));
    // Starts the pattern at the key byte that belongs to offset. With a 3-byte key and a piece at
    // offset 4096, 4096 % 3 = 1, so the first byte takes shifts[1], just as if the stream had been
    // handled in one go.
    for (std::int64_t i = 0; i < length; ++i)
        pattern[static_cast<std::size_t>(i)] = static_cast<unsigned char>(shifts[static_cast<int>((offset + i) % period)]);
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    for (std::int64_t start = 0; start < size; start += length) {
        const std::int64_t count = std::min(length, size - start);
        unsigned char* block = bytes + start;
        // The sums wrap modulo 256, which makes subtraction the exact inverse: 250 + 91 is stored
        // as 85, and 85 - 91 gives 250 again. Unsigned bytes keep the narrowing well defined.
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
    // Setting the lowest bit below makes each shift odd and therefore non-zero. Neighbouring key
    // bytes such as 'b' (0x62) and 'c' (0x63) both become 0x63, so keys differing only in that bit
    // give the same output. Changing this step would make existing scrambled files unreadable.
    if (m_shifts.isEmpty())
        m_shifts = QByteArray(1, defaultShift);
    // A zero shift would leave bytes as they are.
    for (char& shift : m_shifts)
        shift = static_cast<char>(static_cast<unsigned char>(shift) | 1u);
}

// Works in place. The offset is the position of data[0] in the plain stream, header not counted;
// decrypt must be given the same one for the same byte.
void CaesarBinaryEncryption::encrypt(char* data, std::int64_t size, std::int64_t offset) const
{
    shiftBytes(m_shifts, data, size, offset, true);
}

void CaesarBinaryEncryption::decrypt(char* data, std::int64_t size, std::int64_t offset) const
{
    shiftBytes(m_shifts, data, size, offset, false);
}

// The chunk size is forced between 4096 bytes and 64 MiB, so a caller passing 0 gets 4096 and the
// piece loops can always advance. The encryption is checked once here, and the other methods use
// it without a test.
FileEncrypter::FileEncrypter(std::shared_ptr<IEncryption> encryption, std::string id, QString encryptedSuffix,
                             std::vector<SuffixPair> suffixPairs, std::int64_t chunkSize)
    : m_encryption(std::move(encryption)), m_id(std::move(id)), m_encryptedSuffix(std::move(encryptedSuffix)),
      m_suffixPairs(std::move(suffixPairs)), m_chunkSize(std::clamp<std::int64_t>(chunkSize, 4096, 64 << 20))
{
    if (!m_encryption)
        JXV_THROW(BaseException, "File encrypter '" + m_id + "' needs a scrambler");
}

// The first pair whose plain suffix matches wins, whatever its case; a suffix without a pair gets
// the general encrypted suffix.
QString FileEncrypter::scrambledSuffixFor(const QString& plainSuffix) const
{
    for (const auto& [plain, scrambled] : m_suffixPairs)
        if (plain.compare(plainSuffix, Qt::CaseInsensitive) == 0)
            return scrambled;
    return m_encryptedSuffix;
}

// The reverse lookup. The general encrypted suffix does not record which plain suffix it replaced,
// so without a matching pair the result is empty and targetPath adds no suffix.
QString FileEncrypter::plainSuffixFor(const QString& scrambledSuffix) const
{
    for (const auto& [plain, scrambled] : m_suffixPairs)
        if (scrambled.compare(scrambledSuffix, Qt::CaseInsensitive) == 0)
            return plain;
    return {};
}

// Gates copyDecrypted. An empty suffix is refused first, since it would otherwise equal an
// m_encryptedSuffix that is itself empty.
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

// Expects a non-null source, which both callers check beforehand. The name and an existing target
// are checked before the folder is created, so a refused call leaves no new folder behind.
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
    return writeScrambled(source, targetFolder, name, overwrite).first;
}

std::shared_ptr<FileSystem::IPath>
FileEncrypter::copyEncryptedAndCheck(const std::shared_ptr<const FileSystem::IPath>& source,
                                     const std::shared_ptr<const FileSystem::IPath>& targetFolder, const QString& name,
                                     bool overwrite) const
{
    // The header comes back from the write, so the check compares the file with what was meant to
    // be stored and not with a value read from that same file.
    const auto [target, header] = writeScrambled(source, targetFolder, name, overwrite);
    checkScrambled(target->toString(), header, source->toString());
    return target;
}

std::pair<std::shared_ptr<FileSystem::IPath>, QByteArray>
FileEncrypter::writeScrambled(const std::shared_ptr<const FileSystem::IPath>& source,
                              const std::shared_ptr<const FileSystem::IPath>& targetFolder, const QString& name,
                              bool overwrite) const
{
    if (!source || !source->isFile())
        JXV_THROW(BaseException, "Nothing to scramble at '" + text(source ? source->toString() : QString()) + "'");
    auto target = targetPath(source, targetFolder, name, scrambledSuffixFor(source->suffix()), overwrite);
    // Matters when overwrite is true: targetPath then accepts an existing target, and a suffix
    // pair mapping to the same suffix could lead back to the source.
    if (target->matches(*source))
        JXV_THROW(BaseException, "A scrambled copy cannot replace its source '" + text(source->toString()) + "'");

    QFile input(source->toString());
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        JXV_THROW(BaseException, "Could not read '" + text(source->toString()) + "'");
    // Fixes how much is copied. Bytes appended to the source later are ignored, while a source
    // that gets shorter fails the comparison with copied.
    const qint64 plainSize = input.size();
    QByteArray header = scrambleMark;
    // The header's hash is known only at the end: room for it first, filled in after the bytes.
    const auto written = FileSystem::writeFile(target->toString(), [&](QIODevice& output) {
        if (output.write(QByteArray(headerSize, '\0')) != headerSize)
            return output.errorString();
        Sha256 hash;
        // The hash must see the piece before encrypt changes it in place, because the header
        // records the plain bytes.
        const std::int64_t copied = streamPieces(input, output, plainSize, [&](char* piece, std::int64_t size, std::int64_t offset) {
            hash.addData(piece, size);
            m_encryption->encrypt(piece, size, offset);
        }, m_chunkSize);
        if (copied != plainSize)
            return QStringLiteral("'%1' could not be read whole").arg(source->toString());
        // Grows the 8-byte mark to 16 bytes, and the next line fills the new ones with the length,
        // lowest byte first: 1000 is stored as E8 03 followed by six zeros. The 32-byte hash then
        // brings the header to 48.
        header.resize(16);
        qToLittleEndian<quint64>(static_cast<quint64>(copied), header.data() + 8);
        header += hash.result();
        if (!output.seek(0) || output.write(header) != headerSize)
            return output.errorString();
        return QString();
    });
    if (!written)
        JXV_THROW(BaseException, "Could not write the scrambled copy '" + text(target->toString()) + "': " +
                                     text(written.cause()));
    return {target, header};
}

void FileEncrypter::checkScrambled(const QString& scrambledPath, const QByteArray& header, const QString& plainPath) const
{
    const std::string failure = "The scrambled copy '" + text(scrambledPath) + "' does not restore to '" + text(plainPath) + "'";
    QFile scrambled(scrambledPath);
    QFile plain(plainPath);
    if (!scrambled.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !plain.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        JXV_THROW(BaseException, failure + ": a file cannot be read");
    const std::int64_t plainSize = plain.size();
    // The header as written (mark, length and the hash taken from the plain bytes as they were
    // scrambled) and every byte after it, deciphered, equal to the plain file's.
    if (scrambled.size() != plainSize + headerSize || scrambled.read(headerSize) != header)
        JXV_THROW(BaseException, failure + ": its header or length differs");
    const std::int64_t pieceSize = std::min(m_chunkSize, std::max<std::int64_t>(1, plainSize));
    std::vector<char> restored(static_cast<std::size_t>(pieceSize));
    std::vector<char> expected(static_cast<std::size_t>(pieceSize));
    for (std::int64_t offset = 0; offset < plainSize;) {
        const std::int64_t length = std::min(pieceSize, plainSize - offset);
        if (readFully(scrambled, restored.data(), length) != length || readFully(plain, expected.data(), length) != length)
            JXV_THROW(BaseException, failure + ": it ends early");
        m_encryption->decrypt(restored.data(), length, offset);
        if (std::memcmp(restored.data(), expected.data(), static_cast<std::size_t>(length)) != 0)
            JXV_THROW(BaseException, failure + ": its bytes differ");
        offset += length;
    }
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
    // Negative for a file shorter than the header, hence the test for it before the length is
    // compared as unsigned.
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
    // The target appears only when every byte is accounted for.
    bool damaged = false;
    const auto written = FileSystem::writeFile(target->toString(), [&](QIODevice& output) {
        Sha256 hash;
        // The reverse order of writeScrambled: decrypt first, then hash, so both sides hash plain
        // bytes.
        const std::int64_t restored = streamPieces(input, output, payload, [&](char* piece, std::int64_t size, std::int64_t offset) {
            m_encryption->decrypt(piece, size, offset);
            hash.addData(piece, size);
        }, m_chunkSize);
        if (restored != payload) {
            // The source ends before its recorded length, or the target refused a write.
            damaged = input.atEnd();
            return damaged ? QStringLiteral("it ends early") : output.errorString();
        }
        damaged = hash.result() != expectedHash;
        return damaged ? QStringLiteral("its checksum does not match") : QString();
    });
    // Tested before written, so that a damaged source is reported as such and not as a failure to
    // write the target.
    if (damaged)
        JXV_THROW(BaseException, "'" + text(source->toString()) + "' is damaged: its checksum does not match");
    if (!written)
        JXV_THROW(BaseException, "Could not write the restored copy '" + text(target->toString()) + "': " +
                                     text(written.cause()));
    return target;
}

} // namespace JXV
