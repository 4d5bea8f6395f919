#pragma once

#include <Trovia/TroviaExport.h>

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariantMap>

#include <optional>

namespace JXV::trovia {

// The metadata of package.json's top-level object, keyed by IAssetPackage's constants.
JXV_TROVIA_EXPORT QVariantMap readPackageJson(const QJsonObject& root);
// The metadata of asset.xml's root element "assetPackage".
JXV_TROVIA_EXPORT QVariantMap readAssetXml(const QDomElement& root);

// A JSON number with a whole value inside the int range; anything else gives 0.
int wholeNumber(const QJsonValue& value);

// asset.xml's document, decoded as UTF-8 up to its first zero byte and parsed without namespaces.
// On a parse failure, or for a document type declaration, logs the line, column and reason as a
// warning with the caller's source and function and the file's name, and gives nothing; so it does
// for XML nested too deep ("Refused the asset XML file ...").
std::optional<QDomDocument> parseAssetXml(const QByteArray& bytes, const QString& fileName, const char* sourceFile,
                                          const char* function);

} // namespace JXV::trovia
