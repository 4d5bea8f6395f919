/*
 * Checks that a preview file is listed only while no matching installed package is switched on, so
 * 12.jxap-preview disappears while 12.jxap is enabled. Each test places package files in a
 * temporary folder, builds both sources with makeSources, changes the installed side, and reads
 * the listed file names back through shown. Files placed before makeSources are found by the first
 * load, while later ones need an explicit loadContent. A recording post-processor on the preview
 * source tells whether its base loading ran at all.
 */
#include "PackageFilesSupport.h"

#include <Trovia/impl/AssetPreviewPackageSource.h>

#include <Content/ISourcedContent.h>

#include <QTemporaryDir>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

// An installed-package folder and a preview folder, each read by its source.
class PreviewSourceTest : public ::testing::Test
{
protected:
    PreviewSourceTest()
    {
        QDir().mkpath(packagesDir());
        QDir().mkpath(previewsDir());
    }

    QString packagesDir() const { return m_dir.path() + QStringLiteral("/packages"); }
    QString previewsDir() const { return m_dir.path() + QStringLiteral("/previews"); }

    // Called by each test after it has placed its files, not by the constructor, so that the first
    // load finds them. With recursiveInstalled the installed source also finds packages in
    // subfolders.
    void makeSources(bool recursiveInstalled = false)
    {
        installed = std::make_shared<content::LocalFileSystemContentSource>(
            QStringLiteral("Installed"), pathOf(packagesDir()), recursiveInstalled, true,
            std::vector<std::shared_ptr<content::IContentFactory>>{services.factory},
            std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
        // The installed source is loaded first, because the preview source reads the installed
        // state during its own init. In the other order the previews would be loaded before there
        // was anything to hide them.
        installed->init();
        previews = std::make_shared<AssetPreviewPackageSource>(
            QStringLiteral("Previews"), pathOf(previewsDir()), false, true,
            std::vector<std::shared_ptr<content::IContentFactory>>{services.factory},
            std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{counter}, installed);
        previews->init();
    }

    // The file names of the preview source's contents.
    QStringList shown() const
    {
        // Items without a data path are left out.
        QStringList names;
        for (const auto& item : previews->contents())
            if (const auto file = item->dataPath())
                names.push_back(file->name());
        // Sorted so that the expected lists don't depend on the order in which previews were
        // loaded or shown again.
        names.sort();
        return names;
    }

    // The index is a position among the child sources, and at() throws when it is out of range.
    // The cast gives null for a child that can't be switched, and the tests use the result
    // unchecked.
    std::shared_ptr<ISwitchable> installedPackage(int index) const
    {
        return std::dynamic_pointer_cast<ISwitchable>(installed->childSources().at(index));
    }

    // Declared before the sources and so destroyed after them: the folder still exists while they
    // shut down.
    QTemporaryDir m_dir;
    PackageMaker maker;
    PackageServices services;
    // Handed to the preview source only, so its calls count that source's loads and not those of
    // the installed one.
    std::shared_ptr<RecordingPostProcessor> counter = std::make_shared<RecordingPostProcessor>();
    // One test resets this pointer to end the installed source. That works only if the preview
    // source does not keep it alive itself.
    std::shared_ptr<content::LocalFileSystemContentSource> installed;
    std::shared_ptr<AssetPreviewPackageSource> previews;
};

TEST_F(PreviewSourceTest, FollowsInstallingAndSwitchingOfItsPackage)
{
    maker.place(previewsDir(), "12.jxap-preview", 12);
    maker.place(previewsDir(), "13.jxap-preview", 13);
    makeSources();
    // Nothing installed: every preview is shown.
    EXPECT_EQ(shown(), QStringList({"12.jxap-preview", "13.jxap-preview"}));

    // The file arrives after the first load, so the installed source has to be told of it. The
    // preview source gets no call here and must learn of the change from the installed source.
    const QString package = maker.place(packagesDir(), "12.jxap", 12);
    installed->loadContent({pathOf(package)});
    EXPECT_EQ(shown(), QStringList({"13.jxap-preview"}));

    installedPackage(0)->setEnabled(false);
    EXPECT_EQ(shown(), QStringList({"12.jxap-preview", "13.jxap-preview"}));
    installedPackage(0)->setEnabled(true);
    EXPECT_EQ(shown(), QStringList({"13.jxap-preview"}));

    // Removing the package must bring its preview back just as switching it off did.
    installed->removeContent({pathOf(package)});
    EXPECT_EQ(shown(), QStringList({"12.jxap-preview", "13.jxap-preview"}));
}

TEST_F(PreviewSourceTest, PackagesKnowTheSourceThatListsThem)
{
    maker.place(previewsDir(), "12.jxap-preview", 12);
    maker.place(packagesDir(), "13.jxap", 13);
    makeSources();
    ASSERT_EQ(previews->contents().size(), 1u);
    // Shared pointers compare by address, so the answer has to be this very source object, not an
    // equal one.
    EXPECT_EQ(content::contentSourceOf(*previews->contents()[0]), std::shared_ptr<content::IContentSource>(previews));
    ASSERT_EQ(installed->contents().size(), 1u);
    EXPECT_EQ(content::contentSourceOf(*installed->contents()[0]), std::shared_ptr<content::IContentSource>(installed));
}

TEST_F(PreviewSourceTest, ReadsTheInstalledStateWhenItLoads)
{
    maker.place(previewsDir(), "12.jxap-preview", 12);
    maker.place(previewsDir(), "13.jxap-preview", 13);
    maker.place(packagesDir(), "12.jxap", 12);
    maker.place(packagesDir(), "13.jxap", 13);
    makeSources();
    EXPECT_TRUE(shown().isEmpty());
    // Every file hidden: the base loading (and its post-processor) never ran.
    EXPECT_TRUE(counter->calls.empty());

    // Index 1 is 13.jxap here, as the expected name shows. Showing its preview again takes exactly
    // one base load, the first that this source runs.
    installedPackage(1)->setEnabled(false);
    EXPECT_EQ(shown(), QStringList({"13.jxap-preview"}));
    EXPECT_EQ(counter->calls.size(), 1u);
}

TEST_F(PreviewSourceTest, OnlyTheFirstInstalledPackageOfOneBaseNameDecides)
{
    maker.place(previewsDir(), "12.jxap-preview", 12);
    // Two files of the same name need separate folders, hence the recursive search asked for
    // below.
    maker.place(packagesDir() + "/a", "12.jxap", 12);
    maker.place(packagesDir() + "/b", "12.jxap", 12);
    makeSources(true);
    ASSERT_EQ(installed->childSources().size(), 2u);
    EXPECT_TRUE(shown().isEmpty());

    // The second switched off: the first still hides the preview, and a reload keeps it hidden.
    installedPackage(1)->setEnabled(false);
    previews->loadContent({pathOf(previewsDir() + "/12.jxap-preview")});
    EXPECT_TRUE(shown().isEmpty());

    // The first switched off: shown, although the second is switched on again.
    installedPackage(1)->setEnabled(true);
    installedPackage(0)->setEnabled(false);
    EXPECT_EQ(shown(), QStringList({"12.jxap-preview"}));
    previews->loadContent({pathOf(previewsDir() + "/12.jxap-preview")});
    EXPECT_EQ(shown(), QStringList({"12.jxap-preview"}));
}

TEST_F(PreviewSourceTest, ChangesOfPackagesWithoutPreviewAndOfOtherSourcesChangeNothing)
{
    maker.place(previewsDir(), "13.jxap-preview", 13);
    maker.place(packagesDir(), "12.jxap", 12);
    makeSources();
    EXPECT_EQ(shown(), QStringList({"13.jxap-preview"}));
    // Taken after the first load, so that only calls caused by the changes below would make a
    // difference.
    const auto callsBefore = counter->calls.size();

    installedPackage(0)->setEnabled(false);
    installedPackage(0)->setEnabled(true);
    // A source that is not an asset package in either list.
    const auto plain = std::make_shared<content::LocalFileSystemContentSource>(
        QStringLiteral("13"), pathOf(packagesDir()), false, false,
        std::vector<std::shared_ptr<content::IContentFactory>>{},
        std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
    // The source is named 13, like the preview on show, so a match by name alone would touch that
    // preview. The unchanged call count also rules out a reload that ends with the same names.
    previews->sourcesChanged({plain}, {plain});

    EXPECT_EQ(shown(), QStringList({"13.jxap-preview"}));
    EXPECT_EQ(counter->calls.size(), callsBefore);
}

TEST_F(PreviewSourceTest, ShowsEveryPreviewOnceTheInstalledSourceIsGone)
{
    maker.place(previewsDir(), "12.jxap-preview", 12);
    maker.place(packagesDir(), "12.jxap", 12);
    makeSources();
    EXPECT_TRUE(shown().isEmpty());

    // Drops the fixture's reference. The load that follows makes the preview source decide again,
    // now with no installed package to hide 12.
    installed.reset();
    previews->loadContent({pathOf(previewsDir() + "/12.jxap-preview")});
    EXPECT_EQ(shown(), QStringList({"12.jxap-preview"}));
}

} // namespace
