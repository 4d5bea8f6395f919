#include "TroviaTestSupport.h"

#include <Trovia/impl/ContentSearchFilterCompareVersion.h>

#include <Content/ISimpleContentSource.h>
#include <Content/ISourcedContent.h>
#include <Content/LocalFileSystemContentSource.h>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

std::shared_ptr<content::IContentSource> asSource(const std::shared_ptr<content::IContentSource>& source) { return source; }

// A package needing a newer application: its pictures know it as their source, so the version
// filter judges them by the package's minimum version.
TEST(SourcedContent, PackagePicturesAreJudgedByTheirPackagesMinimumVersion)
{
    PackageFolder folder;
    const PackageServices services;
    const QString file = folder.zip(
        "Pkg.jxap", {{"package.json", R"({"description": {"title": "Pkg"}, "productID": 7,
                                          "product": {"minJxvVersion": "2024.1"}})"},
                     {"resources/animals/cat.png", pngOf(2, 2)}, {"resources/animals/dog.png", pngOf(2, 2)}});
    // The installed-package folder lists the package; the package lists its pictures.
    const auto installed = std::make_shared<content::LocalFileSystemContentSource>(
        QStringLiteral("Installed"), pathOf(QFileInfo(file).absolutePath()), false, true,
        std::vector<std::shared_ptr<content::IContentFactory>>{services.factory},
        std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    installed->init();
    ASSERT_EQ(installed->contents().size(), 1u);
    const auto package = std::dynamic_pointer_cast<AssetPackage>(installed->contents()[0]);
    ASSERT_TRUE(package);
    EXPECT_EQ(content::contentSourceOf(*package), asSource(installed));
    // The folder source loaded its package with it.
    ASSERT_EQ(namesOf(package->contents()), QStringList({"cat", "dog"}));

    const struct
    {
        const char* reference;
        bool passes;
    } cases[] = {{"2023.1", false}, {"2024.0.9", false}, {"2024.1", true}, {"2025", true}};
    for (const auto& [reference, passes] : cases) {
        SCOPED_TRACE(reference);
        const ContentSearchFilterCompareVersion filter{Version(QString::fromLatin1(reference))};
        for (const auto& picture : package->contents()) {
            EXPECT_EQ(content::contentSourceOf(*picture), asSource(package));
            EXPECT_EQ(filter.check(picture), passes);
        }
    }
}

// The user's pictures in a folder source: the folder is their source while it lists them; a second
// source listing them meanwhile does not take them over.
TEST(SourcedContent, FolderPicturesBelongToTheFolderWhileItListsThem)
{
    QTemporaryDir dir;
    for (const char* name : {"cat.png", "dog.png"})
        writeFile(dir.path() + '/' + name, pngOf(2, 2));
    const auto configuration = std::make_shared<ApplicationConfiguration>();
    const auto folder = std::make_shared<content::LocalFileSystemContentSource>(
        QStringLiteral("OwnPictures"), pathOf(dir.path()), true, false,
        std::vector<std::shared_ptr<content::IContentFactory>>{std::make_shared<content::ImageContentFactory>(configuration)},
        std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    folder->init();
    const content::ContentList pictures = folder->contents();
    ASSERT_EQ(pictures.size(), 2u);
    const auto recent = std::make_shared<content::SimpleContentSource>(QStringLiteral("Recent"));
    for (const auto& picture : pictures) {
        EXPECT_EQ(content::contentSourceOf(*picture), asSource(folder));
        recent->addContent(picture);
        EXPECT_EQ(content::contentSourceOf(*picture), asSource(folder));
    }

    folder->removeContents({pictures[0]});
    EXPECT_EQ(content::contentSourceOf(*pictures[0]), nullptr);
    EXPECT_EQ(content::contentSourceOf(*pictures[1]), asSource(folder));
    // A source that drops a content another one stamped leaves the stamp alone.
    recent->removeContents({pictures[1]});
    EXPECT_EQ(content::contentSourceOf(*pictures[1]), asSource(folder));
    const auto again = std::make_shared<content::SimpleContentSource>(QStringLiteral("Again"));
    again->addContent(pictures[0]);
    EXPECT_EQ(content::contentSourceOf(*pictures[0]), asSource(again));

    // A source gone is no source any more.
    {
        const auto brief = std::make_shared<content::SimpleContentSource>(QStringLiteral("Brief"));
        again->removeContents({pictures[0]});
        brief->addContent(pictures[0]);
        EXPECT_EQ(content::contentSourceOf(*pictures[0]), asSource(brief));
    }
    EXPECT_EQ(content::contentSourceOf(*pictures[0]), nullptr);
}

} // namespace
