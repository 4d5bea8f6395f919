/*
 * Loads a table of tooltip records from one JSON file, keeps it in memory and writes it back after
 * a change. The constructor reads the file at once through restoreData, which picks the plain or
 * the enciphered reader by the file's suffix; both yield a root object that tableFromRoot turns
 * into the table. adaptData merges changes into that table and calls storeData, which writes the
 * text made by toJsonText. Enciphered files can be read but not written back: storeData throws for
 * them.
 */
#include <Vistrel/AdvancedToolTips/FileBasedAdvancedToolTipDataSource.h>

#include <Core/BaseException.h>
#include <Core/EncryptionFactory.h>
#include <Core/FileSystem/IPath.h>
#include <Core/JsonUtils.h>

#include <QJsonDocument>

namespace JXV {

namespace {

// Built once as the library loads: the stored text and two digits.
QString obfuscationKey()
{
    constexpr const char* stored = "Vm7qT2xLr9EfKc4WbZ1nHs8YdP3gUa6J";
    constexpr int digits = 42;
    return QString::fromLatin1(stored) + QString::number(digits);
}

const char* const videoKey = "localVideoFile";
const char* const webLinkKey = "webLink";
const char* const previewKey = "previewFile";

} // namespace

// Set by dynamic initialisation, so encipher and decipher must not run from the static
// initialisers of another translation unit, where this string may still be empty.
const QString FileBasedAdvancedToolTipDataSource::s_ENCRYPTION_KEY = obfuscationKey();

FileBasedAdvancedToolTipDataSource::FileBasedAdvancedToolTipDataSource(std::shared_ptr<FileSystem::IPath> sourceFile)
    : m_sourceFile(std::move(sourceFile))
{
    restoreData();
}

FileBasedAdvancedToolTipDataSource::~FileBasedAdvancedToolTipDataSource() = default;

IAdvancedToolTipDataSource::SourceState FileBasedAdvancedToolTipDataSource::state() const { return m_state; }

nod::connection FileBasedAdvancedToolTipDataSource::connectStateChanged(std::function<void(SourceState)> slot) const
{
    return m_stateChanged.connect(std::move(slot));
}

const AdvancedToolTipTable& FileBasedAdvancedToolTipDataSource::data() const { return m_table; }

// Setting the current state again emits nothing. The member changes before the signal, so a slot
// that asks state() sees the new value.
void FileBasedAdvancedToolTipDataSource::setState(SourceState state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_stateChanged.emit(state);
}

std::shared_ptr<FileSystem::IPath> FileBasedAdvancedToolTipDataSource::sourceFile() const { return m_sourceFile; }

// A null or missing file means Offline, while a folder leaves state and table alone. The table is
// assigned last, so a reader that throws leaves the old one in place.
void FileBasedAdvancedToolTipDataSource::restoreData()
{
    if (!m_sourceFile || !m_sourceFile->exists()) {
        setState(Offline);
        return;
    }
    if (m_sourceFile->isFolder())
        return;
    // The comparison is case-sensitive: "Data.EJSON" goes to the plain reader.
    const QJsonObject root = m_sourceFile->suffix() == QLatin1String("ejson")
        ? rootOfEncipheredFile(m_sourceFile, m_sourceFile->toString())
        : rootNodeOfJsonFile(m_sourceFile, Version(QStringLiteral("1.0")));
    m_table = tableFromRoot(root);
}

void FileBasedAdvancedToolTipDataSource::storeData()
{
    if (m_sourceFile && m_sourceFile->name().endsWith(QLatin1String(".ejson")))
        JXV_THROW(BaseException, "Trying to save a unencrypted AdvancedToolTipData.ejson!");
    if (!m_sourceFile || !m_sourceFile->write(toJsonText(m_table)))
        JXV_THROW(BaseException, "The advanced tooltip data file '"
                                     + (m_sourceFile ? m_sourceFile->toString() : QString()).toStdString()
                                     + "' could not be written");
}

// The merge comes before the write, so when storeData throws, the changes are already in the table
// although the file lacks them. Removing an id the table does not hold does nothing.
void FileBasedAdvancedToolTipDataSource::adaptData(const AdvancedToolTipTable& changes)
{
    for (const auto& [id, record] : changes) {
        if (record.isEmpty())
            m_table.erase(id);
        else
            m_table[id] = record;
    }
    storeData();
}

QByteArray FileBasedAdvancedToolTipDataSource::toJsonText(const AdvancedToolTipTable& table)
{
    QJsonObject root;
    for (const auto& [id, record] : table) {
        // Only records with no field at all are left out; a field that is present but an empty
        // string is still written.
        if (record.isEmpty())
            continue;
        QJsonObject object;
        if (record.localVideoFile)
            object.insert(QLatin1String(videoKey), *record.localVideoFile);
        if (record.webLink)
            object.insert(QLatin1String(webLinkKey), *record.webLink);
        if (record.previewFile)
            object.insert(QLatin1String(previewKey), *record.previewFile);
        // QJsonObject keeps its keys sorted, so the text does not depend on the table's own order.
        root.insert(id, object);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

AdvancedToolTipTable FileBasedAdvancedToolTipDataSource::tableFromRoot(const QJsonObject& root)
{
    AdvancedToolTipTable table;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A value that is no object becomes an empty one, so {"b": 5} gives a record "b" without
        // fields, which the next write drops.
        const QJsonObject object = it.value().toObject();
        AdvancedToolTipData record;
        const auto readField = [&object](const char* key, std::optional<QString>& field) {
            // Absent and empty stay apart: a missing key leaves the field unset, while a number
            // such as 12 turns into a present but empty string.
            if (object.contains(QLatin1String(key)))
                field = object.value(QLatin1String(key)).toString();
        };
        readField(videoKey, record.localVideoFile);
        readField(webLinkKey, record.webLink);
        readField(previewKey, record.previewFile);
        table[it.key()] = record;
    }
    return table;
}

QByteArray FileBasedAdvancedToolTipDataSource::encipher(const QByteArray& plain)
{
    return EncryptionFactory().encrypt(IEncryptionFactory::CAESAR_BINARY_KIND, s_ENCRYPTION_KEY, plain);
}

QByteArray FileBasedAdvancedToolTipDataSource::decipher(const QByteArray& enciphered)
{
    return EncryptionFactory().decrypt(IEncryptionFactory::CAESAR_BINARY_KIND, s_ENCRYPTION_KEY, enciphered);
}

// Each failure to get the bytes has its own reason in the exception: NotFound for a null, missing
// or folder path, TooBig for the size and NoAccess when the read yields nothing.
QJsonObject FileBasedAdvancedToolTipDataSource::rootOfEncipheredFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                                     const QString& name)
{
    // Bounded like the plain reader: a bigger file is refused before it is read.
    if (!file || !file->exists() || file->isFolder())
        throw FileLoadException(FileLoadError{FileLoadReason::NotFound, {}, {}}, name.toStdString(),
                                FileLoadException::UNDEFINED_FILE_TYPE);
    if (file->size() > MAX_JSON_DOCUMENT_BYTES)
        throw FileLoadException(FileLoadError{FileLoadReason::TooBig, {}, {}}, name.toStdString(),
                                FileLoadException::UNDEFINED_FILE_TYPE);
    const auto bytes = file->readAll(MAX_JSON_DOCUMENT_BYTES + 1);
    if (!bytes)
        throw FileLoadException(FileLoadError{FileLoadReason::NoAccess, {}, {}}, name.toStdString(),
                                FileLoadException::UNDEFINED_FILE_TYPE);
    Version read;
    return rootNodeOfJsonBlob(std::make_shared<QByteArray>(decipher(*bytes)), name, Version(QStringLiteral("1.0")), read);
}

} // namespace JXV
