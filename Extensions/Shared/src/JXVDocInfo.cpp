/*
 * Reads a zip-based document: info.json is found, parsed and checked, then the first preview it
 * names is taken from the same archive. load() drives this, with findEntryInArchive locating the
 * entries and entryBytes reading them under a size limit. The syntax version must be at least 1.0
 * and below 2.0. A missing or misshapen info entry, version or preview name makes load() return
 * false, while page count, creator version and categories are optional.
 */
#include <Shared/JXVDocInfo.h>

#include <QIODevice>

#include <KZip>
#include <KArchiveDirectory>
#include <KArchiveFile>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace JxvShared {

namespace {

// Leading white space, an optional sign, then digits up to the first other character; no digits
// gives 0 and values beyond 32 bits saturate.
qint32 leadingInteger(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // 2147483648 is let through because a minus sign makes it the lowest qint32. Stopping
        // beyond it also keeps a long run of digits from overflowing the 64-bit value.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    return static_cast<qint32>(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

struct Version
{
    qint32 majorNumber = 0;
    qint32 minorNumber = 0;
};

struct VersionAndBound
{
    Version version;
    Version bound;
};

std::optional<Version> splitVersion(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Exactly one dot is required, so "1" and "1.0.0" are no versions. The parts themselves are
    // read leniently: " +1.7x" gives 1 and 7.
    if (parts.size() != 2)
        return std::nullopt;
    return Version{leadingInteger(parts[0]), leadingInteger(parts[1])};
}

// Both texts "major.minor", or none.
std::optional<VersionAndBound> versionAndBound(const QString& version, const QString& bound)
{
    const auto v = splitVersion(version);
    const auto b = splitVersion(bound);
    if (!v || !b)
        return std::nullopt;
    return VersionAndBound{*v, *b};
}

// The entry's bytes when its directory size is within limit and all of them can be read.
std::optional<QByteArray> entryBytes(const KArchiveFile& entry, qint64 limit)
{
    // Tested before a device is created, so an entry that declares too much is not inflated at
    // all.
    if (entry.size() < 0 || entry.size() > limit)
        return std::nullopt;
    std::unique_ptr<QIODevice> device(entry.createDevice());
    if (!device)
        return std::nullopt;
    // Never more than the directory promises, whatever the compressed stream would expand to.
    QByteArray bytes = device->read(entry.size());
    // An entry that yields less than its declared size counts as damaged and is not handed on in
    // part.
    if (bytes.size() != entry.size())
        return std::nullopt;
    return bytes;
}

// Takes a number or a text: 3.9 gives 3, "12 pages" gives 12, and a missing value or another JSON
// type gives 0.
qint32 pageCountOf(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // Clamped before the cast, because converting a double outside the qint32 range is
        // undefined.
        return static_cast<qint32>(std::clamp<double>(number, std::numeric_limits<qint32>::min(),
                                                       std::numeric_limits<qint32>::max()));
    }
    if (value.isString())
        return leadingInteger(value.toString());
    return 0;
}

} // namespace

std::unique_ptr<JXVDocInfo> JXVDocInfo::initWithUrl(const QUrl& url)
{
    if (url.isEmpty())
        return nullptr;
    return std::unique_ptr<JXVDocInfo>(new JXVDocInfo(url));
}

// Not the opposite of isVersionLessThan: when either text is malformed, as with "1", both return
// false.
bool JXVDocInfo::isVersionAtLeast(const QString& version, const QString& minimiumVersion)
{
    const auto pair = versionAndBound(version, minimiumVersion);
    if (!pair || pair->version.majorNumber < pair->bound.majorNumber)
        return false;
    // A smaller major number has been ruled out above, so a larger one decides alone: 2.0 is at
    // least 1.5 although 0 is below 5.
    return pair->version.majorNumber > pair->bound.majorNumber || pair->version.minorNumber >= pair->bound.minorNumber;
}

bool JXVDocInfo::isVersionLessThan(const QString& version, const QString& maximumVersion)
{
    const auto pair = versionAndBound(version, maximumVersion);
    if (!pair)
        return false;
    // Minor numbers compare as integers, not as decimal fractions: 1.9 is less than 1.19.
    return pair->version.majorNumber < pair->bound.majorNumber ||
           (pair->version.majorNumber == pair->bound.majorNumber && pair->version.minorNumber < pair->bound.minorNumber);
}

// The entry belongs to the archive, so the pointer may be used only while the archive stays open.
// Names are case-sensitive, and a folder's name gives null.
const KArchiveFile* JXVDocInfo::findEntryInArchive(const KArchive& archive, const QString& withFileName)
{
    const KArchiveDirectory* directory = archive.directory();
    if (!directory || withFileName.isEmpty())
        return nullptr;
    // Walk the name's parts one by one: no part may be empty, "." or "..", so only the entry of
    // exactly that name is found.
    const QStringList parts = withFileName.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return nullptr;
        const KArchiveEntry* entry = directory->entry(part);
        if (!entry)
            return nullptr;
        // The last part must be a file and each earlier one a directory; these checks are what
        // make the two static_casts valid.
        if (i + 1 == parts.size())
            return entry->isFile() ? static_cast<const KArchiveFile*>(entry) : nullptr;
        if (!entry->isDirectory())
            return nullptr;
        directory = static_cast<const KArchiveDirectory*>(entry);
    }
    return nullptr;
}

bool JXVDocInfo::load()
{
    KZip archive(m_urlRef.toLocalFile());
    if (!archive.open(QIODevice::ReadOnly))
        return false;

    const KArchiveFile* infoEntry = findEntryInArchive(archive, QStringLiteral("info.json"));
    if (!infoEntry)
        return false;
    const std::optional<QByteArray> infoBytes = entryBytes(*infoEntry, INFO_LIMIT);
    if (!infoBytes)
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*infoBytes, &error);
    // A top-level array also parses without an error, so being an object is tested separately.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject info = document.object();

    const QJsonValue syntax = info.value(QStringLiteral("SyntaxVersion"));
    // Only a JSON string counts: a bare number such as 1.5 leaves the version unset and ends the
    // load.
    m_syntaxVersion = syntax.isString() ? std::optional<QString>(syntax.toString()) : std::nullopt;
    // The test for a value has to come first, since the two comparisons dereference it.
    if (!m_syntaxVersion || !isVersionAtLeast(*m_syntaxVersion, QStringLiteral("1.0")) ||
        !isVersionLessThan(*m_syntaxVersion, QStringLiteral("2.0")))
        return false;

    const QJsonValue previews = info.value(QStringLiteral("Previews"));
    if (!previews.isArray())
        return false;
    const QJsonArray previewNames = previews.toArray();
    // Only the first name matters; later ones are not tried when its entry is missing.
    if (previewNames.isEmpty() || !previewNames.first().isString())
        return false;
    const KArchiveFile* previewEntry = findEntryInArchive(archive, previewNames.first().toString());
    if (!previewEntry)
        return false;
    // A preview that is too large or too short leaves no image but does not fail the load, so the
    // caller reports a missing image and not a bad header.
    m_pImageData = entryBytes(*previewEntry, PREVIEW_LIMIT);

    // toObject() gives an empty object for a missing or mistyped value, so the chained lookups
    // need no checks of their own.
    m_pageCount = pageCountOf(info.value(QStringLiteral("Statistics")).toObject().value(QStringLiteral("PageCount")));
    const QJsonValue appVersion = info.value(QStringLiteral("Creator")).toObject().value(QStringLiteral("AppVersion"));
    m_documentVersion = appVersion.isString() ? std::optional<QString>(appVersion.toString()) : std::nullopt;
    const QJsonValue categories =
        info.value(QStringLiteral("Metadata")).toObject().value(QStringLiteral("TemplateCategories"));
    // Anything but an array leaves the tags as they were, while an empty array sets an empty text.
    // An element that is no string joins as empty: ["a", 5, "b"] gives "a, , b".
    if (categories.isArray()) {
        QStringList texts;
        for (const QJsonValue& category : categories.toArray())
            texts << category.toString();
        m_tags = texts.join(QStringLiteral(", "));
    }
    return true;
}

} // namespace JxvShared
