/*
 * Calls the library's object registration entry with different ids and checks what ends up in a
 * registry. The helpers find that entry, build a counting registry and supply a stub path factory
 * that decides whether the template folder exists. The behaviour template folder is static state
 * of AbstractBehavior, so tests that may change it set it through a ScopedBehaviorFolder before
 * they register. The last test stands apart and checks the texts Utils::to_string makes from
 * content types and string lists.
 */
#include "BehaviorSupport.h"
#include "SceneTestSupport.h"

#include <Kinetra/IBehaviorSource.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/graphCreation/IInteractiveDocumentExporter.h>
#include <Kinetra/impl/BehaviorSource.h>
#include <Kinetra/impl/Utils.h>

#include <Core/LibraryEntry.h>
#include <Core/testing/CountingRegistry.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// Kinetra's own entry: other libraries of the process export one of the same name.
void registerObject(const std::string& id, const std::shared_ptr<IObjectRegistry>& registry)
{
    // The address of a function inside Kinetra tells the lookup which library is meant. Being
    // static, the result is found once and reused by later calls.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&AbstractBehavior::setBehaviorTemplateFileFolder));
    // A failed assertion returns from this helper only, so the calling test goes on with nothing
    // registered.
    ASSERT_NE(entry, nullptr);
    entry(id, registry);
}

// Makes every path as the real factory would, but with the existence test answering as told.
class PathFactoryStub : public FileSystem::IPathFactory, public AbstractRegisteredObject
{
public:
    explicit PathFactoryStub(bool folderExists) : m_folderExists(folderExists) {}
    std::shared_ptr<FileSystem::IPath> createPath(const QString& text, int option, const Variables& variables) const override
    {
        ++created;
        lastText = text;
        // The missing case still goes through the real factory, with a folder that does not exist,
        // so the caller meets a real missing path and not an invented result. lastText keeps the
        // text asked for, not this substitute.
        return m_folderExists ? FileSystem::PathFactory(nullptr).createPath(text, option, variables)
                              : FileSystem::PathFactory(nullptr).createPath(QStringLiteral("/no/such/folder"), 0, {});
    }

    // Mutable because createPath is const and still has to count its calls.
    mutable int created = 0;
    mutable QString lastText;

private:
    bool m_folderExists;
};

std::shared_ptr<CountingRegistry> registryWith(const std::shared_ptr<FileSystem::IPathFactory>& factory)
{
    auto registry = std::make_shared<CountingRegistry>();
    if (factory)
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, factory);
    // Cleared so that a test sees just the lookups made by the registration itself.
    registry->lookups.clear();
    return registry;
}

// Reading an unset folder may throw, so a KinetraException counts as not set. The capture takes
// the log output of that expected failure.
bool folderIsSet()
{
    try {
        LogCapture quiet;
        return AbstractBehavior::behaviorTemplateFileFolder() != nullptr;
    } catch (const KinetraException&) {
        return false;
    }
}

} // namespace

TEST(KinetraLibraryEntry, BehaviorSourceSetsTheTemplateFolderAndServesNoPrototype)
{
    // Without this reset, a folder left by an earlier test could let the graph check at the end
    // pass.
    ScopedBehaviorFolder none{QString()};
    const auto factory = std::make_shared<PathFactoryStub>(true);
    const auto registry = registryWith(factory);
    registerObject("BEHAVIOR_SOURCE", registry);

    EXPECT_EQ(registry->registeredObjectIds(), (std::vector<std::string>{"BEHAVIOR_SOURCE", "PATH_FACTORY_ID"}));
    // One registration makes two paths, and the later one is the Qt resource folder.
    EXPECT_EQ(factory->created, 2);
    EXPECT_EQ(factory->lastText, ":/behaviors");
    const auto source = registry->getObject<IBehaviorSource>("BEHAVIOR_SOURCE");
    EXPECT_EQ(dynamic_cast<const IRegisteredObject&>(*source).objectID(), "BEHAVIOR_SOURCE");
    LogCapture log;
    // Even the names of an existing behaviour are unknown to the source. Each of the three calls
    // throws and logs one warning, hence the count of 3.
    for (const char* id : {"GotoPage", "GotoPageBehavior", ""})
        EXPECT_EQ(messageOf([&] { source->behavior(id); }), std::string("No behavior for id: '") + id + "' found.");
    EXPECT_EQ(log.warnings().size(), 3u);

    // The behaviours read their templates from the folder now.
    SmallScene scene;
    auto builder = std::make_shared<RecordingGraphBuilder>();
    GotoPageBehavior::create(scene.a, 1)->applyToBehaviorGraph(builder);
    EXPECT_EQ(builder->graphs.size(), 1u);
}

TEST(KinetraLibraryEntry, OtherIdsFetchAndRegisterNothing)
{
    // Ids match exactly: another case, a blank at either end or a trailing newline makes a
    // different id.
    for (const char* id : {"behavior_source", "BEHAVIOR_SOURCE ", " BEHAVIOR_SOURCE", "Interactive_Document_Exporter",
                           "INTERACTIVE_DOCUMENT_EXPORTER\n", "GRAPH_OPTIMIZER", ""}) {
        SCOPED_TRACE(id);
        const auto factory = std::make_shared<PathFactoryStub>(true);
        const auto registry = registryWith(factory);
        registerObject(id, registry);
        EXPECT_EQ(registry->registeredObjectIds(), std::vector<std::string>{"PATH_FACTORY_ID"});
        EXPECT_TRUE(registry->lookups.empty());
        EXPECT_EQ(factory->created, 0);
    }
}

TEST(KinetraLibraryEntry, AMissingFolderOrPathFactoryRegistersNothingAndLeavesTheFolder)
{
    // Starting without a folder lets the folderIsSet check below prove that neither failed
    // registration set one.
    ScopedBehaviorFolder none{QString()};
    {
        const auto registry = registryWith(std::make_shared<PathFactoryStub>(false));
        LogCapture log;
        EXPECT_EQ(messageOf([&] { registerObject("BEHAVIOR_SOURCE", registry); }), "Invalid file path");
        EXPECT_EQ(registry->registeredObjectIds(), std::vector<std::string>{"PATH_FACTORY_ID"});
    }
    {
        const auto registry = registryWith(nullptr);
        LogCapture log;
        // With no factory to fetch, the call throws before the source is added, so the registry
        // stays empty.
        EXPECT_EQ(messageOf([&] { registerObject("BEHAVIOR_SOURCE", registry); }),
                  "Object 'PATH_FACTORY_ID' is registered but empty");
        EXPECT_TRUE(registry->registeredObjectIds().empty());
    }
    EXPECT_FALSE(folderIsSet());
    LogCapture log;
    EXPECT_EQ(messageOf([] { BehaviorSource().init(nullptr); }), "Invalid file path");
}

TEST(KinetraLibraryEntry, ExporterIsServedWithItsCollaborators)
{
    const auto registry = registryWith(nullptr);
    registerObject("INTERACTIVE_DOCUMENT_EXPORTER", registry);
    // The exporter is made without fetching anything from the registry, which is empty here.
    EXPECT_TRUE(registry->lookups.empty());
    const auto exporter = registry->getObject<IInteractiveDocumentExporter>("INTERACTIVE_DOCUMENT_EXPORTER");
    ASSERT_TRUE(exporter);
    // Registering again replaces the service with a new one.
    registerObject("INTERACTIVE_DOCUMENT_EXPORTER", registry);
    // The first exporter is still held by the test, so the new one cannot reuse its address and
    // make this comparison fail by chance.
    EXPECT_NE(registry->getObject<IInteractiveDocumentExporter>("INTERACTIVE_DOCUMENT_EXPORTER"), exporter);
}

TEST(KinetraUtils, ContentTypeAndListTexts)
{
    const std::pair<ContentType, const char*> names[] = {
        {ContentType::Image, "image"}, {ContentType::Video, "video"}, {ContentType::Website, "website"}};
    for (const auto& [type, name] : names)
        EXPECT_EQ(Utils::to_string(type), name);
    LogCapture log;
    for (const int outside : {3, -1})
        EXPECT_EQ(messageOf([&] { Utils::to_string(static_cast<ContentType>(outside)); }), "Unknown content type");

    // Leading empty parts leave no colon, but an empty part after some text does: {"", "x"} gives
    // "x", while {"x", "", "y"} gives "x::y".
    const std::pair<std::vector<std::string>, const char*> lists[] = {
        {{}, ""}, {{"trans"}, "trans"}, {{"trans", "x"}, "trans:x"}, {{"", "x"}, "x"}, {{"x", "", "y"}, "x::y"},
        {{"", "", "y"}, "y"}};
    for (const auto& [list, text] : lists)
        EXPECT_EQ(Utils::to_string(list), text);
}
