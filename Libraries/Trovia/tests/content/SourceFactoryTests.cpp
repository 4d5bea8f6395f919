// The library's content sources made from descriptions.

#include "ContentTestSupport.h"

#include <Trovia/impl/AssetPreviewPackageSource.h>
#include <Trovia/impl/MetacomContentSource.h>
#include <Trovia/impl/TroviaSourceFactory.h>

#include <Content/LocalFileSystemContentSource.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

namespace JXV::trovia::test {

namespace {

// Descriptions name their services by registry id, and this struct registers the ones the tests
// need. It must stay alive while a made source is in use, as it also owns the scratch folder and
// the named locations. Each object has its own registry, so a test can change one without touching
// another.
struct Sources
{
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    ScratchFolder folder;
    std::shared_ptr<content::LocalFileSystemContentSource> installed;
    // The path factory holds its named locations weakly.
    std::shared_ptr<FileSystem::PathProvider> locations = std::make_shared<FileSystem::PathProvider>();

    Sources()
    {
        installed = std::make_shared<content::LocalFileSystemContentSource>(
            QStringLiteral("Installed"), folder.path(), true, false,
            std::vector<std::shared_ptr<content::IContentFactory>>{},
            std::vector<std::shared_ptr<content::IContentSourcePostProcessor>>{});
        registry->addRegisteredObject("INSTALLED_PACKAGES", installed);
        // Only the name is tied to a path here; no such folder is created. The Metacom test
        // compares the resulting path and does not need the data file to exist.
        locations->registerPath(QStringLiteral("MetacomStorage"), folder.file(QStringLiteral("metacom")), {});
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, std::make_shared<FileSystem::PathFactory>(locations));
        registry->addRegisteredObject("IMAGE_CONTENT_FACTORY_ID",
                                      std::make_shared<MakingContentFactory>(content::IMAGE_CONTENT_TYPE));
    }

    // The description is taken by value, so adding "Init" does not change the caller's map. A
    // value the caller set for that key is overwritten.
    std::shared_ptr<IRegisteredObject> create(QMap<QString, QVariant> description) const
    {
        description.insert(QStringLiteral("Init"), false);
        return std::make_shared<TroviaSourceFactory>(registry)->createObject(description);
    }
    // "AntagonisticSource" holds the id under which the counterpart is registered, not the
    // source's own name, which is "Installed".
    QMap<QString, QVariant> previewDescription() const
    {
        return {{QStringLiteral("Name"), QStringLiteral("Previews")},
                {QStringLiteral("RootPath"), folder.file(QStringLiteral("previews"))},
                {QStringLiteral("AntagonisticSource"), QStringLiteral("INSTALLED_PACKAGES")}};
    }
};

// Gives an empty text when nothing is thrown, so a comparison with an expected message fails then.
// Only BaseException is caught; another exception passes through and fails the test by itself.
std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const BaseException& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(TroviaSourceFactory, ADescriptionWithoutTypeMakesThePreviewPackageSource)
{
    Sources sources;
    // The cast checks the kind of source, since createObject returns only the common registry
    // interface.
    const auto made = std::dynamic_pointer_cast<AssetPreviewPackageSource>(sources.create(sources.previewDescription()));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), QStringLiteral("Previews"));
    EXPECT_EQ(made->rootPath()->toString(), sources.folder.file(QStringLiteral("previews")));

    // Naming the type outright must lead to the same class as leaving it out, so both ways of
    // describing the source stay usable.
    auto typed = sources.previewDescription();
    typed.insert(QStringLiteral("Type"), QStringLiteral("AssetPreviewPackageSource"));
    EXPECT_TRUE(std::dynamic_pointer_cast<AssetPreviewPackageSource>(sources.create(typed)));
}

TEST(TroviaSourceFactory, TheMetacomSourceReadsTheOutsideCollectionsDataFile)
{
    Sources sources;
    // Every other key of this factory is ignored, the counterpart too.
    const auto made = std::dynamic_pointer_cast<MetacomContentSource>(
        sources.create({{QStringLiteral("Name"), QStringLiteral("Metacom")},
                        {QStringLiteral("Type"), QStringLiteral("MetacomContentSource")},
                        {QStringLiteral("AntagonisticSource"), QStringLiteral("NOT_REGISTERED")}}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), QStringLiteral("Metacom"));
    // The named location "MetacomStorage" is resolved to the scratch folder's "metacom", and the
    // source adds the fixed file name below it.
    EXPECT_EQ(made->databaseFilePath()->toString(),
              sources.folder.file(QStringLiteral("metacom/de.metacom.symbols.metacom-directory-data.json")));
}

TEST(TroviaSourceFactory, UnknownTypesMakeNothing)
{
    Sources sources;
    for (const char* type : {"metacomcontentsource", "assetpreviewpackagesource", "", "LocalFileSystemContentSource"}) {
        auto description = sources.previewDescription();
        description.insert(QStringLiteral("Type"), QLatin1String(type));
        // An unknown type gives null without an exception, unlike the service errors below, so
        // callers have to check the result.
        EXPECT_FALSE(sources.create(description)) << type;
    }
}

TEST(TroviaSourceFactory, MissingServicesRaiseTheRegistrysError)
{
    Sources sources;
    auto withoutCounterpart = sources.previewDescription();
    withoutCounterpart.remove(QStringLiteral("AntagonisticSource"));
    // The counterpart is looked up even when the description does not name one. It therefore fails
    // with the registry's error and does not make a source without a counterpart.
    EXPECT_EQ(errorOf([&] { sources.create(withoutCounterpart); }), "Object '' is registered but empty");

    auto wrongKind = sources.previewDescription();
    wrongKind.insert(QStringLiteral("AntagonisticSource"), QStringLiteral("IMAGE_CONTENT_FACTORY_ID"));
    // Only part of the message is compared, the part that tells a wrong kind of object from an
    // absent one.
    EXPECT_NE(errorOf([&] { sources.create(wrongKind); }).find("is registered but not of the requested type"),
              std::string::npos);

    Sources bare;
    // The member is replaced after the constructor has filled the first registry. The factory is
    // built from the member on each create, so it sees the new registry with nothing in it.
    bare.registry = std::make_shared<ObjectRegistry>();
    EXPECT_EQ(errorOf([&] {
                  bare.create({{QStringLiteral("Type"), QStringLiteral("MetacomContentSource")}});
              }),
              "Object 'IMAGE_CONTENT_FACTORY_ID' is registered but empty");
}

} // namespace JXV::trovia::test
