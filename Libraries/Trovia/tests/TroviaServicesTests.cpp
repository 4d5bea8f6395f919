/*
 * Calls the library's entry function with service ids and checks what it leaves in an object
 * registry. The fixture registers a configuration, five content factories and a post-processor,
 * but no language manager or localization, so the first test shows that a package factory can be
 * made without those two. The second test replaces one needed service at a time and expects a
 * refusal.
 */
#include "TroviaTestSupport.h"

#include <Core/LibraryEntry.h>
#include <Core/impl/ObjectRegistry.h>

using namespace JXV;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

// A content factory standing for one the registry serves; it makes nothing.
class NamedFactory : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    std::string contentType(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return {}; }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return false; }
};

class TroviaRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry->addRegisteredObject(IApplicationConfiguration::ID, std::make_shared<ApplicationConfiguration>());
        for (const char* id : {"AUDIO_CONTENT_FACTORY_ID", "FONT_CONTENT_FACTORY_ID", "IMAGE_CONTENT_FACTORY_ID",
                               "QV_STORY_CONTENT_FACTORY_ID", "TEXT_CONTENT_FACTORY_ID"})
            registry->addRegisteredObject(id, std::make_shared<NamedFactory>());
        registry->addRegisteredObject("QV_CONTENT_POSTPROCESSOR_ID", std::make_shared<RecordingPostProcessor>());
    }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
};

TEST_F(TroviaRegistration, ServesThePackageFactoryWithoutOptionalServices)
{
    const auto entry = libraryEntryContaining(reinterpret_cast<const void*>(&enablePackage));
    // A fatal assertion, because the entry is called through this pointer right below.
    ASSERT_NE(entry, nullptr);
    entry("ASSET_PACKAGE_FACTORY_ID", registry);
    const auto factory = registry->getObjectIfAvailable<content::IContentFactory>("ASSET_PACKAGE_FACTORY_ID");
    ASSERT_TRUE(factory);
    EXPECT_TRUE(std::dynamic_pointer_cast<AssetPackageFactory>(factory));
    EXPECT_EQ(factory->contentType(pathOf("/x/a.jxap-preview"), false), "ASSET_PACKAGE_CONTENT_TYPE");
    EXPECT_EQ(factory->contentType(pathOf("/x/a.JXAP"), false), content::UNDEFINED_CONTENT_TYPE);
    // An id it does not serve registers nothing.
    entry("NO_SUCH_ID", registry);
    EXPECT_FALSE(registry->getObjectIfAvailable<IRegisteredObject>("NO_SUCH_ID"));
}

TEST_F(TroviaRegistration, RegistersNothingWhenARequiredServiceIsMissing)
{
    const auto entry = libraryEntryContaining(reinterpret_cast<const void*>(&enablePackage));
    ASSERT_NE(entry, nullptr);
    for (const char* id : {"QV_CONTENT_POSTPROCESSOR_ID", "QV_STORY_CONTENT_FACTORY_ID"}) {
        SCOPED_TRACE(id);
        // GoogleTest has already run SetUp once; running it again puts valid services back under
        // the id spoilt in the previous round, so only the current id is wrong.
        SetUp();
        // A service of another kind under the id is as good as none.
        registry->addRegisteredObject(id, std::make_shared<PrefixLocalization>());
        // PrefixLocalization is neither a post-processor nor a content factory, so a lookup by the
        // wanted type finds nothing although the id is taken. The exception must leave no
        // half-made package factory behind.
        EXPECT_THROW(entry("ASSET_PACKAGE_FACTORY_ID", registry), BaseException);
        EXPECT_FALSE(registry->getObjectIfAvailable<IRegisteredObject>("ASSET_PACKAGE_FACTORY_ID"));
    }
}

} // namespace
