/*
 * Runs the marketplace flows: opening the browser dialog, fetching a worksheet by ID, downloading
 * its bytes and uploading one. Browsing, fetching by ID and uploading first go through
 * ensureGroupsInitialized, which loads the categories if the client has none. Waiting happens in
 * modal progress dialogs whose results are read as 1 for done, 0 for cancelled and -1 for failed.
 * Their nested event loops let a parent or dialog vanish during a wait, so dialogs are watched
 * through QPointer, services are locked from weak references, and download callbacks write into
 * shared holders.
 */
#include <Bazaro/BazaroController.h>

#include <Bazaro/DocumentFraming.h>
#include <Bazaro/GroupTreeWidget.h>
#include <Bazaro/MarketplaceConstants.h>
#include <Bazaro/impl/DocumentIdDialog.h>
#include <Bazaro/DocumentUploadDialog.h>
#include <Bazaro/MarketplaceDialog.h>

#include <Agora/IMarketplaceAL.h>

#include <Trovia/QvDocumentDefines.h>
#include <Vistrel/IContextHelp.h>
#include <Vistrel/IDocumentItemHelper.h>
#include <Vistrel/VistrelIds.h>
#include <Vistrel/AsyncRequestProgressBarDialog.h>
#include <Vistrel/InfoLog.h>
#include <Vistrel/MessageBox.h>
#include <Vistrel/ProgressBarDialog.h>
#include <Content/NetworkUtils.h>

#include <Tessel/IDocumentNode.h>

#include <Content/IZadozudevContent.h>
#include <Core/FileSystem/IAsyncReadablePath.h>
#include <Core/BaseException.h>
#include <Core/IApplicationMemory.h>
#include <Core/IFeatureRegistry.h>
#include <Core/IObjectRegistry.h>
#include <Core/ITimerFactory.h>

#include <QCoreApplication>
#include <QMessageBox>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("BazaroController", text); }

const QString noRequestText = QStringLiteral("No error string. Request is Null.");

// Runs the dialog modally and hands it to take only if it survived its event loop (a destroyed parent
// takes its dialogs along); then drops it. Returns the dialog's result.
template <class Dialog, class Take>
int runDialog(Dialog* created, Take take)
{
    // exec() runs a nested event loop in which the parent may delete the dialog. The QPointer
    // turns null then, so the dialog is neither read nor deleted a second time.
    QPointer<Dialog> dialog(created);
    const int result = dialog->exec();
    if (dialog) {
        // Runs before the delete, so take must copy out what the caller needs; the reference is
        // invalid afterwards.
        take(*dialog);
        delete dialog.data();
    }
    return result;
}

template <class Dialog>
int runDialog(Dialog* created)
{
    return runDialog(created, [](Dialog&) {});
}

// Runs a progress dialog bound to the request; -1 without a request. A request still under way when
// the dialog is gone is cancelled, so its callback cannot come later.
int runRequest(const std::shared_ptr<FileSystem::IAsyncRequest>& request, const QString& text, QWidget* parent)
{
    // A null request reports the same -1 as a failed one, so callers need one failure branch only;
    // requestFailure has a text for the null case.
    if (!request)
        return -1;
    const int result = runDialog(new uibase::AsyncRequestProgressBarDialog(request, text, parent));
    if (FileSystem::IAsyncRequest::isUnderWay(request->state()))
        request->cancel();
    return result;
}

QString requestFailure(const std::shared_ptr<FileSystem::IAsyncRequest>& request)
{
    if (!request)
        return noRequestText;
    return network::requestErrorMessage(static_cast<network::NetworkError>(request->errorCode()),
                                        static_cast<network::HttpStatus>(request->httpStatus()));
}

} // namespace

BazaroController::BazaroController(std::shared_ptr<IObjectRegistry> registry,
                                   std::function<void(std::shared_ptr<const content::IZadozudevContent>)> openDocument,
                                   QPointer<QWidget> parent)
    : m_parent(std::move(parent))
    , m_openDocument(std::move(openDocument))
{
    if (!registry)
        JXV_THROW(BaseException, "The marketplace controller needs the object registry");
    // The services are held weakly and locked at each use. The controller keeps none of them
    // alive, so a method has to check every lock it dereferences.
    m_appMemory = registry->getObject<IApplicationMemory>(IApplicationMemory::ID);
    m_contextHelp = registry->getObject<uibase::IContextHelp>(uibase::CONTEXT_HELP_ID);
    m_itemHelper = registry->getObject<uibase::IDocumentItemHelper>(uibase::DOCUMENT_ITEM_HELPER_ID);
    m_features = registry->getObject<IFeatureRegistry>(IFeatureRegistry::ID);
    m_client = registry->getObject<IMarketplaceAL>(IMarketplaceAL::ID);
    // The one optional service: the progress dialogs are handed whatever its lock gives, null
    // included.
    m_timers = registry->getObjectIfAvailable<ITimerFactory>(ITimerFactory::ID);
}

BazaroController::~BazaroController() = default;

// Null once the parent has been destroyed; dialogs opened after that have no parent window.
QWidget* BazaroController::parentWindow() const { return m_parent.data(); }

void BazaroController::showErrorMessage(QString title, QString text, QString details) const
{
    uibase::messageBox::showError(title, text, details, parentWindow());
}

QString BazaroController::connectionIssueFaqHint() const
{
    // One two-argument arg() call fills %1 and %2 in a single pass. Chained calls would scan the
    // inserted address again and could take a percent sequence in it for a place marker. The
    // result is markup and needs a rich-text display.
    return tr("Check out %1this FAQ entry%2 for help with connection problems.")
        .arg(QStringLiteral("<a href=\"%1\">").arg(CONNECTION_ISSUE_FAQ_URL.toHtmlEscaped()), QStringLiteral("</a>"));
}

void BazaroController::openMarketplace() { openMarketplace({}, std::nullopt); }

OutputTarget BazaroController::rememberedOutputTarget() const
{
    const auto memory = m_appMemory.lock();
    return static_cast<OutputTarget>(
        memory ? memory->readInt(QString::fromLatin1(MarketplaceDialog::lastUsedOutputTargetKey), 0) : 0);
}

void BazaroController::openMarketplaceSamplesGroup()
{
    // The remembered target only picks the path here; with nullopt, openMarketplace reads the same
    // setting again for the client.
    openMarketplace(samplesGroupPath(rememberedOutputTarget()), std::nullopt);
}

void BazaroController::openMarketplaceSamplesGroup(OutputTarget target)
{
    openMarketplace(samplesGroupPath(target), target);
}

void BazaroController::openMarketplaceTemplatesGroup()
{
    openMarketplace(templatesGroupPath(rememberedOutputTarget()), std::nullopt);
}

// Shows the browser dialog and passes the chosen worksheet to m_openDocument. An empty groupPath
// leaves the stored group in place; without outputTarget the remembered one is used. The local
// shared pointers keep client and memory alive through the event loops below.
void BazaroController::openMarketplace(std::vector<QString> groupPath, std::optional<OutputTarget> outputTarget)
{
    VISTREL_INFO("Starting to open market place dialog");
    const auto memory = m_appMemory.lock();
    const auto client = m_client.lock();
    if (!memory || !client) {
        JXV_WARN("The marketplace services are gone");
        return;
    }
    const OutputTarget target = outputTarget.value_or(rememberedOutputTarget());
    // Set before the groups are requested and the path is looked up, so both steps run with the
    // client already on this target.
    client->setOutputTarget(target);
    if (!ensureGroupsInitialized(false))
        return;
    // Needs the loaded groups to turn the path into an ID, and must come before the dialog is
    // built, so that the choice is already in memory by then.
    setDefaultGroup(std::move(groupPath));

    VISTREL_INFO("Now starting the marketplace dialog...");
    std::shared_ptr<const content::IZadozudevContent> selected;
    // The selection is copied out as a shared pointer, so the worksheet outlives the dialog. If
    // the dialog was destroyed during exec(), selected stays null and nothing is opened.
    const int result = runDialog(new MarketplaceDialog(client, memory, m_features.lock(), parentWindow()),
                                 [&selected](MarketplaceDialog& dialog) { selected = dialog.selectedDocument(); });
    if (result == QDialog::Rejected) {
        VISTREL_INFO("User closed market place dialog without loading document");
        return;
    }
    if (result != QDialog::Accepted || !selected)
        return;
    if (m_openDocument)
        m_openDocument(selected);
    if (const auto help = m_contextHelp.lock())
        help->showHelp(contextHelpTopic);
    VISTREL_INFO(QStringLiteral("Successfully opened market place dialog. User loaded document '%1' with ID '%2'")
                     .arg(selected->getName())
                     .arg(selected->marketplaceInfo().id));
}

// Hands the group over through the application memory, under the tree's own key. An empty path, a
// missing service or a path with ID 0 leaves the previously stored group untouched.
void BazaroController::setDefaultGroup(std::vector<QString> groupPath)
{
    if (groupPath.empty())
        return;
    const auto client = m_client.lock();
    const auto memory = m_appMemory.lock();
    if (!client || !memory)
        return;
    const unsigned long id = client->groupIdByPath(groupPath);
    if (id == 0)
        return;
    memory->writeInt(QString::fromLatin1(GroupTreeWidget::SELECTED_GROUP_KEY), static_cast<qint32>(id));
}

// Tells the caller whether to go on: true at once if groups are present, otherwise after a
// download behind a progress dialog. Results -1 and 0 give false. silent holds back only the error
// message; the progress dialog still appears.
bool BazaroController::ensureGroupsInitialized(bool silent)
{
    const auto client = m_client.lock();
    if (!client)
        return false;
    if (!client->groups().empty())
        return true;

    auto* created = new uibase::ProgressBarDialog(tr("Downloading categories..."), groupsTimeLimitMs, parentWindow(), 0,
                                                  m_timers.lock());
    const QPointer<uibase::ProgressBarDialog> progress(created);
    // The scoped connection ends the progress reports when this method returns. Until then one may
    // still arrive after the dialog is gone, which is what the captured QPointer is for.
    const nod::scoped_connection connection = client->loadGroups([progress](double percent) {
        if (progress)
            progress->updateProgress(percent);
    });
    const int result = runDialog(created);

    if (result == -1) {
        const QString error = client->lastError();
        VISTREL_INFO(QStringLiteral("Failed to initialize market place (error: %1)").arg(error));
        if (!silent) {
            // The client's text may come from a server: it is shown as text, never as markup.
            QString text = error.toHtmlEscaped();
            if (!error.isEmpty())
                text += QStringLiteral("<br><br>");
            text += connectionIssueFaqHint();
            // The message mixes escaped text with a link, so the format is fixed to rich text; as
            // plain text the escapes and tags would be shown literally.
            if (QMessageBox* box =
                    uibase::messageBox::showMessageBox(QMessageBox::Warning, tr("Failed to connect to the marketplace"),
                                                       text, QString(), parentWindow(), nullptr, QString()))
                box->setTextFormat(Qt::RichText);
        }
        return false;
    }
    if (result == 0) {
        VISTREL_INFO("User canceled marketplace group download progress bar. Abort opening the marketplace upload dialog.");
        return false;
    }
    if (result == 1)
        VISTREL_INFO("Groups successfully downloaded.");
    return true;
}

// Fetches a worksheet by ID without an error box: a failed request is only logged. The caller gets
// null whenever the callback delivered nothing, be it through failure or cancelling.
std::shared_ptr<content::IZadozudevContent> BazaroController::documentById(unsigned long id)
{
    if (!ensureGroupsInitialized(true))
        return nullptr;
    const auto client = m_client.lock();
    if (!client)
        return nullptr;
    // Shared with the callback, which a client might still call after this returns.
    const auto received = std::make_shared<std::shared_ptr<content::IZadozudevContent>>();
    const auto request = client->requestDocument(
        id, [received](std::shared_ptr<content::IZadozudevContent> content) { *received = std::move(content); });
    if (runRequest(request, QString(), parentWindow()) == -1)
        JXV_WARN(QStringLiteral("Failed to download document #%1 from marketplace: %2")
                     .arg(id)
                     .arg(requestFailure(request))
                     .toStdString());
    return *received;
}

// Fetches the worksheet's bytes and inflates them if the client calls the document compressed.
// Null stands for failure and cancelling alike; silent suppresses the error box, not the progress
// dialog. With keepDataPath the content's own path is read, otherwise the one the client derives
// from it.
std::shared_ptr<QByteArray> BazaroController::downloadDocument(std::shared_ptr<const content::IZadozudevContent> content,
                                                               bool silent, bool keepDataPath)
{
    const unsigned long id = content ? static_cast<unsigned long>(content->marketplaceInfo().id) : 0;
    if (const auto memory = m_appMemory.lock())
        memory->appendToIntList(QString::fromLatin1(loadedDocumentsKey), static_cast<qint32>(id), 10, true);

    const auto client = m_client.lock();
    const QString title = tr("Failed to download the document");
    const QString text = tr("The download failed. Please try again later.");
    // Returns the null result, so each failure can end in one return statement. It captures locals
    // by reference and must not be kept past this call.
    const auto fail = [&](const QString& details) -> std::shared_ptr<QByteArray> {
        if (!silent)
            showErrorMessage(title, text, details);
        return nullptr;
    };
    if (!client || !content) {
        const QString details = QStringLiteral("No worksheet to download");
        JXV_WARN(details.toStdString());
        return fail(details);
    }

    std::shared_ptr<FileSystem::IPath> path = content->dataPath();
    if (!keepDataPath)
        path = client->documentDataPath(path);
    const auto received = std::make_shared<std::shared_ptr<QByteArray>>();
    // Without a path no read is started; runRequest then gives -1 and the ordinary failure branch
    // reports the missing request.
    const auto request =
        path ? FileSystem::readAllAsync(
                   *path, [received](std::shared_ptr<QByteArray> bytes) { *received = std::move(bytes); }, 600.0, QString())
             : nullptr;
    const int result = runRequest(request, tr("Downloading worksheet..."), parentWindow());
    if (result == -1) {
        const QString message = QStringLiteral("Failed to open the worksheet from marketplace: %1").arg(requestFailure(request));
        JXV_WARN(message.toStdString());
        return fail(message);
    }
    // Cancelling is the user's own choice, so it ends without an error box even when silent is
    // false.
    if (result == 0) {
        VISTREL_INFO("User canceled marketplace worksheet download progress bar.");
        return nullptr;
    }
    if (result == 1)
        VISTREL_INFO("Zadozudev successfully downloaded.");

    const std::shared_ptr<QByteArray> bytes = *received;
    if (!bytes) {
        const QString message = QStringLiteral("Downloaded document blob was null");
        JXV_WARN(message.toStdString());
        return fail(message);
    }
    if (!client->isDocumentCompressed(content))
        return bytes;

    // Checked before the stream is touched, because the next step skips the four header bytes and
    // passes declaredSize on as the expected size. A 100-byte download leaves a 96-byte stream.
    const FrameHeader header = readFrameHeader(*bytes);
    if (!header.accepted) {
        const QString message = QStringLiteral("Downloaded document file for document %1 has wrong expected size of %2")
                                    .arg(id)
                                    .arg(header.declaredSize);
        VISTREL_INFO(message);
        return fail(message);
    }
    // The stream is read in place; bytes stays alive until inflating ends.
    QByteArray inflated = decompressDocument(QByteArray::fromRawData(bytes->constData() + 4, bytes->size() - 4),
                                             header.declaredSize);
    // Empty stands for failure, so a stream that inflates to nothing is rejected as well.
    if (inflated.isEmpty()) {
        const QString message =
            QStringLiteral("DecompressDocument: failed on decompressing document file for document #%1").arg(id);
        VISTREL_INFO(message);
        return fail(message);
    }
    return std::make_shared<QByteArray>(std::move(inflated));
}

// Expects payload without its four-byte header, and in expectedSize the size that header declared.
QByteArray BazaroController::decompressDocument(const QByteArray& payload, int expectedSize)
{
    return inflateDocument(payload, expectedSize);
}

// Works in stages: load the groups, check the output target, let the user fill in the upload
// dialog, then send and wait. Each stage can end the method, so nothing is sent before the dialog
// was accepted. The three callbacks are moved to the client and must not be used here after that.
void BazaroController::uploadDocument(std::shared_ptr<worksheet::model::IDocumentNode> document,
                                      std::function<std::shared_ptr<QByteArray>(QString&)> documentData,
                                      std::function<std::shared_ptr<QByteArray>()> previewData,
                                      std::function<QImage()> previewImage)
{
    const auto client = m_client.lock();
    const auto itemHelper = m_itemHelper.lock();
    const auto contextHelp = m_contextHelp.lock();
    if (!client) {
        JXV_WARN("The marketplace client is gone");
        return;
    }
    const OutputTarget target = document ? document->outputTarget() : OutputTarget::Undefined;
    client->setOutputTarget(target);
    VISTREL_INFO("MarketPlace: Starting to open market place upload dialog");
    if (!ensureGroupsInitialized(false))
        return;
    if (!client->supportsOutputTarget(target)) {
        const char* name = trovia::documentOutputTargetCStr(target);
        JXV_WARN(std::string("Unsupported output target ") + name);
        showErrorMessage(tr("Unsupported Output Target"),
                         tr("Marketplace does not support output target %1.")
                             .arg(QCoreApplication::translate("QvDocumentDefines", name)),
                         QString());
        return;
    }

    VISTREL_INFO("Now starting the marketplace upload dialog...");
    const QString errorTitle = tr("Error on Uploading Zadozudev");
    DocumentUploadResult record;
    // The record is copied on every close of the dialog, cancelling included, so it may be used
    // only after the check for Accepted.
    const int chosen = runDialog(new DocumentUploadDialog(client, itemHelper, contextHelp, parentWindow()),
                                 [&record](DocumentUploadDialog& dialog) { record = dialog.getResult(); });
    if (chosen != QDialog::Accepted) {
        VISTREL_INFO("User aborted the dialog without upload.");
        return;
    }
    // Without the item helper nothing is known about the items' sources, so nothing is claimed.
    record.controllerFlag = itemHelper && !itemHelper->containsUnknownSourceItems();

    auto* created = new uibase::ProgressBarDialog(tr("Uploading worksheet files..."), uploadTimeLimitMs, parentWindow(), 0,
                                                  m_timers.lock());
    const QPointer<uibase::ProgressBarDialog> progress(created);
    // Connected before upload() is called, so a report sent while the upload is starting is not
    // missed.
    const nod::scoped_connection connection = client->connectUploadProgress([progress](double percent) {
        if (progress)
            progress->updateProgress(percent);
    });
    unsigned long newId = 0;
    const bool started = client->upload(newId, record, std::move(documentData), std::move(previewData),
                                        std::move(previewImage), document);
    // An upload the client refused at once never reports progress: it fails without the wait.
    const int result = started && progress ? runDialog(created) : -1;
    // runDialog, which otherwise deletes the dialog, was never called for it; without this line it
    // would stay until its parent goes.
    if (!started && progress)
        delete progress.data();

    if (result == 1) {
        runDialog(new DocumentIdDialog(newId,
                                       tr("Your worksheet has successfully been uploaded to the marketplace and is "
                                          "available to other users now. Thank you!"),
                                       parentWindow()));
        VISTREL_INFO("Uploaded document to market place");
    } else if (result == 0) {
        VISTREL_INFO("User canceled marketplace group download progress bar. Aborting the upload...");
        // The progress dialog is only fed percentages, so cancelling it has to be passed on to the
        // client.
        client->cancelUpload();
    } else if (result == -1) {
        // Both an upload refused at once and one that failed during the wait end here. The
        // client's own text goes into the details, apart from the marked-up message.
        showErrorMessage(errorTitle,
                         tr("Unfortunately the worksheet could not be uploaded to the marketplace.") +
                             QStringLiteral("<br><br>") + connectionIssueFaqHint(),
                         client->lastError());
    }
}

} // namespace JXV::marketplace::ui
