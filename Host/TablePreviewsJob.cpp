/*
 * Saves two PNG pictures of every table format the format manager lists, one in full size and one
 * of a fixed height. All previews are created first, then read back and written one by one. The
 * job returns 0 when every file was written, and 1 if the manager cannot render or a write fails.
 */
#include <Host/TablePreviewsJob.h>

#include <Core/MessageLine.h>
#include <Host/OutputFile.h>

#include <Tessel/table/TableXFormatManager.h>

#include <QDir>
#include <QImage>

#include <string>

namespace JXV::Host {

namespace {

// Used for both the requested height and the file name, so the two agree.
constexpr int previewHeight = 100;

bool writePicture(const QImage& image, const QString& fileName, std::ostream& out, std::ostream& err)
{
    if (!reportWrite(FileSystem::writeImage(fileName, image, "PNG"), err))
        return false;
    out << "Wrote " << fileName.toStdString() << " (" << image.width() << " x " << image.height() << ")\n";
    return true;
}

} // namespace

int writeTablePreviews(const std::shared_ptr<IObjectRegistry>& registry, const QString& folder, std::ostream& out,
                       std::ostream& err)
{
    using worksheet::model::tableX::ITableXFormatManager;
    using worksheet::model::tableX::TableXFormatManager;
    // Rendering full-size previews is the manager's own operation, beside its interface.
    const auto manager =
        std::dynamic_pointer_cast<TableXFormatManager>(registry->getObject<ITableXFormatManager>(ITableXFormatManager::ID));
    // Null when the registered manager is of another class than the one cast to.
    if (!manager) {
        MessageLine(err) << "The table format manager cannot render previews";
        return 1;
    }
    const QDir target(folder);
    const auto ids = manager->formatIDList();
    for (const std::string& id : ids)
        manager->createPreview(id);
    // The first file that cannot be written ends the job: the others would fail the same way.
    for (const std::string& id : ids) {
        const QString name = QString::fromStdString(id);
        // A format "plain" gives plain.png and plain-100.png; the second is not tried if the first
        // fails.
        if (!writePicture(*manager->fullSizePreview(id), target.filePath(name + ".png"), out, err) ||
            !writePicture(*manager->preview(id, previewHeight),
                          target.filePath(name + "-" + QString::number(previewHeight) + ".png"), out, err))
            return 1;
    }
    return 0;
}

} // namespace JXV::Host
