#pragma once
// Package files with a given product id and version, zipped at test time and placed in folders.

#include "TroviaTestSupport.h"

#include <QFile>

namespace JXV::trovia::test {

// The package description of a product, as a legacy asset.xml (its version stays text: "1.10").
inline QByteArray assetXmlOf(int productId, const QString& version, const QString& title = QStringLiteral("Pack"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<assetPackage xmlVersion=\"1\">"
                          "<description><title>%1</title></description>"
                          "<product><productId>%2</productId><version>%3</version></product></assetPackage>")
        .arg(title)
        .arg(productId)
        .arg(version)
        .toUtf8();
}

// Zips package files of given products and versions; the bytes can be placed anywhere.
class PackageMaker
{
public:
    QByteArray bytesOf(int productId, const QString& version, const QString& title = QStringLiteral("Pack"))
    {
        // Each package of another size: the archive cache knows a file by its path, size and time.
        const QString file = m_folder.zip(QStringLiteral("p.jxap"),
                                          {{QStringLiteral("asset.xml"), assetXmlOf(productId, version, title)},
                                           {QStringLiteral("pad.txt"), QByteArray(++m_made, 'x')}});
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // The package written as folder/name.
    QString place(const QString& folder, const QString& name, int productId, const QString& version = "1")
    {
        const QString target = folder + QLatin1Char('/') + name;
        writeFile(target, bytesOf(productId, version));
        return target;
    }

private:
    PackageFolder m_folder;
    int m_made = 0;
};

} // namespace JXV::trovia::test
