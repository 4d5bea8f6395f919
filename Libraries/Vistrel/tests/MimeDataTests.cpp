/*
 * Checks how utils::copyMimeData rebuilds mime data without the excluded formats, and how the path
 * helpers decide whether mime data names an image. The copy tests fill a source, copy it and
 * compare formats and bytes; the caller owns the copy. The path test writes pictures into a
 * temporary folder, because the answer depends on the file being there, and then puts each way of
 * filling the data through both the general and the local check with one shared path factory.
 */
#include "ImageGenerator.h"

#include <Vistrel/Utils.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace JXV::uibase {
namespace {

std::shared_ptr<FileSystem::IPathFactory> pathFactory()
{
    return std::make_shared<FileSystem::PathFactory>(std::make_shared<FileSystem::PathProvider>());
}

TEST(CopyMimeDataTest, CopiesAllButTheExcludedFormatsAndNamesPlatformFormatsByTheirQuotedName)
{
    QMimeData source;
    source.setData(QStringLiteral("text/plain"), "plain");
    source.setData(QStringLiteral("text/html"), "<b>html</b>");
    source.setData(QStringLiteral("application/x-qt-windows-mime;value=\"FileName\""), "name");
    // The prefix is matched whatever its case, and a name that lacks its closing quote runs to the
    // end of the format, which gives "Unclosed".
    source.setData(QStringLiteral("APPLICATION/X-QT-image;value=\"Unclosed"), "unclosed");
    // With no quote there is no name to take out, so this format is copied under its full text.
    source.setData(QStringLiteral("application/x-qt-noquote"), "plain qt");
    const std::unique_ptr<QMimeData> copy(utils::copyMimeData(&source, {QStringLiteral("text/plain")}));

    const std::vector<std::pair<QString, QByteArray>> expected = {
        {"text/html", "<b>html</b>"}, {"FileName", "name"}, {"Unclosed", "unclosed"},
        {"application/x-qt-noquote", "plain qt"}};
    for (const auto& [format, data] : expected)
        EXPECT_EQ(copy->data(format), data) << format.toStdString();
    EXPECT_FALSE(copy->hasFormat(QStringLiteral("text/plain")));
}

TEST(CopyMimeDataTest, ManyFormatsAndLongNamesAreCopiedWhole)
{
    QMimeData source;
    for (int i = 0; i < 10000; ++i)
        source.setData(QStringLiteral("application/x-test-%1").arg(i), QByteArray::number(i));
    const QString longName = QStringLiteral("application/x-qt-\"") + QString(1 << 20, QLatin1Char('n'));
    source.setData(longName, "long");
    std::vector<QString> excluded;
    for (int i = 0; i < 10000; i += 2)
        excluded.push_back(QStringLiteral("application/x-test-%1").arg(i));
    const std::unique_ptr<QMimeData> copy(utils::copyMimeData(&source, excluded));
    // Of the 10000 numbered formats the 5000 even ones are excluded; the 5000 odd ones and the
    // long name make 5001.
    EXPECT_EQ(copy->formats().size(), 5001);
    EXPECT_EQ(copy->data(QString(1 << 20, QLatin1Char('n'))), QByteArray("long"));
    // A null source gives an empty object, not a null pointer, so the result can be used without a
    // check.
    const std::unique_ptr<QMimeData> none(utils::copyMimeData(nullptr, {}));
    EXPECT_TRUE(none->formats().isEmpty());
}

TEST(MimeDataPathTest, ImagePathsFromUrlsAndText)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("a.png"));
    const QString capitals = folder.filePath(QStringLiteral("b.PNG"));
    const QString text = folder.filePath(QStringLiteral("c.txt"));
    ASSERT_TRUE(test::writeGeneratedPng(png, QSize(2, 2), Qt::blue));
    ASSERT_TRUE(test::writeGeneratedPng(capitals, QSize(2, 2), Qt::blue));
    // The same generator writes this file, so only its suffix sets it apart from a.png.
    ASSERT_TRUE(test::writeGeneratedPng(text, QSize(2, 2), Qt::blue));
    const auto factory = pathFactory();

    struct Case
    {
        const char* what;
        std::function<void(QMimeData&)> fill;
        bool image;
        bool localImage;
    };
    // The two flags differ in one case: the URL of an existing PNG given as text names an image,
    // yet does not count as a local one. A suffix in capitals or a missing file fails both checks.
    const std::vector<Case> cases = {
        {"local png", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(png)}); }, true, true},
        {"suffix in capitals", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(capitals)}); }, false, false},
        {"not a picture", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(text)}); }, false, false},
        {"missing file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(folder.filePath("x.png"))}); }, false, false},
        {"text only", [&](QMimeData& d) { d.setText(QUrl::fromLocalFile(png).toString()); }, true, false},
        {"invalid text", [&](QMimeData& d) { d.setText(QStringLiteral("http://[::1")); }, false, false},
        {"nothing", [](QMimeData&) {}, false, false},
    };
    for (const Case& c : cases) {
        QMimeData data;
        c.fill(data);
        EXPECT_EQ(utils::mimeDataHasImagePath(data, factory), c.image) << c.what;
        EXPECT_EQ(utils::mimeDataHasLocalImagePath(data, factory), c.localImage) << c.what;
    }

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.invalid/p.png"))});
    const auto path = utils::pathFromMimeData(web, factory);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->toString().endsWith(QStringLiteral("p.png"))) << path->toString().toStdString();
}

} // namespace
} // namespace JXV::uibase
