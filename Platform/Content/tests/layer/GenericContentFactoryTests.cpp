/*
 * Checks how GenericContentFactory answers for a file by asking the content factories it finds
 * under given ids in an object registry. One test fills the registry with small suffix factories,
 * adds and removes them while the generic factory is in use, and compares the answers row by row.
 * Another has registerObject fill a registry for five factory ids and checks which file names the
 * generic factory found there accepts.
 */
#include "../ContentTestSupport.h"

#include <Content/impl/GenericContentFactory.h>

#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

// C linkage carries no parameter types, so a signature here that differs from the definition would
// still link; keep the two in step by hand.
extern "C" void registerObject(const std::string& id, std::shared_ptr<JXV::IObjectRegistry> registry);

namespace JXV::content {
namespace {

// Handles one suffix and counts the questions it was asked.
class SuffixFactory : public IContentFactory, public AbstractRegisteredObject
{
public:
    SuffixFactory(QString suffix, std::string type) : m_suffix(std::move(suffix)), m_type(std::move(type)) {}

    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override
    {
        return canCreateContent(path, strict) ? m_type : std::string(UNDEFINED_CONTENT_TYPE);
    }
    // A null path is refused before its suffix is read. The comparison is case sensitive and the
    // strict flag is ignored, which is why c.PNG counts as unhandled in the rows below.
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool) const override
    {
        ++asked;
        return path && path->suffix() == m_suffix;
    }
    bool createContent(ContentList&, const std::shared_ptr<FileSystem::IPath>& path,
                       const std::shared_ptr<FileSystem::IPath>&) const override
    {
        // Counts only calls whose path matched, so a factory that was passed over stays at 0.
        // Nothing is added to the content list.
        made += canCreateContent(path, false) ? 1 : 0;
        return canCreateContent(path, false);
    }

    mutable int asked = 0;
    mutable int made = 0;

private:
    QString m_suffix;
    std::string m_type;
};

TEST(GenericContentFactory, TheFirstKindThatHandlesAFileAnswersForIt)
{
    auto registry = std::make_shared<ObjectRegistry>();
    auto pictures = std::make_shared<SuffixFactory>("png", "IMAGE_CONTENT_TYPE");
    auto sounds = std::make_shared<SuffixFactory>("wav", "AUDIO_CONTENT_TYPE");
    registry->addRegisteredObject("PICTURES", pictures);
    // NOT_SERVED has no object in the registry at any time, so each unhandled file also shows that
    // such an id is passed over.
    const GenericContentFactory generic(registry, {"PICTURES", "SOUNDS", "NOT_SERVED"});
    // A kind registered after the generic factory was made still takes part.
    registry->addRegisteredObject("SOUNDS", sounds);

    const struct
    {
        const char* file;
        bool handled;
        const char* type;
    } rows[] = {
        {"/folder/a.png", true, "IMAGE_CONTENT_TYPE"},
        {"/folder/b.wav", true, "AUDIO_CONTENT_TYPE"},
        {"/folder/c.PNG", false, UNDEFINED_CONTENT_TYPE},
        {"/folder/notes.txt", false, UNDEFINED_CONTENT_TYPE},
        {"/folder/noSuffix", false, UNDEFINED_CONTENT_TYPE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(generic.canCreateContent(test::pathOf(row.file), false), row.handled);
        EXPECT_EQ(generic.contentType(test::pathOf(row.file), false), row.type);
    }
    EXPECT_FALSE(generic.canCreateContent(nullptr, false));

    ContentList contents;
    EXPECT_TRUE(generic.createContent(contents, test::pathOf("/folder/b.wav"), nullptr));
    // Both counts together show that the creation went to the matching factory alone, although
    // PICTURES stands first in the id list.
    EXPECT_EQ(pictures->made, 0);
    EXPECT_EQ(sounds->made, 1);

    // A kind that is gone is skipped; with the registry gone nothing is handled.
    registry->addRegisteredObject("SOUNDS", nullptr);
    EXPECT_FALSE(generic.canCreateContent(test::pathOf("/folder/b.wav"), false));
    EXPECT_TRUE(generic.canCreateContent(test::pathOf("/folder/a.png"), false));
    // Drops the test's own pointer. Had the generic factory kept the registry alive, a.png would
    // still be handled, as it was just before.
    registry.reset();
    EXPECT_FALSE(generic.canCreateContent(test::pathOf("/folder/a.png"), false));
}

TEST(GenericContentFactory, TheContentLayerServesItOverPicturesAndSounds)
{
    auto registry = std::make_shared<ObjectRegistry>();
    for (const char* id : {"IMAGE_CONTENT_FACTORY_ID", "AUDIO_CONTENT_FACTORY_ID", "FONT_CONTENT_FACTORY_ID",
                           "TEXT_CONTENT_FACTORY_ID", GenericContentFactory::ID})
        registerObject(id, registry);
    const auto generic = registry->getObject<IContentFactory>(GenericContentFactory::ID);
    ASSERT_TRUE(generic);
    for (const char* file : {"/f/a.png", "/f/b.jpg", "/f/c.svg", "/f/d.tiff", "/f/e.wav", "/f/f.mp3"})
        EXPECT_TRUE(generic->canCreateContent(test::pathOf(file), false)) << file;
    // Texts and fonts are contents too, but never the user's own.
    for (const char* file : {"/f/a.exe", "/f/b", "/f/c.jxvState", "/f/d.txt", "/f/e.ttf"})
        EXPECT_FALSE(generic->canCreateContent(test::pathOf(file), false)) << file;
}

} // namespace
} // namespace JXV::content
