#include "HostProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHostIn;

namespace {

// Pictures in the user content's data folder of a fresh home.
QString homeWithPictures(const QTemporaryDir& home, const QStringList& names)
{
    const QString data = home.path() + "/.local/share/Velmora/UserContent/2023_2/Data";
    QDir().mkpath(data);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const QString& name : names)
        picture.save(data + '/' + name + ".png");
    return home.path();
}

TEST(HostContentSearch, PrintsTheHitsOfTheKeywordSearch)
{
    QTemporaryDir home;
    const QString folder = homeWithPictures(home, {"red-apple", "green-apple", "pear"});
    // The picture service is down: the search answers all the same.
    const HostRun run = runHostIn(folder, {"-search", "apple xy"},
                                  {{"VELMORA_PIXABAY_URL", QStringLiteral("http://127.0.0.1:9/api/")}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Keywords: apple\n2 hits\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  red-apple (IMAGE_CONTENT_TYPE)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  green-apple (IMAGE_CONTENT_TYPE)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("pear"), std::string::npos) << run.out;
}

TEST(HostContentSearch, ServicesListTheSearchesAndTheirSources)
{
    QTemporaryDir home;
    const HostRun run = runHostIn(home.path(), {"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* id : {"CONTENT_SEARCH_AL_ID", "CONTENT_ONLINE_SEARCH_AL_ID", "ASSET_PACKAGES_SOURCE",
                           "ASSET_PREVIEW_PACKAGES_SOURCE", "PIXABAY_SOURCE", "ALL_ONLINE_SOURCES",
                           "QV_CONTENT_SEARCH_FILTER_FACTORY_ID", "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID",
                           "QV_DOCUMENT_CONTENT_FACTORY_ID", "QV_OWN_CONTENT_POSTPROCESSOR_ID", "CONTENT_MIGRATOR"})
        EXPECT_NE(run.out.find(std::string("  ") + id + "\n"), std::string::npos) << id << "\n" << run.out;
}

} // namespace
