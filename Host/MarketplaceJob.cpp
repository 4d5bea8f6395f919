/*
 * Fetches one marketplace worksheet, stores it in a temporary file and has the host describe it.
 * Two ways lead to the same download step: the command, which looks a typed number up, and the
 * controller's callback for a chosen worksheet. The controller is started first and then handed to
 * the command. When no catalogue is configured, the command makes one from the host's own sample
 * worksheet before the lookup.
 */
#include <Host/MarketplaceJob.h>

#include <Host/DocumentItemServices.h>
#include <Host/DocumentRoad.h>
#include <Host/InputFile.h>

#include <Agora/LocalMarketplaceAL.h>
#include <Agora/MarketplaceCatalogue.h>
#include <Bazaro/MarketplaceConstants.h>
#include <Bazaro/BazaroController.h>
#include <Vistrel/VistrelIds.h>

#include <Content/IZadozudevContent.h>
#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/MessageLine.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <ostream>
#include <sstream>

namespace JXV::Host {

namespace {

using marketplace::ui::BazaroController;

// These numbers are the catalogue ids and also name the files, "1001.json" and "1002.frame".
constexpr unsigned long plainSample = 1001;
constexpr unsigned long framedSample = 1002;

// The sample worksheet saved once as it is and once framed: its size (32 bits, little-endian), then
// its zlib stream.
void writeSampleCatalogue(const std::shared_ptr<IObjectRegistry>& registry, const QString& folder)
{
    QDir().mkpath(folder);
    const QString saved = QDir(folder).filePath(QStringLiteral("%1.json").arg(plainSample));
    // The report is dropped; the problem text goes into the exception if the sample cannot be
    // made.
    std::ostringstream report;
    std::ostringstream problem;
    if (!runDocumentRoad(registry, saved, report, problem))
        JXV_THROW(BaseException, "The sample worksheet could not be made: " + QString::fromStdString(problem.str()).trimmed().toStdString());
    QFile file(saved);
    if (!file.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "The sample worksheet could not be read back: " + saved.toStdString());
    const QByteArray document = file.readAll();
    // qCompress puts the size in front as four big-endian bytes. They are cut off with mid(4) and
    // replaced by the little-endian size, so a document of 300 bytes starts with 2C 01 00 00 and
    // the zlib stream follows.
    QByteArray frame(4, '\0');
    qToLittleEndian(static_cast<quint32>(document.size()), frame.data());
    frame += qCompress(document, 9).mid(4);
    if (const auto written = FileSystem::writeFile(QDir(folder).filePath(QStringLiteral("%1.frame").arg(framedSample)), frame);
        !written)
        JXV_THROW(BaseException, written.message().toStdString());

    marketplace::MarketplaceCatalogue catalogue;
    const auto& samples = marketplace::SAMPLES_PAPER_GROUP_PATH;
    // Group 2 is a child of group 1 and holds both worksheets; group 3 stays empty.
    catalogue.groups = {marketplace::MarketplaceGroup(1, samples.front(), {marketplace::MarketplaceGroup(2, samples.back())}),
                        marketplace::MarketplaceGroup(3, marketplace::TEMPLATES_FIRST_GROUP_PATH.front())};
    marketplace::CatalogueDocument plain;
    plain.id = plainSample;
    plain.title = QStringLiteral("Beispielblatt");
    plain.groupId = 2;
    plain.file = QStringLiteral("%1.json").arg(plainSample);
    // Copied from the plain entry, so both share the group and differ in id, title, file and the
    // compressed flag.
    marketplace::CatalogueDocument framed = plain;
    framed.id = framedSample;
    framed.title = QStringLiteral("Beispielblatt (gepackt)");
    framed.file = QStringLiteral("%1.frame").arg(framedSample);
    framed.compressed = true;
    catalogue.documents = {plain, framed};
    // Written last, because a catalogue file in the folder is taken as a finished sample. If a
    // step above throws, the next run starts over instead of finding entries without their files.
    catalogue.write(folder);
}

void ensureDownloadCatalogue(const std::shared_ptr<IObjectRegistry>& registry)
{
    const auto configuration = registry->getObjectIfAvailable<ApplicationConfiguration>(IApplicationConfiguration::ID);
    const QString key = QString::fromLatin1(marketplace::LocalMarketplaceAL::CATALOGUE_PATH_KEY);
    // A configured catalogue is never replaced, and without a configuration service nothing is
    // written.
    if (!configuration || configuration->hasValue(key))
        return;
    const auto factory = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    const QString folder = factory->createPath(QStringLiteral("$(UserData)/MarketplaceWorksheets"))->toString();
    if (!QDir(folder).exists(QString::fromLatin1(marketplace::MarketplaceCatalogue::FILE_NAME)))
        writeSampleCatalogue(registry, folder);
    // Set only after the catalogue exists, since a failure above leaves by exception.
    configuration->setValue(key, folder);
}

// Downloads the worksheet into a temporary file named after its number, never after what the server
// says, and reports it.
int openDownloaded(const std::shared_ptr<IObjectRegistry>& registry, BazaroController& controller,
                   const std::shared_ptr<const content::IZadozudevContent>& worksheet, std::ostream& out,
                   std::ostream& err)
{
    // Taken from the worksheet and not from the command line, because the callback has no typed
    // number.
    const auto id = static_cast<unsigned long>(worksheet->marketplaceInfo().id);
    const auto bytes = controller.downloadDocument(worksheet, true, false);
    if (!bytes) {
        MessageLine(err) << "The marketplace worksheet #" << id << " could not be downloaded";
        return 1;
    }
    // The folder and the file in it are removed when this function is left, by return or by
    // exception, so the description has to be finished here.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("marketplace-%1.json").arg(id));
    // Without a usable folder nothing is written, and the folder's own error takes the place of a
    // write error.
    const auto stored = folder.isValid() ? FileSystem::writeFile(file, *bytes)
                                         : FileSystem::WriteResult::failed(file, folder.errorString());
    if (!stored) {
        MessageLine(err) << "The marketplace worksheet #" << id << " could not be stored: " << stored.message().toStdString();
        return 1;
    }
    out << "Downloaded marketplace worksheet #" << id << " '"
        << escapeControlCharacters(worksheet->getName().toStdString())
        << "' (" << bytes->size() << " bytes)\n";
    // The user asked for a number: the temporary file is no name of theirs.
    const QString asked = QStringLiteral("the marketplace worksheet #%1").arg(id);
    // Collected first, so that the temporary path can be replaced before the text goes to err.
    std::ostringstream problems;
    try {
        describeDocument(registry, file, out, problems);
    } catch (const BadInput& error) {
        // Thrown again as the same type, so the caller still sees bad input, but with "the
        // marketplace worksheet #1002" where the path stood.
        throw BadInput(QString::fromStdString(error.what()).replace(file, asked).toStdString());
    }
    err << QString::fromStdString(problems.str()).replace(file, asked).toStdString();
    // Problems that were only written as text do not change the result.
    return 0;
}

} // namespace

std::shared_ptr<BazaroController> startMarketplaceController(const std::shared_ptr<IObjectRegistry>& registry,
                                                             std::ostream& out, std::ostream& err)
{
    // Hosts started with a few libraries only have no marketplace: nothing to say.
    if (!registry->findRegisteredObject(marketplace::IMarketplaceAL::ID))
        return nullptr;
    // Both stand-by services must be registered before the controller is built, as it fetches
    // them. One that is already registered is kept.
    if (!registry->findRegisteredObject(uibase::CONTEXT_HELP_ID))
        registry->addRegisteredObject(uibase::CONTEXT_HELP_ID, std::make_shared<ContextHelp>(out));
    if (!registry->findRegisteredObject(uibase::DOCUMENT_ITEM_HELPER_ID))
        registry->addRegisteredObject(uibase::DOCUMENT_ITEM_HELPER_ID, std::make_shared<DocumentItemHelper>(nullptr, out));
    // The callback reaches the controller it belongs to only weakly.
    const auto self = std::make_shared<std::weak_ptr<BazaroController>>();
    std::shared_ptr<BazaroController> controller;
    try {
        // The callback holds out and err by reference, so both streams must outlive the
        // controller.
        controller = std::make_shared<BazaroController>(
            registry,
            [registry, self, &out, &err](std::shared_ptr<const content::IZadozudevContent> worksheet) {
                // The weak pointer is filled only after construction, so a call before that, or
                // after the controller is gone, does nothing. The exit code has no receiver here
                // and is dropped.
                if (const auto owner = self->lock(); owner && worksheet)
                    openDownloaded(registry, *owner, worksheet, out, err);
            },
            nullptr);
    } catch (const BaseException& error) {
        MessageLine(err) << "No marketplace controller: " << error.what();
        return nullptr;
    }
    *self = controller;
    return controller;
}

int runMarketplaceDownload(const std::shared_ptr<IObjectRegistry>& registry,
                           const std::shared_ptr<BazaroController>& controller, const std::string& number,
                           std::ostream& out, std::ostream& err)
{
    bool valid = false;
    // The text must be a decimal number as a whole: "12a" and an empty text fail, and 0 is refused
    // as well.
    const unsigned long id = QString::fromStdString(number).toULong(&valid, 10);
    if (!valid || id == 0) {
        MessageLine(err) << "-marketplace needs a worksheet number, not '" << number << "'";
        return 2;
    }
    // Checked after the number, so a malformed number gives 2 even when there is no marketplace.
    if (!controller) {
        MessageLine(err) << "The marketplace is not available";
        return 1;
    }
    // Has to come before the lookup, which needs a catalogue to search.
    ensureDownloadCatalogue(registry);
    const auto worksheet = controller->documentById(id);
    if (!worksheet) {
        MessageLine(err) << "No marketplace worksheet has the number " << id;
        return 1;
    }
    return openDownloaded(registry, *controller, worksheet, out, err);
}

} // namespace JXV::Host
