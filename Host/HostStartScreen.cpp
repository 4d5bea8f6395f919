/*
 * Turns a folder's worksheet files into content objects for a recent list, and reads the update
 * notice from a built-in resource. recentWorksheetsIn filters the directory listing and wraps each
 * file in a content object that carries its disk path and, if a picture lies beside it, a preview
 * decoded on demand. The finished list goes into a search result that keeps it unchanged. The
 * notice is parsed separately and shares no state with the list.
 */
#include <Host/HostStartScreen.h>

#include <Host/DocumentTree.h>

#include <Content/Contents.h>
#include <Content/IZadozudevContent.h>
#include <Content/PictureLimits.h>
#include <Content/NamePath.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace JXV::Host {

namespace {

// A worksheet file known by its place on disk.
class FilePath : public content::NamePath
{
public:
    // The base is initialized before m_file, so fileName() still sees the full path before it is
    // moved away. The base keeps the bare name, m_file the whole path.
    explicit FilePath(QString file) : NamePath(QFileInfo(file).fileName()), m_file(std::move(file)) {}
    QString toString() const override { return m_file; }
    // Returned as stored, so it is absolute only because RecentWorksheet passes
    // absoluteFilePath().
    QString absolutePath() const override { return m_file; }
    // Asks the disk at each call: a file deleted after the listing reports false.
    bool exists() const override { return QFileInfo::exists(m_file); }
    bool isFile() const override { return QFileInfo(m_file).isFile(); }

private:
    QString m_file;
};

class RecentWorksheet : public content::BasicContent, public content::IZadozudevContent
{
public:
    RecentWorksheet(const QFileInfo& file, std::shared_ptr<content::IVariableData<QImage>> preview)
        : m_preview(std::move(preview))
    {
        // Cuts only the last suffix: "plan.v2.json" is named "plan.v2".
        setName(file.completeBaseName());
        setType(content::ZADOZUDEV_CONTENT_TYPE);
        setDataPath(std::make_shared<FilePath>(file.absoluteFilePath()));
    }
    Version requiredVersion() const override { return Version(QStringLiteral("1.0.0")); }
    // Null when no picture lay beside the file, so callers must check.
    std::shared_ptr<content::IVariableData<QImage>> previewData() const override { return m_preview; }

private:
    std::shared_ptr<content::IVariableData<QImage>> m_preview;
};

// Read on first use, within the decode limits every picture reader keeps.
std::shared_ptr<content::IVariableData<QImage>> storedPreview(const QString& file)
{
    auto preview = std::make_shared<content::VariableData<QImage>>();
    // The lambda runs after this function has returned, hence the copy of file. The size is
    // checked before read(), so an oversized picture is never decoded; it yields a null image, as
    // a failed read does.
    preview->setSynchronousMethod([file](const content::VariableData<QImage>::ValueCallback& deliver) {
        QImageReader reader(file);
        deliver(content::exceedsPictureLimits(reader.size()) ? QImage() : reader.read());
    });
    return preview;
}

class FixedSearchResult : public content::IContentSearchResult
{
public:
    explicit FixedSearchResult(content::ContentList contents) : m_contents(std::move(contents)) {}
    content::ContentList results() const override { return m_contents; }
    // The slot is kept, but m_changed is not fired here because the list is set once.
    nod::connection connectResultsChanged(std::function<void()> slot) override { return m_changed.connect(std::move(slot)); }

private:
    content::ContentList m_contents;
    nod::signal<void()> m_changed;
};

} // namespace

std::shared_ptr<content::IContentSearchResult> recentWorksheetsIn(const QString& folder)
{
    content::ContentList contents;
    // Subfolders are not searched, and a missing folder gives an empty list.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.json"), QStringLiteral("*.jxvdoc")}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        // The samples folder also holds the content copies' descriptions and other JSON files.
        if (file.suffix() == QLatin1String("json") && !DocumentTree::isDocumentFile(file.absoluteFilePath()))
            continue;
        // "/w/plan.v2.json" looks for "/w/plan.v2.png"; a ".jxvdoc" of the same base name shares
        // that picture.
        const QString previewFile = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".png");
        contents.push_back(std::make_shared<RecentWorksheet>(
            file, QFileInfo::exists(previewFile) ? storedPreview(previewFile) : nullptr));
    }
    return std::make_shared<FixedSearchResult>(std::move(contents));
}

UpdateNotificationData updateNotificationFixture()
{
    UpdateNotificationData data;
    QFile file(QStringLiteral(":/Host/UpdateNotification.xml"));
    // Without the resource the caller gets default-constructed data, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return data;
    QString error;
    UpdateNotificationData::setupFromXml(QString::fromUtf8(file.readAll()), data, 1, error, QStringLiteral("1.0.0"));
    return data;
}

} // namespace JXV::Host
