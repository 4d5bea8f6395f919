/*
 * Drives the export controller with fake tablet and board exporters, which it finds by ID in a
 * registry that counts lookups. An export passes through the check of the document's target, the
 * lookup, the exporter and then a packager of the matching flavour; the tests cover results,
 * failure texts and the order of the checks. The controller does not keep the registry alive, so
 * its creator must hold the registry for as long as exports run. The last test goes through the
 * library's entry function instead.
 */
#include "ConveyaTestSupport.h"

#include <Conveya/Chalkon/ChalkonPreviewPackager.h>
#include <Conveya/IChalkonExporter.h>
#include <Conveya/IConveyaer.h>
#include <Conveya/Zapt/GlimpsoPackager.h>
#include <Conveya/Zapt/ZaptZadozudev.h>
#include <Conveya/impl/GlimpsoExportController.h>

#include <Core/LibraryEntry.h>
#include <Core/LogCapture.h>
#include <Core/testing/CountingRegistry.h>

#include <Tessel/impl/DocumentNode.h>

namespace JXV::conveya {
namespace {

using worksheet::model::DocumentNode;
using worksheet::model::IDocumentNode;
using worksheet::model::OutputTarget;

// Records every document it is asked for and answers with the same settable result each time; a
// null result plays an exporter that produced no worksheet.
class FakeTabletExporter : public IConveyaer, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ZaptZadozudev> exportZadozudev(std::shared_ptr<IDocumentNode> document) override
    {
        exported.push_back(document);
        return result;
    }

    std::shared_ptr<ZaptZadozudev> result = std::make_shared<ZaptZadozudev>("tablet-sheet");
    std::vector<std::shared_ptr<IDocumentNode>> exported;
};

class FakeBoardExporter : public IChalkonExporter, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ChalkonZadozudev> exportZadozudev(std::shared_ptr<IDocumentNode> document, int variant,
                                                      const std::string& text) override
    {
        calls.push_back({document, variant, text});
        return result;
    }

    // Kept in call order, so a test can check what the controller passes along with the document.
    struct Call
    {
        std::shared_ptr<IDocumentNode> document;
        int variant;
        std::string text;
    };
    std::shared_ptr<ChalkonZadozudev> result = testing::boardZadozudev("board-sheet");
    std::vector<Call> calls;
};

// A service of neither exporter interface.
class UnrelatedService : public AbstractRegisteredObject
{
};

std::shared_ptr<IDocumentNode> document(OutputTarget target) { return std::make_shared<DocumentNode>(target, nullptr); }

// Gives the message of a BaseException, or "no failure" so that a missing throw shows up in the
// comparison. Other exceptions pass through and fail the test; sourceFile is written only when a
// BaseException was caught.
std::string failureOf(const std::function<void()>& call, std::string* sourceFile = nullptr)
{
    try {
        call();
    } catch (const BaseException& error) {
        if (sourceFile)
            *sourceFile = error.sourceFile();
        return error.what();
    }
    return "no failure";
}

// registry has to be declared before controller, whose initializer reads it. It starts without
// exporters, and each test adds those it needs.
struct ExportController : ::testing::Test
{
    std::shared_ptr<CountingRegistry> registry = std::make_shared<CountingRegistry>();
    GlimpsoExportController controller{registry};
    std::shared_ptr<FakeTabletExporter> tablet = std::make_shared<FakeTabletExporter>();
    std::shared_ptr<FakeBoardExporter> board = std::make_shared<FakeBoardExporter>();
};

TEST_F(ExportController, RefusesTargetsWithoutACompanionFlavourBeforeAnyLookup)
{
    // With both exporters in place a lookup would succeed, so the empty lookups below prove that
    // the target was refused first.
    registry->addRegisteredObject(IConveyaer::ID, tablet);
    registry->addRegisteredObject(IChalkonExporter::ID, board);
    const struct
    {
        OutputTarget target;
        // The name expected in the message; the value 7, cast to the enum, has to be reported as
        // Undefined too.
        const char* name;
    } cases[] = {
        {OutputTarget::Undefined, "Undefined"},
        {OutputTarget::Paper, "Paper"},
        {OutputTarget::Dodidure, "Dodidure"},
        {static_cast<OutputTarget>(7), "Undefined"},
    };
    for (const auto& [target, name] : cases) {
        LogCapture log;
        std::string sourceFile;
        EXPECT_EQ(failureOf([&] { controller.exportZadozudev(document(target)); }, &sourceFile),
                  std::string("OutputTarget '") + name + "' not supported for Glimpso!");
        EXPECT_EQ(sourceFile, "Libraries/Conveya/impl/GlimpsoExportController");
        EXPECT_EQ(log.warnings().size(), 1u) << name;
    }
    EXPECT_TRUE(registry->lookups.empty());
    EXPECT_TRUE(tablet->exported.empty());
    EXPECT_TRUE(board->calls.empty());
}

TEST_F(ExportController, HandsEachFlavourToItsExporterAndPackager)
{
    registry->addRegisteredObject(IConveyaer::ID, tablet);
    registry->addRegisteredObject(IChalkonExporter::ID, board);

    const auto tabletDocument = document(OutputTarget::Tablet);
    const auto tabletExport = controller.exportZadozudev(tabletDocument);
    ASSERT_TRUE(std::dynamic_pointer_cast<GlimpsoPackager>(tabletExport));
    EXPECT_EQ(tablet->exported, std::vector{tabletDocument});
    EXPECT_EQ(tabletExport->zadozudevId(), "tablet-sheet");
    // The worksheet's JSON leads the tablet's endpoints; for the board, further down, it comes
    // last.
    EXPECT_EQ(std::get<0>(tabletExport->data().front()), "/tablet-sheet/zadozudev.json");

    const auto boardDocument = document(OutputTarget::Boardwork);
    const auto boardExport = controller.exportZadozudev(boardDocument);
    ASSERT_TRUE(std::dynamic_pointer_cast<ChalkonPreviewPackager>(boardExport));
    ASSERT_EQ(board->calls.size(), 1u);
    EXPECT_EQ(board->calls[0].document, boardDocument);
    // The caller passes only a document; the controller fills in variant 1 and the text itself.
    EXPECT_EQ(board->calls[0].variant, 1);
    EXPECT_EQ(board->calls[0].text, "");
    EXPECT_EQ(std::get<0>(boardExport->data().back()), "/board-sheet/zadozudev.json");

    // Fetched anew on every call: a replaced exporter serves the next export.
    auto replacement = std::make_shared<FakeTabletExporter>();
    registry->addRegisteredObject(IConveyaer::ID, replacement);
    controller.exportZadozudev(tabletDocument);
    EXPECT_EQ(replacement->exported.size(), 1u);
    // One lookup for each of the two tablet exports; the board's lookup is counted under its own
    // ID.
    EXPECT_EQ(registry->lookups[IConveyaer::ID], 2);
}

TEST_F(ExportController, ReportsMissingAndMistypedExporters)
{
    registry->addRegisteredObject(IChalkonExporter::ID, board);
    EXPECT_EQ(failureOf([&] { controller.exportZadozudev(document(OutputTarget::Tablet)); }),
              "Object 'ZAPT_TABLET_EXPORTER' is registered but empty");
    // A host without tablet exporter still exports board worksheets.
    EXPECT_TRUE(controller.exportZadozudev(document(OutputTarget::Boardwork)));

    // board is a working exporter but not an IConveyaer, so being registered under the tablet's ID
    // must end in a type error.
    registry->addRegisteredObject(IConveyaer::ID, board);
    registry->addRegisteredObject(IChalkonExporter::ID, std::make_shared<UnrelatedService>());
    for (const auto target : {OutputTarget::Tablet, OutputTarget::Boardwork})
        EXPECT_NE(failureOf([&] { controller.exportZadozudev(document(target)); }).find("is registered but not of the requested type"),
                  std::string::npos);
}

TEST_F(ExportController, AnEmptyWorksheetFailsOnlyWhenPackaged)
{
    tablet->result = nullptr;
    board->result = nullptr;
    registry->addRegisteredObject(IConveyaer::ID, tablet);
    registry->addRegisteredObject(IChalkonExporter::ID, board);
    for (const auto target : {OutputTarget::Tablet, OutputTarget::Boardwork}) {
        // Exporting succeeds and yields a provider even though the exporter gave null; the error
        // appears when the provider is read.
        const auto provider = controller.exportZadozudev(document(target));
        ASSERT_TRUE(provider);
        EXPECT_EQ(failureOf([&] { provider->data(); }), "zadozudev is not available, but required!");
        EXPECT_EQ(failureOf([&] { provider->zadozudevId(); }), "zadozudev is not available, but required!");
        // Asked a second time, data() must fail the same way rather than return something half
        // built.
        EXPECT_EQ(failureOf([&] { provider->data(); }), "zadozudev is not available, but required!");
    }
}

TEST_F(ExportController, NeedsADocumentThenItsRegistry)
{
    EXPECT_EQ(failureOf([&] { controller.exportZadozudev(nullptr); }), "A worksheet is required for the export!");
    registry->addRegisteredObject(IConveyaer::ID, tablet);
    // Drops the last strong reference, as the controller holds none, so its next lookup finds no
    // registry.
    registry.reset();
    // Document and registry are both missing now, and the worksheet message shows which check
    // comes first.
    EXPECT_EQ(failureOf([&] { controller.exportZadozudev(nullptr); }), "A worksheet is required for the export!");
    EXPECT_EQ(failureOf([&] { controller.exportZadozudev(document(OutputTarget::Tablet)); }), "ObjectRegistry is required");
    // A registry that was null from the start reads the same as one that has expired.
    EXPECT_EQ(failureOf([] { GlimpsoExportController(nullptr).exportZadozudev(document(OutputTarget::Tablet)); }),
              "ObjectRegistry is required");
}

TEST(ConveyaLibrary, RegistersOnlyTheExportControllerWithoutKeepingItsRegistry)
{
    const auto entry = libraryEntryContaining(reinterpret_cast<const void*>(&UniqueBlobStore::keyOf));
    ASSERT_TRUE(entry);
    auto registry = std::make_shared<ObjectRegistry>();
    for (const char* id : {"ZAPT_PREVIEW_MANAGER", "ZAPT_TABLET_EXPORTER", ""})
        entry(id, registry);
    // IDs the library does not serve, the tablet exporter's among them, must leave the registry
    // untouched.
    EXPECT_TRUE(registry->registeredObjectIds().empty());

    entry("ZAPT_PREVIEW_EXPORT_CONTROLLER", registry);
    EXPECT_EQ(registry->registeredObjectIds(), std::vector<std::string>{"ZAPT_PREVIEW_EXPORT_CONTROLLER"});
    const auto controller = registry->getObject<IGlimpsoExportController>(IGlimpsoExportController::ID);
    EXPECT_EQ(controller->objectID(), "ZAPT_PREVIEW_EXPORT_CONTROLLER");

    const std::weak_ptr<ObjectRegistry> weakRegistry = registry;
    registry.reset();
    // The local pointer was the last strong reference: neither the entry nor the controller may
    // keep one. The controller itself lives on through the local variable.
    EXPECT_TRUE(weakRegistry.expired());
    EXPECT_EQ(failureOf([&] { controller->exportZadozudev(document(OutputTarget::Boardwork)); }), "ObjectRegistry is required");
}

} // namespace
} // namespace JXV::conveya
