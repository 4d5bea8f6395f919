/*
 * Turns the reply of an update check into notification fields. Error text and an empty reply are
 * settled before any parsing, and the limits are checked before the document is built. A true
 * result does not by itself mean there is an update: an empty reply also gives true and leaves
 * data untouched. The caller therefore passes fresh data and looks at isValid, which is set only
 * at the very end.
 */
#include <Strata/UpdateNotificationData.h>

#include <Core/BaseException.h>
#include <Core/XmlNesting.h>

#include <QDomDocument>

namespace JXV {

namespace {

// An update notice is a few lines: anything far larger or deeper is not one, and is refused before a
// document tree (built recursively) is made of it.
constexpr int kMaxNotificationLength = 64 * 1024;
constexpr int kMaxElementDepth = 32;

// Within the limits and without a document type declaration (whose entities could expand without
// bound).
bool isAcceptableXml(const QString& xml)
{
    // The length is compared first, so an overlong text is not even scanned.
    return xml.size() <= kMaxNotificationLength && checkOutsideXml(xml, kMaxElementDepth).isReadable();
}

QString firstChildText(const QDomElement& parent, const QString& name)
{
    // A missing element gives null nodes down the chain and so an empty string.
    return parent.firstChildElement(name).firstChild().nodeValue();
}

// A missing or non-numeric section counts as 0, so "2.4" compares like "2.4.0".
int versionSection(const QString& version, int index) { return version.section(QLatin1Char('.'), index, index).toInt(); }

} // namespace

bool UpdateNotificationData::setupFromXml(QString xml, UpdateNotificationData& data, int kind, QString& errorMessage,
                                          QString currentVersion)
{
    if (xml.toLower().startsWith(QLatin1String("error:"))) {
        JXV_WARN("Failed to perform update check. Received error message: " + xml.toStdString());
        errorMessage = xml;
        return false;
    }
    if (xml.isEmpty())
        return true;

    QDomDocument document;
    if (!isAcceptableXml(xml) || !document.setContent(xml, false)) {
        errorMessage = QStringLiteral("Failed to parse the update notification string");
        JXV_WARN(errorMessage.toStdString());
        return false;
    }

    const QDomElement root = document.documentElement();
    data.version = root.attribute(QStringLiteral("version"));
    data.informationUrl = firstChildText(root, QStringLiteral("InformationURL"));
    data.downloadUrl = firstChildText(root, QStringLiteral("DownloadURL"));
    data.isMinorPatch = firstChildText(root, QStringLiteral("IsMinorPatch")).trimmed() == QLatin1String("1");
    data.kind = kind;

    // The fields are already filled in here, so a failed call can leave part of a notice in data.
    if (data.version.isEmpty() || data.informationUrl.isEmpty()) {
        errorMessage = QStringLiteral("Retrieved invalid notification fields");
        JXV_WARN(errorMessage.toStdString());
        return false;
    }
    // verifyPatch reads version and isMinorPatch, so both must be set before this call.
    if (data.isMinorPatch && !data.verifyPatch(currentVersion)) {
        JXV_WARN("Server declared update as minor patch although it seems to be a major update. Removed the 'patch' tag.");
        data.isMinorPatch = false;
    }
    data.isValid = true;
    return true;
}

bool UpdateNotificationData::verifyPatch(QString currentVersion) const
{
    if (!isMinorPatch)
        return false;
    // Numbers are compared, not text: from 2.4.9 to 2.4.10 is a patch, to 2.5.0 is not.
    return versionSection(version, 0) == versionSection(currentVersion, 0) &&
           versionSection(version, 1) == versionSection(currentVersion, 1) &&
           versionSection(version, 2) > versionSection(currentVersion, 2);
}

} // namespace JXV
