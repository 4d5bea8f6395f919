/*
 * Runs the host as a separate program over a temporary home and reads its exit status and printed
 * text. The search test first fills that home with a small picture store, then checks which
 * picture names the keyword search prints. The service test starts from an empty home and checks
 * that the service list pairs the expected ids with the expected classes. In both, the temporary
 * folder has to outlive the run, because its destructor deletes the files the host reads.
 */
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHostIn;

namespace {

// The user's own pictures in a fresh home, as the user content store keeps them: each file named by
// its checksum in the data folder, described in the store's "Contents.json".
QString homeWithPictures(const QTemporaryDir& home, const QStringList& names)
{
    // The path has to match the folder the host derives from its home, down to the version part;
    // with any other path the store is not found and the search has no hits.
    const QString store = home.path() + "/.local/share/Velmora/UserContent/2023_2";
    QDir().mkpath(store + "/Data");
    QJsonArray contents;
    int shade = 0;
    for (const QString& name : names) {
        QImage picture(4, 4, QImage::Format_RGB32);
        // Each picture gets its own red, 40, 80, 120 and so on, so that the PNG bytes and their
        // checksums differ. Equal pictures would share one checksum and overwrite each other's
        // file. Six names reach 240; a seventh would ask for 280, beyond the 255 a colour channel
        // takes.
        picture.fill(QColor(++shade * 40, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString checksum = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        // The file object ends with each turn of the loop, which closes it and puts the bytes on
        // disk before the host starts.
        QFile file(store + "/Data/" + checksum + ".png");
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        contents.append(QJsonObject{{"checksum", checksum}, {"suffix", "png"}, {"type", "IMAGE_CONTENT_TYPE"}, {"name", name}});
    }
    QFile description(store + "/Contents.json");
    description.open(QIODevice::WriteOnly);
    // Written last, when the list holds an entry for each picture; the file is closed as the
    // function returns.
    description.write(QJsonDocument(QJsonObject{{"formatVersion", 1}, {"contents", contents}}).toJson());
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
    // The input was "apple xy", but only "apple" is reported as a keyword, so the two-letter word
    // neither counts nor narrows the hits.
    EXPECT_NE(run.out.find("Keywords: apple\n2 hits\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  red-apple (IMAGE_CONTENT_TYPE)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  green-apple (IMAGE_CONTENT_TYPE)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("pear"), std::string::npos) << run.out;
}

TEST(HostContentSearch, ServicesListEveryLibraryServiceWithItsClass)
{
    QTemporaryDir home;
    const HostRun run = runHostIn(home.path(), {"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::pair<const char*, const char*> served[] = {
        {"ASSET_PACKAGE_FACTORY_ID", "JXV::trovia::AssetPackageFactory"},
        {"ASSET_PACKAGE_MANAGER_ID", "JXV::trovia::AssetPackageManager"},
        {"CONTENT_MIGRATOR", "JXV::Migration::Migrator"},
        {"CONTENT_ONLINE_SEARCH_AL_ID", "JXV::content::AL::ContentOnlineSearchAL"},
        {"CONTENT_SEARCH_AL_ID", "JXV::content::AL::ContentSearchAL"},
        {"CONTENT_SERVER_WRAPPER_ID", "JXV::trovia::ContentServerWrapper"},
        {"PERSISTENT_USER_CONTENT_SOURCE_MANAGER", "JXV::content::ContentSourceManager"},
        {"USER_CONTENT_MANAGER_ID", "JXV::content::al::UserContentManager"},
        {"USER_CONTENT_MIGRATOR", "JXV::content::al::UserContentMigrator"},
        {"USER_CONTENT_MIGRATOR_2021", "JXV::content::al::UserContentMigrator2021"},
        {"USER_CONTENT_MIGRATOR_2023", "JXV::content::al::UserContentMigrator2023"},
        {"QV_CONTENT_POSTPROCESSOR_ID", "JXV::trovia::TroviaPostProcessor"},
        {"QV_CONTENT_SEARCH_FILTER_FACTORY_ID", "JXV::ObjectPrototypeFactory<JXV::content::IContentSearchFilter>"},
        {"QV_CONTENT_SOURCE_FACTORY_ID", "JXV::trovia::TroviaSourceFactory"},
        {"QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID",
         "JXV::ObjectPrototypeFactory<JXV::content::IOnlineContentSourceAdapter>"},
        {"QV_OWN_CONTENT_POSTPROCESSOR_ID", "JXV::trovia::QvOwnContentPostProcessor"},
        {"QV_STORY_CONTENT_FACTORY_ID", "JXV::trovia::QvStoryContentFactory"},
        {"QV_DOCUMENT_CONTENT_FACTORY_ID", "JXV::trovia::QvDocumentContentFactory"},
        // What the user content services take from the host.
        {"USER_CONTENT_SOURCE", "JXV::content::SimpleContentSource"},
        {"RECENT_EXTERNAL_CONTENT_SOURCE", "JXV::content::al::RecentExternalContentSource"},
    };
    // The two spaces before the id and the bracket after it keep ids apart that begin alike:
    // USER_CONTENT_MIGRATOR must not be found inside USER_CONTENT_MIGRATOR_2021.
    for (const auto& [id, type] : served)
        EXPECT_NE(run.out.find(std::string("  ") + id + " (" + type + ")\n"), std::string::npos) << id << "\n" << run.out;
    // For these ids only the presence is checked; their class may change without failing the test.
    for (const char* id : {"ASSET_PACKAGES_SOURCE", "ASSET_PREVIEW_PACKAGES_SOURCE", "PIXABAY_SOURCE", "ALL_ONLINE_SOURCES",
                           "DISAPPEARING_FILES_HANDLER"})
        EXPECT_NE(run.out.find(std::string("  ") + id + " ("), std::string::npos) << id << "\n" << run.out;
    // The manager started over the fresh home's user content folder.
    EXPECT_NE(run.out.find("User content manager:\nUser groups:\n"), std::string::npos) << run.out;
}

} // namespace
