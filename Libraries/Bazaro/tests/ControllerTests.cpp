/*
 * Runs BazaroController against a fake marketplace client and checks what it leaves behind: calls
 * on the client, values in the application memory, log lines, opened documents and message boxes.
 * The controller's calls block in nested event loops while a dialog or request runs, so a test
 * queues its dialog answers on the closer first and then makes the call. Message boxes are still
 * open after the call returns, so tests inspect them afterwards and close them before the next
 * case. Time limits run on a manual clock that the tests advance themselves. The frame helpers
 * build downloads whose declared size may differ from the real one, to reach the size and inflate
 * checks.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/GroupTreeWidget.h>
#include <Bazaro/MarketplaceConstants.h>
#include <Bazaro/BazaroController.h>
#include <Bazaro/impl/DocumentDetailsWidget.h>
#include <Bazaro/impl/DocumentIdDialog.h>
#include <Bazaro/impl/DocumentIdWidget.h>
#include <Bazaro/DocumentUploadDialog.h>
#include <Bazaro/MarketplaceDialog.h>

#include <Agora/impl/CatalogueDownloadPath.h>
#include <Tessel/impl/DocumentNode.h>
#include <Vistrel/VistrelIds.h>
#include <Vistrel/AsyncRequestProgressBarDialog.h>
#include <Vistrel/ProgressBarDialog.h>
#include <Vistrel/impl/ProgressBarDialogForm.h>

#include <Core/FileSystem/AsyncRequest.h>
#include <Core/FileSystem/Path.h>
#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>
#include <Core/testing/ManualTimerFactory.h>
#include <Core/FeatureRegistry.h>
#include <Core/impl/ObjectRegistry.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using ui::BazaroController;
using ui::MarketplaceDialog;
using uibase::AsyncRequestProgressBarDialog;
using uibase::ProgressBarDialog;
using worksheet::model::OutputTarget;

// Category ids of the fake catalogue, which also appear as the stored tree selection. The samples
// category (20) is the parent of the paper (21) and tablet (22) ones.
constexpr unsigned long s_samplesPaper = 21;
constexpr unsigned long s_samplesTablet = 22;
constexpr unsigned long s_samples = 20;
constexpr unsigned long s_templates = 30;
constexpr unsigned long s_other = 40;

// The names must match the samples and templates paths in the constants, because the controller
// finds a category by walking such a path. "Deutsch" lies outside those paths.
std::vector<MarketplaceGroup> catalogue()
{
    return {MarketplaceGroup(s_samples, QStringLiteral("Beispiele vom Velmora"),
                             {MarketplaceGroup(s_samplesPaper, QStringLiteral("Arbeitshefte")),
                              MarketplaceGroup(s_samplesTablet, QStringLiteral("Messematerial"))}),
            MarketplaceGroup(s_templates, QStringLiteral("Vorlagen vom Velmora")),
            MarketplaceGroup(s_other, QStringLiteral("Deutsch"))};
}

QString memoryKey(const char* key) { return QString::fromLatin1(key); }

// A zlib stream as the marketplace stores it: qCompress without its big-endian size prefix.
QByteArray zlibStream(const QByteArray& data) { return qCompress(data).mid(4); }

// Builds a download as the controller expects it: four bytes of size, least significant first,
// then the zlib stream. For example, 6500 is 0x1964 and becomes 64 19 00 00. The declared size is
// not checked against the stream, so tests can pass a wrong one on purpose.
QByteArray frame(quint32 declaredSize, const QByteArray& stream)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(declaredSize, bytes.data());
    return bytes + stream;
}

// True if one line at the given level contains the text. The text may be a part of the line but
// cannot span two lines.
bool logged(const LogCapture& log, LogStream::Level level, const std::string& text)
{
    for (const std::string& line : log.texts(level))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Logs each write of the category tree's stored selection, so the log shows who wrote it when.
struct SelectionMemory : ApplicationMemory
{
    void writeInt(const QString& key, int value) override
    {
        // The opening test looks for this exact "selection " prefix at info level, so the two must
        // change together.
        if (key == QString::fromLatin1(ui::GroupTreeWidget::SELECTED_GROUP_KEY))
            Logger::info() << "selection " << value;
        // The value is still stored after logging, so later reads through the memory see it.
        ApplicationMemory::writeInt(key, value);
    }
};

// Gives each test a controller with its services registered and a full catalogue already in the
// client. Tests change the fake services through the fixture's own pointers, which refer to the
// same objects the registry hands out.
struct Controller : ::testing::Test
{
    Controller()
    {
        // Filled before the controller is built, so by default no category download is needed.
        // Tests that want the progress dialog clear this list first.
        client->groupList = catalogue();
        registry->addRegisteredObject(IApplicationMemory::ID, memory);
        registry->addRegisteredObject(uibase::CONTEXT_HELP_ID, help);
        registry->addRegisteredObject(uibase::DOCUMENT_ITEM_HELPER_ID, items);
        registry->addRegisteredObject(IFeatureRegistry::ID, features);
        registry->addRegisteredObject(IMarketplaceAL::ID, client);
        registry->addRegisteredObject(ITimerFactory::ID, timers);
        // The callback collects the documents the controller opens. The parent goes in as a
        // QPointer, which turns null when a test destroys the widget.
        controller = std::make_unique<BazaroController>(
            registry, [this](std::shared_ptr<const content::IZadozudevContent> document) { opened.push_back(document); },
            QPointer<QWidget>(parent.get()));
    }
    // Boxes outlive the call that showed them, so one left open would be counted by the next
    // test's openMessageBoxes().
    ~Controller() override { closeMessageBoxes(); }

    // The first argument of the recorded setCurrentOutputTarget calls, in call order and as text:
    // "1" stands for Tablet.
    std::vector<QString> targetsSet() const
    {
        std::vector<QString> targets;
        for (const QStringList& call : client->callsOf(QStringLiteral("setCurrentOutputTarget")))
            targets.push_back(call.value(0));
        return targets;
    }
    // A worksheet whose data path is a file holding bytes.
    std::shared_ptr<MarketplaceContent> documentWithFile(std::uint64_t id, const QByteArray& bytes)
    {
        // The name depends only on the id, so a second document with the same id overwrites the
        // first file. Table tests rely on this when they reuse id 7.
        const QString file = folder.filePath(QStringLiteral("document_%1").arg(id));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        auto document = fakeDocument(id, QStringLiteral("Blatt %1").arg(id));
        // The file object closes when this helper returns, so the bytes are on disk before the
        // controller reads them. The path gets an empty provider reference and stands on its own.
        document->setDataPath(std::make_shared<FileSystem::Path>(file, file, std::weak_ptr<const FileSystem::PathProvider>()));
        return document;
    }
    QVariantList loadedDocuments() const
    {
        return memory->readValue(memoryKey(BazaroController::loadedDocumentsKey)).toList();
    }
    // Lets the categories arrive when the progress dialog opens.
    void deliverGroupsOnProgress()
    {
        // The empty list forces a download, which opens the progress dialog. Its action refills
        // the list before it reports 100, so the categories are in place when the controller
        // reacts to completion.
        client->groupList.clear();
        closer.expect<ProgressBarDialog>(1, [this](ProgressBarDialog&) {
            client->groupList = catalogue();
            client->emitGroupsLoadingProgress(100.0);
        });
    }

    QTemporaryDir folder;
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<FakeMarketplaceAL> client = std::make_shared<FakeMarketplaceAL>();
    std::shared_ptr<SelectionMemory> memory = std::make_shared<SelectionMemory>();
    std::shared_ptr<ContextHelp> help = std::make_shared<ContextHelp>();
    std::shared_ptr<ItemHelper> items = std::make_shared<ItemHelper>();
    std::shared_ptr<FeatureRegistry> features = std::make_shared<FeatureRegistry>();
    // The time limits run out only when a test moves this clock.
    std::shared_ptr<testclock::ManualTimerFactory> timers = std::make_shared<testclock::ManualTimerFactory>();
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    std::vector<std::shared_ptr<const content::IZadozudevContent>> opened;
    std::unique_ptr<BazaroController> controller;
    // Declared after the controller and so destroyed before it, which drops pending expectations
    // while the objects their actions use still exist.
    ModalCloser closer;
    LogCapture log;
};

TEST_F(Controller, ConstructionFailsNamingTheFirstMissingService)
{
    // Leaves out one service at a time. The error must quote the missing id in single quotes, so a
    // message that merely mentions the name does not pass.
    for (const std::string& missing : {std::string(uibase::CONTEXT_HELP_ID), std::string(IMarketplaceAL::ID)}) {
        auto partial = std::make_shared<ObjectRegistry>();
        // Copies the full registry except for the one id, so nothing else can be the cause of the
        // failure.
        for (const std::string& id : registry->registeredObjectIds())
            if (id != missing)
                partial->addRegisteredObject(id, registry->getRegisteredObject(id));
        try {
            BazaroController built(partial, {}, nullptr);
            ADD_FAILURE() << missing;
        } catch (const BaseException& error) {
            EXPECT_NE(std::string(error.what()).find("'" + missing + "'"), std::string::npos) << error.what();
        }
    }
    // Only weak references are kept: the services die with their last owner.
    std::weak_ptr<FakeMarketplaceAL> watcher = client;
    // The registry lets go first and the test drops its own pointer next. The client can then
    // expire only if the controller holds no owning reference.
    registry->releaseRegisteredObjects();
    EXPECT_TRUE(dropLastOwner(client));
    EXPECT_TRUE(watcher.expired());
    // With the client gone the call must return false instead of using a dead pointer. It is
    // silent, so no box needs closing.
    EXPECT_FALSE(controller->ensureGroupsInitialized(true));
}

TEST_F(Controller, OpeningTakesTheRequestedOrRememberedTargetAndPreselectsItsCategory)
{
    // One way of opening the dialog: the target remembered from the last use, the call itself, the
    // target the client must be told, and the category id that must be stored, or untouched if
    // none may be.
    struct Case
    {
        const char* name;
        int remembered;
        std::function<void(BazaroController&)> open;
        QString targetSet;
        int selection;
    };
    // An id that no category in the catalogue has, so finding it unchanged means the controller
    // chose nothing.
    constexpr int untouched = 77;
    // An explicit target wins over the remembered one: with 1 remembered and Dodidure requested,
    // the client gets "2", and target 2 uses the paper path, which ends at id 21. Templates for
    // tablet and the unknown target 9 have no path, so the selection stays alone, yet 9 is still
    // passed on to the client.
    const Case cases[] = {
        {"samples, remembered board", 3, [](BazaroController& c) { c.openMarketplaceSamplesGroup(); }, "3", int(s_samples)},
        {"samples for print shop as paper", 1,
         [](BazaroController& c) { c.openMarketplaceSamplesGroup(OutputTarget::Dodidure); }, "2", int(s_samplesPaper)},
        {"samples for tablet", 0, [](BazaroController& c) { c.openMarketplaceSamplesGroup(OutputTarget::Tablet); }, "1",
         int(s_samplesTablet)},
        {"templates, remembered paper", 0, [](BazaroController& c) { c.openMarketplaceTemplatesGroup(); }, "0",
         int(s_templates)},
        {"templates, remembered tablet", 1, [](BazaroController& c) { c.openMarketplaceTemplatesGroup(); }, "1", untouched},
        {"plain", 3, [](BazaroController& c) { c.openMarketplace(); }, "3", untouched},
        {"unknown remembered target", 9, [](BazaroController& c) { c.openMarketplaceSamplesGroup(); }, "9", untouched},
    };
    for (const Case& c : cases) {
        // Calls are cleared per case, so at(0) below is the first target set by this opening.
        client->calls.clear();
        memory->writeInt(memoryKey(MarketplaceDialog::lastUsedOutputTargetKey), c.remembered);
        memory->writeInt(memoryKey(ui::GroupTreeWidget::SELECTED_GROUP_KEY), untouched);
        // Must come after the two writes above: writing the untouched value also logs a
        // "selection" line, which would otherwise count as the controller's.
        log.clear();
        unsigned long treeSelection = 0;
        // The tree exists only while the dialog does, so its selection is copied out here, before
        // the closer rejects the dialog.
        closer.expect<MarketplaceDialog>(QDialog::Rejected, [&treeSelection](MarketplaceDialog& dialog) {
            treeSelection = dialog.form().groupTree->selectedGroupId();
        });
        c.open(*controller);
        EXPECT_EQ(targetsSet().at(0), c.targetSet) << c.name;
        // What the controller stored before it built the dialog (which stores its own choices later).
        std::vector<std::string> stored;
        // Only lines before the start message count. Later "selection" lines come from the
        // dialog's own tree and say nothing about the controller's choice.
        for (const std::string& line : log.texts(LogStream::Level::Info)) {
            if (line.find("Now starting the marketplace dialog...") != std::string::npos)
                break;
            if (line.starts_with("selection "))
                stored.push_back(line);
        }
        if (c.selection == untouched) {
            EXPECT_TRUE(stored.empty()) << c.name;
        } else {
            // Comparing the whole list also demands that the selection is written exactly once.
            EXPECT_EQ(stored, std::vector<std::string>{"selection " + std::to_string(c.selection)}) << c.name;
            EXPECT_EQ(treeSelection, static_cast<unsigned long>(c.selection)) << c.name;
        }
    }
    // The closer counts dialogs over the whole loop, while the log was cleared per case and here
    // holds only the last one.
    EXPECT_EQ(closer.seen(), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(client->callsOf(QStringLiteral("loadGroups")).empty()) << "the categories were there";
    EXPECT_TRUE(logged(log, LogStream::Level::Info, "User closed market place dialog without loading document"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(Controller, DefaultGroupIsStoredOnlyForAPathThatNamesACategory)
{
    // The stored value starts at 5, so 5 afterwards means nothing was written. A path must match
    // from the top level to its last name: "Arbeitshefte" alone fails because it is a child, and a
    // wrong second name does not fall back to the parent.
    const std::pair<std::vector<QString>, int> cases[] = {
        {{}, 5},
        {{QStringLiteral("Beispiele vom Velmora"), QStringLiteral("Nirgends")}, 5},
        {{QStringLiteral("Arbeitshefte")}, 5},
        {{QStringLiteral("Beispiele vom Velmora"), QStringLiteral("Arbeitshefte")}, int(s_samplesPaper)},
        {{QStringLiteral("Deutsch")}, int(s_other)},
    };
    for (const auto& [path, stored] : cases) {
        memory->writeInt(memoryKey(ui::GroupTreeWidget::SELECTED_GROUP_KEY), 5);
        controller->setDefaultGroup(path);
        EXPECT_EQ(memory->readInt(memoryKey(ui::GroupTreeWidget::SELECTED_GROUP_KEY), 0), stored) << path.size();
    }
}

TEST_F(Controller, CategoriesAreLoadedOnceThenTheDialogOpensWithoutProgress)
{
    // Both answers are queued before the one blocking call. They wait for different dialog types,
    // so the marketplace answer keeps polling while the progress dialog is up.
    deliverGroupsOnProgress();
    closer.expect<MarketplaceDialog>(QDialog::Rejected);
    controller->openMarketplace();
    closer.expect<MarketplaceDialog>(QDialog::Rejected);
    controller->openMarketplace();
    // The progress form appears once, before the first marketplace dialog. The second opening goes
    // straight to the dialog because the categories are kept.
    EXPECT_EQ(closer.seenNames(), (std::vector<QString>{QStringLiteral("ProgressBarDialogForm"),
                                                        QStringLiteral("MarketplaceDialogForm"),
                                                        QStringLiteral("MarketplaceDialogForm")}));
    EXPECT_EQ(client->callsOf(QStringLiteral("loadGroups")).size(), 1u);
    EXPECT_EQ(client->progressSlots(), 0u) << "the progress callback is disconnected";
    EXPECT_TRUE(logged(log, LogStream::Level::Info, "Groups successfully downloaded."));
}

// Covers both meanings of an accepted dialog, depending on whether its details widget holds a
// document when it closes.
TEST_F(Controller, AChosenDocumentIsOpenedWithHelpWhileAnAcceptedEmptyChoiceDoesNothing)
{
    closer.expect<MarketplaceDialog>(QDialog::Accepted);
    controller->openMarketplace();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(help->topics.empty());
    // Accepting without a document is neither a success nor a close by the user, so neither
    // message may be logged.
    EXPECT_FALSE(logged(log, LogStream::Level::Info, "Successfully opened"));
    EXPECT_FALSE(logged(log, LogStream::Level::Info, "User closed"));

    const auto chosen = fakeDocument(4711, QStringLiteral("Uhrzeiten"));
    // Putting a document into the details widget stands in for the user's choice. The dialog is
    // then accepted by the closer, and the controller takes the document from it.
    closer.expect<MarketplaceDialog>(QDialog::Accepted, [&chosen](MarketplaceDialog& dialog) {
        dialog.form().documentDetailsWidget->setDocument(chosen);
    });
    controller->openMarketplace();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], chosen);
    // The list holds one entry, so help was shown for the opened document only and not for the
    // empty choice before it.
    EXPECT_EQ(help->topics, (std::vector<int>{39}));
    EXPECT_TRUE(logged(log, LogStream::Level::Info,
                       "Successfully opened market place dialog. User loaded document 'Uhrzeiten' with ID '4711'"));
}

TEST_F(Controller, FailedNeverReportingOrCancelledCategoriesStopWithTheirMessages)
{
    // An empty boxTextStart means that no box may appear. Otherwise the value is compared with the
    // whole text of the box.
    struct Case
    {
        const char* name;
        QString error;
        bool silent;
        std::function<void(FakeMarketplaceAL&, ProgressBarDialog&)> act;
        bool cancelled;
        QString boxTextStart;
    };
    // A negative progress value is how the client reports failure.
    const auto failing = [](FakeMarketplaceAL& fake, ProgressBarDialog&) { fake.emitGroupsLoadingProgress(-1.0); };
    // Moving the clock to one step before the limit must fire no timer, and the last step must
    // fire exactly one. A limit that runs out early or late fails here.
    const auto silentServer = [this](FakeMarketplaceAL&, ProgressBarDialog&) {
        EXPECT_EQ(timers->advance(controller->groupsTimeLimitMs - 1), 0);
        EXPECT_EQ(timers->advance(1), 1);
    };
    const auto cancelling = [](FakeMarketplaceAL&, ProgressBarDialog& dialog) { dialog.reject(); };
    const QString hint = controller->connectionIssueFaqHint();
    // The box shows rich text, so the server's message has to be escaped: "<b>" becomes
    // "&lt;b&gt;" and appears as typed, while the hint after the two breaks keeps its working
    // link. With no error text the hint stands alone, without leading breaks. The silent and the
    // cancelled case have an error text as well and must still show no box.
    const Case cases[] = {
        {"failure", QStringLiteral("Server <b>down</b> & out"), false, failing, false,
         QStringLiteral("Server &lt;b&gt;down&lt;/b&gt; &amp; out<br><br>") + hint},
        {"failure without text", QString(), false, failing, false, hint},
        {"never reporting", QString(), false, silentServer, false, hint},
        {"silent failure", QStringLiteral("x"), true, failing, false, QString()},
        {"cancel", QStringLiteral("x"), false, cancelling, true, QString()},
    };
    // None of the cases delivers categories, so the list stays empty and each case starts a new
    // download.
    client->groupList.clear();
    for (const Case& c : cases) {
        log.clear();
        client->error = c.error;
        // With leaveOpen the closer does not end the dialog. After a failure or a time-out the
        // controller has to close it itself, or the call below would not return.
        closer.expect<ProgressBarDialog>(ModalCloser::leaveOpen,
                                         [this, &c](ProgressBarDialog& dialog) { c.act(*client, dialog); });
        EXPECT_FALSE(controller->ensureGroupsInitialized(c.silent)) << c.name;
        const auto boxes = openMessageBoxes();
        if (c.boxTextStart.isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Failed to connect to the marketplace"));
            EXPECT_EQ(boxes[0]->text(), c.boxTextStart) << c.name;
            EXPECT_EQ(boxes[0]->textFormat(), Qt::RichText);
            EXPECT_EQ(boxes[0]->standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);
        }
        // Cancelling has its own log line and is not reported as a failure. The failure line
        // carries the client's error as received, without the escaping used in the box.
        if (c.cancelled) {
            EXPECT_TRUE(logged(log, LogStream::Level::Info, "User canceled marketplace group download progress bar."));
        } else {
            EXPECT_TRUE(logged(log, LogStream::Level::Info,
                               "Failed to initialize market place (error: " + c.error.toStdString() + ")"))
                << c.name;
        }
        closeMessageBoxes();
    }
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Check out <a href=\"https://")));
    EXPECT_TRUE(hint.endsWith(QStringLiteral("\">this FAQ entry</a> for help with connection problems.")));
    // The progress callback must be disconnected after failure, time-out and cancel alike, or
    // later progress would reach a finished wait.
    EXPECT_EQ(client->progressSlots(), 0u);
}

TEST_F(Controller, DocumentByIdReturnsWhatTheRequestDeliveredAndNeverShowsABox)
{
    const auto known = fakeDocument(4711, QStringLiteral("Uhrzeiten"));
    // The fake request is answered one event-loop turn later, so documentById has to wait in a
    // nested loop rather than find the result ready.
    client->documentRequests = [known](unsigned long id,
                                       std::function<void(std::shared_ptr<content::IZadozudevContent>)> received) {
        auto request = std::make_shared<FileSystem::AsyncRequest>(QStringLiteral("#%1").arg(id), 0.0f);
        request->start();
        // The timer's function holds its own copies of the request and the callback, which keeps
        // them alive until it runs. On success the document is handed over before the request
        // finishes, so it is there when the wait ends.
        QTimer::singleShot(0, [request, id, received, known] {
            if (id == 4711) {
                received(known);
                request->finishSuccessfully();
            } else {
                // No finish call follows here: the status and the error code alone have to end the
                // request. They supply the two parts of the warning checked below,
                // "ContentNotFoundError" and "404 - NotFound".
                request->setHttpStatus(404);
                request->setErrorCode(203);
            }
        });
        return request;
    };
    EXPECT_EQ(controller->documentById(4711), known);
    EXPECT_EQ(controller->documentById(5), nullptr);
    EXPECT_TRUE(openMessageBoxes().empty());
    EXPECT_TRUE(logged(log, LogStream::Level::Warning,
                       "Failed to download document #5 from marketplace: ContentNotFoundError; HTTP Status: 404 - NotFound"));

    // No request at all.
    client->documentRequests = nullptr;
    // A null request must be handled before any wait, since nothing would ever end it.
    EXPECT_EQ(controller->documentById(6), nullptr);
    EXPECT_TRUE(logged(log, LogStream::Level::Warning,
                       "Failed to download document #6 from marketplace: No error string. Request is Null."));

    // Categories that cannot be loaded: no request, no box.
    client->calls.clear();
    // With no categories, documentById first has to load them. That fails, so even the id 4711,
    // which was found above, gives null, and the client is not asked for the document.
    client->groupList.clear();
    closer.expect<ProgressBarDialog>(-1, [this](ProgressBarDialog&) { client->emitGroupsLoadingProgress(-1.0); });
    EXPECT_EQ(controller->documentById(4711), nullptr);
    EXPECT_TRUE(client->callsOf(QStringLiteral("requestDocument")).empty());
    EXPECT_TRUE(openMessageBoxes().empty());
}

TEST_F(Controller, FramedDownloadsAreCheckedAndInflatedOrRefusedWithTheirMessage)
{
    // The text has 13 bytes, so the document has 6500, and a correct frame declares exactly that
    // number.
    const QByteArray document = QByteArray("{\"pages\": []}").repeated(500);
    const QByteArray stream = zlibStream(document);
    const QString sizeMessage = QStringLiteral("Downloaded document file for document %1 has wrong expected size of %2");
    const QString inflateMessage = QStringLiteral("DecompressDocument: failed on decompressing document file for document #%1");
    // If details is empty the download must succeed and return expected. Otherwise it must return
    // null and show details in the box.
    struct Case
    {
        const char* name;
        bool compressed;
        QByteArray bytes;
        QByteArray expected;
        QString details;
    };
    // Uncompressed files come back as they are, and an empty one gives an empty array rather than
    // null. The size is checked first: 209715201 is one above 200 * 1024 * 1024, 0x80000010 read
    // as a signed number is -2147483632, and a header of only two bytes counts as size 0. The
    // other refusals get past that check and fail on inflating, for example 6501 or 6499 declared
    // for 6500 real bytes.
    const Case cases[] = {
        {"plain document", false, document, document, {}},
        {"plain empty file", false, QByteArray(), QByteArray(), {}},
        {"framed", true, frame(document.size(), stream), document, {}},
        {"size field 0", true, frame(0, zlibStream(QByteArray())), {}, inflateMessage.arg(7)},
        {"above the limit", true, frame(209715201, stream), {}, sizeMessage.arg(7).arg(209715201)},
        {"top bit set", true, frame(0x80000010u, stream), {}, sizeMessage.arg(7).arg(-2147483632)},
        {"two bytes", true, QByteArray("\x10\x00", 2), {}, sizeMessage.arg(7).arg(0)},
        {"wrong length", true, frame(document.size() + 1, stream), {}, inflateMessage.arg(7)},
        {"inflates beyond", true, frame(document.size() - 1, stream), {}, inflateMessage.arg(7)},
        {"truncated stream", true, frame(document.size(), stream.left(stream.size() / 2)), {}, inflateMessage.arg(7)},
        {"garbage stream", true, frame(document.size(), QByteArray(64, '\x5a')), {}, inflateMessage.arg(7)},
        {"one byte declared, megabytes inflated", true, frame(1, zlibStream(QByteArray(16 << 20, '\0'))), {},
         inflateMessage.arg(7)},
    };
    for (const Case& c : cases) {
        log.clear();
        client->compressed = c.compressed;
        // The flags are silent and keepDataPath. Not being silent lets the refusal show its box,
        // and the data path goes through the client.
        const auto bytes = controller->downloadDocument(documentWithFile(7, c.bytes), false, false);
        const auto boxes = openMessageBoxes();
        if (c.details.isEmpty()) {
            ASSERT_TRUE(bytes) << c.name;
            EXPECT_EQ(*bytes, c.expected) << c.name;
            EXPECT_TRUE(boxes.empty()) << c.name;
        } else {
            EXPECT_EQ(bytes, nullptr) << c.name;
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Failed to download the document"));
            EXPECT_EQ(boxes[0]->text(), QStringLiteral("The download failed. Please try again later."));
            EXPECT_EQ(boxes[0]->detailedText(), c.details) << c.name;
            EXPECT_TRUE(logged(log, LogStream::Level::Info, c.details.toStdString())) << c.name;
        }
        // Logged for refused files too: the transfer itself worked, and the frame is checked only
        // afterwards.
        EXPECT_TRUE(logged(log, LogStream::Level::Info, "Zadozudev successfully downloaded.")) << c.name;
        closeMessageBoxes();
    }
    // Silent: the same refusal without a box.
    client->compressed = true;
    // Two bytes cannot hold the four-byte size, so this is refused like the "two bytes" case.
    EXPECT_EQ(controller->downloadDocument(documentWithFile(7, QByteArray("ab")), true, false), nullptr);
    EXPECT_TRUE(openMessageBoxes().empty());
}

TEST_F(Controller, ScriptMadeFramesComeThroughTheControllerOrAreRefusedCheaply)
{
    const QDir fixtures(QStringLiteral(BAZARO_FRAMING_FIXTURES));
    // The name is the file name without its ending. A ".frame" file is read for each entry, and a
    // ".document" file with the expected content only for the accepted ones.
    const std::pair<const char*, bool> cases[] = {
        {"text", true},          {"many_blocks", true}, {"trailing_bytes", true}, {"bomb", false},
        {"size_top_bit", false}, {"garbage", false},    {"gzip_header", false},
    };
    client->compressed = true;
    for (const auto& [name, accepted] : cases) {
        // A file path here, which hides the frame() helper inside the loop.
        const QString frame = fixtures.filePath(QString::fromLatin1(name) + QStringLiteral(".frame"));
        const auto document = fakeDocument(8, QString::fromLatin1(name));
        document->setDataPath(std::make_shared<FileSystem::Path>(frame, frame, std::weak_ptr<const FileSystem::PathProvider>()));
        // Measures the CPU time of this thread, so waiting does not count, but inflating done on
        // this thread does.
        const ThreadCpuTimer timer;
        const auto bytes = controller->downloadDocument(document, true, false);
        // A declared byte with a gigabyte behind it is refused without inflating the gigabyte.
        EXPECT_LT(timer.milliseconds(), 5000.0) << name;
        if (accepted) {
            QFile expected(fixtures.filePath(QString::fromLatin1(name) + QStringLiteral(".document")));
            ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << name;
            ASSERT_TRUE(bytes) << name;
            EXPECT_EQ(*bytes, expected.readAll()) << name;
        } else {
            EXPECT_EQ(bytes, nullptr) << name;
        }
    }
}

TEST_F(Controller, EveryDownloadJoinsTheLoadedDocumentsWhateverItsOutcome)
{
    // The data paths made below share this script with the test, so changing a flag here alters
    // how the following downloads behave.
    const auto script = std::make_shared<LocalMarketplaceAL::TransferScript>();
    // Wraps the document's own path, so a download reads the same file but succeeds, hangs or
    // fails as the script says. Downloads with keepDataPath do not pass through here.
    client->dataPaths = [script](std::shared_ptr<FileSystem::IPath> path) -> std::shared_ptr<FileSystem::IPath> {
        return std::make_shared<CatalogueDownloadPath>(path->toString(), script, 0);
    };
    // Success.
    ASSERT_TRUE(controller->downloadDocument(documentWithFile(11, "eleven"), false, false));
    // Cancelled while the server never answers: no box.
    script->neverReport = true;
    // The server never reports, so rejecting the progress dialog is what ends this download.
    closer.expect<AsyncRequestProgressBarDialog>(0, [](AsyncRequestProgressBarDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(controller->downloadDocument(documentWithFile(12, "twelve"), false, false), nullptr);
    EXPECT_TRUE(openMessageBoxes().empty());
    EXPECT_TRUE(logged(log, LogStream::Level::Info, "User canceled marketplace worksheet download progress bar."));
    // A server failure.
    script->neverReport = false;
    // From here on downloads through the client fail. The flag is not reset, which is why the
    // remaining downloads in this test keep the content's own path.
    script->failDownloads = true;
    EXPECT_EQ(controller->downloadDocument(documentWithFile(13, "thirteen"), false, false), nullptr);
    // The same text must appear in the log and in the details of the box.
    const QString failure = QStringLiteral(
        "Failed to open the worksheet from marketplace: ServiceUnavailableError; HTTP Status: 503 - ServiceUnavailable");
    EXPECT_TRUE(logged(log, LogStream::Level::Warning, failure.toStdString()));
    ASSERT_EQ(openMessageBoxes().size(), 1u);
    EXPECT_EQ(openMessageBoxes()[0]->detailedText(), failure);
    closeMessageBoxes();
    // keepDataPath reads the content's own path, past the failing server.
    ASSERT_TRUE(controller->downloadDocument(documentWithFile(14, "fourteen"), true, true));
    // The three calls belong to documents 11, 12 and 13. Number 14 kept its own path, so the
    // client was not asked for it.
    EXPECT_EQ(client->callsOf(QStringLiteral("documentDataPath")).size(), 3u);
    // No data path: no request.
    EXPECT_EQ(controller->downloadDocument(fakeDocument(15, QStringLiteral("leer")), true, true), nullptr);
    EXPECT_TRUE(logged(log, LogStream::Level::Warning, "No error string. Request is Null."));

    // The list is in download order and includes the cancelled 12, the failed 13 and 15, which
    // never had a request. An id is therefore recorded whether or not the download succeeds.
    EXPECT_EQ(loadedDocuments(), (QVariantList{11, 12, 13, 14, 15}));
    // Ten at most, a repeated id moves to the end.
    for (int id = 20; id < 30; ++id)
        controller->downloadDocument(documentWithFile(id, "x"), true, true);
    // After the loop the list holds 20 to 29, and the ids 11 to 15 have dropped out at the front.
    // Loading 21 again gives 20, 22 to 29, 21: still ten entries, with 20 in front. Appending it
    // as a duplicate would have pushed 20 out.
    controller->downloadDocument(documentWithFile(21, "x"), true, true);
    const QVariantList last = loadedDocuments();
    ASSERT_EQ(last.size(), 10);
    EXPECT_EQ(last.front().toInt(), 20);
    EXPECT_EQ(last.back().toInt(), 21);
}

// A document node with nothing set but its output target, which is what the upload tests vary.
std::shared_ptr<worksheet::model::IDocumentNode> worksheetFor(OutputTarget target)
{
    return std::make_shared<worksheet::model::DocumentNode>(target, nullptr);
}

TEST_F(Controller, UploadRefusesATargetTheMarketplaceDoesNotTake)
{
    // Removes Tablet from the targets the client offers, which is the list the controller checks
    // against.
    client->targets.erase(std::remove_if(client->targets.begin(), client->targets.end(),
                                         [](const OutputTargetInfo& info) { return info.target == OutputTarget::Tablet; }),
                          client->targets.end());
    // No dialog answer is queued, because the refusal has to come before the upload dialog. If
    // that dialog opened, it would wait here with nobody to close it.
    controller->uploadDocument(worksheetFor(OutputTarget::Tablet), {}, {}, {});
    const auto boxes = openMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Unsupported Output Target"));
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("Marketplace does not support output target Tablet."));
    EXPECT_TRUE(boxes[0]->detailedText().isEmpty());
    EXPECT_TRUE(logged(log, LogStream::Level::Warning, "Unsupported output target Tablet"));
    EXPECT_EQ(closer.seen(), 0) << "no upload dialog";
    // The client is told the target (1 for Tablet) even though the upload is then refused.
    EXPECT_EQ(targetsSet(), (std::vector<QString>{QStringLiteral("1")}));
}

TEST_F(Controller, ACancelledUploadDialogLeavesTheClientAlone)
{
    closer.expect<ui::DocumentUploadDialog>(QDialog::Rejected);
    controller->uploadDocument(worksheetFor(OutputTarget::Paper), {}, {}, {});
    EXPECT_EQ(closer.seen(), 1);
    EXPECT_TRUE(logged(log, LogStream::Level::Info, "User aborted the dialog without upload."));
    // Rejecting the dialog must end the upload before any of these calls, including the connection
    // for progress and the query for the last error.
    for (const char* operation : {"connectUploadProgress", "upload", "cancelUpload", "lastError"})
        EXPECT_TRUE(client->callsOf(QString::fromLatin1(operation)).empty()) << operation;
}

TEST_F(Controller, UploadEndsInTheNewIdACancelOrTheFailureBox)
{
    // The client accepts the upload, so the controller goes on to wait for progress. Whether this
    // ends well is decided by the action of the case.
    client->uploadAnswer = true;
    client->newUploadId = 987654;
    client->error = QStringLiteral("<i>quota</i> exceeded");
    // The action runs while the progress dialog is open. The other fields say how many cancel
    // calls must reach the client and whether the id dialog or the failure box has to follow.
    struct Case
    {
        const char* name;
        std::function<void(FakeMarketplaceAL&, ProgressBarDialog&)> act;
        int cancels;
        bool idShown;
        bool failureBox;
    };
    // Progress of 100 means done and -1 means failed. The time-out runs out exactly at the limit,
    // as with the categories, and ends in the same box as a failure.
    const Case cases[] = {
        {"done", [](FakeMarketplaceAL& fake, ProgressBarDialog&) { fake.emitUploadProgress(100.0); }, 0, true, false},
        {"cancelled", [](FakeMarketplaceAL&, ProgressBarDialog& dialog) { dialog.reject(); }, 1, false, false},
        {"failed", [](FakeMarketplaceAL& fake, ProgressBarDialog&) { fake.emitUploadProgress(-1.0); }, 0, false, true},
        {"time-out",
         [this](FakeMarketplaceAL&, ProgressBarDialog&) {
             EXPECT_EQ(timers->advance(controller->uploadTimeLimitMs - 1), 0);
             EXPECT_EQ(timers->advance(1), 1);
         },
         0, false, true},
    };
    for (const Case& c : cases) {
        client->calls.clear();
        log.clear();
        QString idShown;
        closer.expect<ui::DocumentUploadDialog>(QDialog::Accepted);
        // Left open on purpose: the controller has to close the dialog after completion, failure
        // or time-out.
        closer.expect<ProgressBarDialog>(ModalCloser::leaveOpen, [this, &c](ProgressBarDialog& dialog) {
            EXPECT_EQ(dialog.form().labelDesc->text(), QStringLiteral("Uploading worksheet files..."));
            c.act(*client, dialog);
        });
        // Queued only if the id dialog is due. A pending answer would go on polling into the next
        // case while still referring to this turn's idShown.
        if (c.idShown)
            closer.expect<ui::DocumentIdDialog>(QDialog::Accepted, [&idShown](ui::DocumentIdDialog& dialog) {
                idShown = dialog.messageLabel()->text() + QLatin1Char('|') + dialog.idWidget()->text();
            });
        controller->uploadDocument(
            worksheetFor(OutputTarget::Paper), [](QString&) { return std::make_shared<QByteArray>("doc"); }, {}, {});
        // Only the user's cancel is passed to the client. A failure or a time-out ends the wait
        // without a cancel call.
        EXPECT_EQ(client->callsOf(QStringLiteral("cancelUpload")).size(), static_cast<std::size_t>(c.cancels)) << c.name;
        EXPECT_EQ(client->progressSlots(), 0u);
        const auto boxes = openMessageBoxes();
        if (c.failureBox) {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Error on Uploading Zadozudev"));
            EXPECT_EQ(boxes[0]->text(), QStringLiteral("Unfortunately the worksheet could not be uploaded to the "
                                                       "marketplace.<br><br>") +
                                            controller->connectionIssueFaqHint());
            // The details are plain text, so the markup in the error must not be escaped, unlike
            // in the rich text of the category failure box.
            EXPECT_EQ(boxes[0]->detailedText(), client->error) << "plain details stay as received";
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
        }
        if (c.idShown) {
            EXPECT_EQ(idShown, QStringLiteral("Your worksheet has successfully been uploaded to the marketplace and is "
                                              "available to other users now. Thank you!|#987654"));
            EXPECT_TRUE(logged(log, LogStream::Level::Info, "Uploaded document to market place"));
        }
        closeMessageBoxes();
    }
    // The client got one upload per case, including those that were cancelled or timed out.
    EXPECT_EQ(client->uploadRecords.size(), std::size(cases));
}

TEST_F(Controller, TheUploadRecordsFlagIsTheNegatedUnknownSourceQuery)
{
    // Stands in for a worksheet item of unknown source. The test needs only its address, and it
    // outlives both uploads.
    QObject item;
    for (const bool unknown : {false, true}) {
        items->unknown.clear();
        if (unknown)
            items->unknown.emplace_back(QStringLiteral("Bild"), &item);
        closer.expect<ui::DocumentUploadDialog>(QDialog::Accepted);
        controller->uploadDocument(worksheetFor(OutputTarget::Boardwork), {}, {}, {});
        ASSERT_FALSE(client->uploadRecords.empty());
        // With one unknown item listed the flag is false, and with none it is true.
        EXPECT_EQ(client->uploadRecords.back().controllerFlag, !unknown);
        // The client refused at once: the failure box, without waiting for progress.
        EXPECT_EQ(openMessageBoxes().size(), 1u);
        closeMessageBoxes();
    }
}

TEST_F(Controller, WithTheParentDestroyedDialogsAndBoxesOpenWithoutParent)
{
    closer.expect<MarketplaceDialog>(QDialog::Rejected,
                                     [this](MarketplaceDialog& dialog) { EXPECT_EQ(dialog.parentWidget(), parent.get()); });
    controller->openMarketplace();

    parent.reset();
    // An optional tells two outcomes apart: no value means the action never ran, while a null
    // pointer means the dialog was there and had no parent.
    std::optional<QWidget*> seenParent;
    closer.expect<MarketplaceDialog>(QDialog::Rejected,
                                     [&seenParent](MarketplaceDialog& dialog) { seenParent = dialog.parentWidget(); });
    controller->openMarketplace();
    EXPECT_EQ(seenParent, std::optional<QWidget*>(nullptr));

    // Two ways to a box: the direct call, and a download that is not silent and has no data path.
    // That makes the two boxes counted below.
    controller->showErrorMessage(QStringLiteral("t"), QStringLiteral("x"), QString());
    controller->downloadDocument(fakeDocument(3, QStringLiteral("ohne Datei")), false, true);
    const auto boxes = openMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (QMessageBox* box : boxes)
        EXPECT_EQ(box->parentWidget(), nullptr);
}

TEST_F(Controller, AParentDestroyedInsideANestedLoopTakesItsDialogWithoutHarm)
{
    // The browsing dialog goes with its parent while it runs.
    closer.expect<MarketplaceDialog>(QDialog::Accepted, [this](MarketplaceDialog&) { parent.reset(); });
    // Deleting the parent deletes its child dialog in the middle of the call. The closer's
    // QPointer is then null, so it does not try to accept the dialog, and the controller must
    // treat the lost dialog as no choice.
    controller->openMarketplace();
    EXPECT_TRUE(opened.empty());

    // The same for the upload's dialogs, on a new parent.
    parent = std::make_unique<QWidget>();
    // The first controller's parent pointer turned null and does not follow the new widget, so a
    // second controller is built. Its open callback may be null because this part only uploads.
    auto second = std::make_unique<BazaroController>(registry, nullptr, QPointer<QWidget>(parent.get()));
    // Without an accepted upload the progress dialog would not open, and the parent would not be
    // destroyed inside its loop.
    client->uploadAnswer = true;
    closer.expect<ui::DocumentUploadDialog>(QDialog::Accepted);
    closer.expect<ProgressBarDialog>(1, [this](ProgressBarDialog&) { parent.reset(); });
    second->uploadDocument(worksheetFor(OutputTarget::Paper), {}, {}, {});
    // The upload was already running when its dialog vanished, so the client must be told to stop
    // it, just as if the user had cancelled.
    EXPECT_EQ(client->callsOf(QStringLiteral("cancelUpload")).size(), 1u) << "a progress dialog taken away counts as cancelled";
}

} // namespace
} // namespace JXV::marketplace::test
