#include <Host/TablePreviewsJob.h>

#include <Core/MessageLine.h>

#include <Tessel/table/TableXFormatManager.h>

#include <QDir>
#include <QImage>

#include <string>

namespace JXV::Host {

namespace {

constexpr int previewHeight = 100;

bool writePicture(const QImage& image, const QString& fileName, std::ostream& out, std::ostream& err)
{
    if (image.isNull() || !image.save(fileName, "PNG")) {
        MessageLine(err) << "The preview " << fileName.toStdString() << " could not be written";
        return false;
    }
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
    if (!manager) {
        MessageLine(err) << "The table format manager cannot render previews";
        return 1;
    }
    if (!QDir().mkpath(folder)) {
        MessageLine(err) << "The folder " << folder.toStdString() << " could not be made";
        return 1;
    }
    const QDir target(folder);
    const auto ids = manager->formatIDList();
    for (const std::string& id : ids)
        manager->createPreview(id);
    bool written = true;
    for (const std::string& id : ids) {
        const QString name = QString::fromStdString(id);
        written &= writePicture(*manager->fullSizePreview(id), target.filePath(name + ".png"), out, err);
        written &= writePicture(*manager->preview(id, previewHeight),
                                target.filePath(name + "-" + QString::number(previewHeight) + ".png"), out, err);
    }
    return written ? 0 : 1;
}

} // namespace JXV::Host
