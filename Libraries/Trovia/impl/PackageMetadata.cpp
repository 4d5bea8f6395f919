/*
 * Turns a package's description, product and publisher data, from JSON or XML, into one map with
 * the metadata keys of IAssetPackage. Both readers fill the same kind of map, so its users needn't
 * know the source format, though the two differ in some value types and in which keys are
 * optional. parseAssetXml checks and parses the raw bytes into a document whose root element suits
 * readAssetXml. Bad single values don't stop a reader: they become empty texts, zeros or invalid
 * dates.
 */
#include <Trovia/impl/PackageMetadata.h>

#include <Trovia/IAssetPackage.h>
#include <Trovia/impl/PackagePaths.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>
#include <Core/XmlNesting.h>

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace JXV::trovia {

namespace {

using Keys = IAssetPackage;

// A missing key or a value that isn't a string gives an empty text.
QString text(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

// Exactly "yyyy-MM-dd"; anything else is an invalid date.
QDate exactDate(const QString& text)
{
    // The pattern fixes the number of digits; whether the day exists is left to QDate, so
    // "2021-02-30" passes here and still ends as an invalid date.
    static const QRegularExpression form(QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}\\z"));
    if (!form.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// A leading "yyyy-MM-dd" optionally followed by a time part.
QDate isoDate(const QString& text)
{
    // "2021-03-04T10:15" is cut to "2021-03-04", while "2021-03-045" is refused because its
    // eleventh character is neither "T" nor a space. The time part itself isn't checked.
    if (text.size() > 10 && text.at(10) != QLatin1Char('T') && text.at(10) != QLatin1Char(' '))
        return QDate();
    return exactDate(text.left(10));
}

// A missing child gives an empty text, the same as an empty one; hasChild tells the two apart.
QString childText(const QDomElement& parent, const char* name)
{
    return parent.firstChildElement(QLatin1String(name)).text();
}

bool hasChild(const QDomElement& parent, const char* name)
{
    return !parent.firstChildElement(QLatin1String(name)).isNull();
}

// Surrounding spaces are allowed, but "12a", an empty text or a number too large for int gives 0.
int decimal(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

// Gives 0 for whatever isn't a whole number within int: 3.0 gives 3, while 3.5, the string "3" and
// 2147483648 give 0. The range test must come before the cast, as casting a double that doesn't
// fit is undefined behaviour.
int wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(number);
}

// Title, description, id, version, update date and publisher keys are always set, even if empty.
// The keys inserted under a contains test are left out when the file lacks them, so their absence
// can be told from an empty value.
QVariantMap readPackageJson(const QJsonObject& root)
{
    QVariantMap map;
    const bool hasSyntaxVersion = root.contains(QLatin1String("SyntaxVersion"));

    const QJsonObject description = root.value(QLatin1String("description")).toObject();
    map.insert(Keys::METADATA_KEY_SHORT_TITLE, text(description, "shortTitle"));
    map.insert(Keys::METADATA_KEY_TITLE, text(description, "title"));
    map.insert(Keys::METADATA_KEY_SHORT_DESCRIPTION, text(description, "shortDescription"));
    map.insert(Keys::METADATA_KEY_LONG_DESCRIPTION, text(description, "longDescription"));
    if (description.contains(QLatin1String("packageFamilyName")))
        map.insert(Keys::METADATA_KEY_PACKAGE_FAMILY_NAME, text(description, "packageFamilyName"));

    const QJsonObject product = root.value(QLatin1String("product")).toObject();
    // A root with "SyntaxVersion" keeps id and version inside "product"; without it they stand
    // directly in the root. The other product values are read from "product" in both forms.
    const QJsonObject& idHolder = hasSyntaxVersion ? product : root;
    map.insert(Keys::METADATA_KEY_PRODUCT_UNIQUE_ID, wholeNumber(idHolder.value(QLatin1String("productID"))));
    map.insert(Keys::METADATA_KEY_PRODUCT_VERSION, wholeNumber(idHolder.value(QLatin1String("version"))));
    map.insert(Keys::METADATA_KEY_PRODUCT_UPDATE_DATE, exactDate(text(product, "updateDate")));
    if (product.contains(QLatin1String("author")))
        map.insert(Keys::METADATA_KEY_PRODUCT_AUTHOR, text(product, "author"));
    // Allows a time part after the date, which the update date doesn't.
    if (product.contains(QLatin1String("creationDate")))
        map.insert(Keys::METADATA_KEY_PRODUCT_CREATION_DATE, isoDate(text(product, "creationDate")));
    if (product.contains(QLatin1String("license")))
        map.insert(Keys::METADATA_KEY_PRODUCT_LICENSE, text(product, "license"));
    if (product.contains(QLatin1String("minJxvVersion")))
        map.insert(Keys::METADATA_KEY_PRODUCT_MIN_APP_VERSION, text(product, "minJxvVersion"));
    // A value that isn't a JSON boolean, such as 1, counts as false.
    if (product.contains(QLatin1String("legacyContent")))
        map.insert(Keys::METADATA_KEY_PRODUCT_LEGACY_CONTENT, product.value(QLatin1String("legacyContent")).toBool(false));
    if (product.contains(QLatin1String("visibility")))
        map.insert(Keys::METADATA_KEY_PRODUCT_VISIBILITY, wholeNumber(product.value(QLatin1String("visibility"))));

    const QJsonObject publisher = root.value(QLatin1String("publisher")).toObject();
    map.insert(Keys::METADATA_KEY_PUBLISHER_MAIL, text(publisher, "email"));
    map.insert(Keys::METADATA_KEY_PUBLISHER_NAME, text(publisher, "name"));
    map.insert(Keys::METADATA_KEY_PUBLISHER_URL, text(publisher, "url"));
    return map;
}

// Missing sections are harmless, as a null element yields empty texts. Unlike the JSON reader, it
// always sets author, creation date and license.
QVariantMap readAssetXml(const QDomElement& root)
{
    QVariantMap map;
    const QDomElement description = root.firstChildElement(QStringLiteral("description"));
    map.insert(Keys::METADATA_KEY_TITLE, childText(description, "title"));
    map.insert(Keys::METADATA_KEY_SHORT_TITLE, childText(description, "shortTitle"));
    map.insert(Keys::METADATA_KEY_SHORT_DESCRIPTION, childText(description, "shortDescription"));
    map.insert(Keys::METADATA_KEY_LONG_DESCRIPTION, childText(description, "longDescription"));
    if (hasChild(description, "packageFamilyName"))
        map.insert(Keys::METADATA_KEY_PACKAGE_FAMILY_NAME, childText(description, "packageFamilyName"));

    const QDomElement product = root.firstChildElement(QStringLiteral("product"));
    map.insert(Keys::METADATA_KEY_PRODUCT_AUTHOR, childText(product, "author"));
    map.insert(Keys::METADATA_KEY_PRODUCT_UNIQUE_ID, decimal(childText(product, "productId")));
    // Stays a text here, whereas readPackageJson stores the version as a number.
    map.insert(Keys::METADATA_KEY_PRODUCT_VERSION, childText(product, "version"));
    map.insert(Keys::METADATA_KEY_PRODUCT_CREATION_DATE, exactDate(childText(product, "creationDate")));
    map.insert(Keys::METADATA_KEY_PRODUCT_UPDATE_DATE, exactDate(childText(product, "updateDate")));
    if (hasChild(product, "minJxvVersion"))
        map.insert(Keys::METADATA_KEY_PRODUCT_MIN_APP_VERSION, childText(product, "minJxvVersion"));
    map.insert(Keys::METADATA_KEY_PRODUCT_LICENSE, childText(product, "license"));
    // Written as a number in XML: any nonzero value means true, while a word such as "true" gives
    // 0 and so false.
    if (hasChild(product, "legacyContent"))
        map.insert(Keys::METADATA_KEY_PRODUCT_LEGACY_CONTENT, decimal(childText(product, "legacyContent")) != 0);
    if (hasChild(product, "visibility"))
        map.insert(Keys::METADATA_KEY_PRODUCT_VISIBILITY, decimal(childText(product, "visibility")));

    const QDomElement publisher = root.firstChildElement(QStringLiteral("publisher"));
    map.insert(Keys::METADATA_KEY_PUBLISHER_NAME, childText(publisher, "name"));
    map.insert(Keys::METADATA_KEY_PUBLISHER_URL, childText(publisher, "url"));
    map.insert(Keys::METADATA_KEY_PUBLISHER_MAIL, childText(publisher, "email"));
    return map;
}

// Returns the document, or nothing after logging a warning. The source file and function name are
// the caller's, so the log points to who wanted the file read.
std::optional<QDomDocument> parseAssetXml(const QByteArray& bytes, const QString& fileName, const char* sourceFile,
                                          const char* function)
{
    // Everything from the first zero byte on is dropped before decoding; without a zero byte the
    // whole input is used.
    const int zero = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    const auto warning = [&](int line) { return logAt(Logger::warning(), sourceFile, line, function); };
    // The check runs before setContent, so a text refused for its nesting never reaches the DOM
    // parser. Such a refusal gets its own message; other problems are reported with line and
    // column.
    if (const XmlCheck check = checkOutsideXml(text); check.concernsNesting()) {
        warning(__LINE__) << "Refused the asset XML file " << fileName << ": " << check.problem;
        return std::nullopt;
    } else if (!check.isReadable()) {
        warning(__LINE__) << "Failed to parse asset XML for file at line " << check.line << ", column " << check.column
                          << ". Reason: " << check.problem << " (" << fileName << ")";
        return std::nullopt;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The parser can still reject what passed the check. The false turns namespace processing off.
    if (!document.setContent(text, false, &message, &line, &column)) {
        warning(__LINE__) << "Failed to parse asset XML for file at line " << line << ", column " << column
                          << ". Reason: " << message << " (" << fileName << ")";
        return std::nullopt;
    }
    return document;
}

} // namespace JXV::trovia
