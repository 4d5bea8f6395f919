/*
 * Copies MIME data and decides whether such data points to an image file. The image checks go
 * through pathFromMimeData(), which takes the first URL, or else the text, and has the caller's
 * factory make a path from it.
 */
#include <Vistrel/Utils.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/IPathFactory.h>

#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace JXV::uibase::utils {

const std::vector<QString>& imageFileExtensions()
{
    static const std::vector<QString> extensions = {"bmp", "gif", "jpeg", "jpg", "png", "svg", "tif", "tiff"};
    return extensions;
}

// Qt wraps some native formats, as in application/x-qt-windows-mime;value="Foo", which gives Foo
// here. Names without the prefix or a quote come back unchanged, and without an end quote the rest
// is taken.
QString mimeFormatStorageName(const QString& format)
{
    if (!format.startsWith(QLatin1String("application/x-qt"), Qt::CaseInsensitive))
        return format;
    const int open = format.indexOf(QLatin1Char('"'));
    if (open < 0)
        return format;
    const int close = format.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? format.mid(open + 1) : format.mid(open + 1, close - open - 1);
}

// The caller owns the returned object, which is empty for a null source. Exclusions are compared
// with the full format name, before it is unwrapped.
QMimeData* copyMimeData(const QMimeData* source, std::vector<QString> excludedFormats)
{
    auto* copy = new QMimeData;
    if (source == nullptr)
        return copy;
    // binary_search() needs sorted input; the list was passed by value, so the caller's own stays
    // as it was.
    std::sort(excludedFormats.begin(), excludedFormats.end());
    for (const QString& format : source->formats()) {
        if (std::binary_search(excludedFormats.begin(), excludedFormats.end(), format))
            continue;
        copy->setData(mimeFormatStorageName(format), source->data(format));
    }
    return copy;
}

std::shared_ptr<FileSystem::IPath> pathFromMimeData(const QMimeData& data,
                                                    std::shared_ptr<FileSystem::IPathFactory> factory)
{
    QUrl url;
    const QList<QUrl> urls = data.urls();
    if (!urls.isEmpty())
        url = urls.first();
    else if (data.hasText())
        url.setUrl(data.text(), QUrl::StrictMode);
    if (!url.isValid() || !factory)
        return {};
    const QString text = url.isLocalFile() ? url.toLocalFile() : url.url();
    return factory->createPath(text, 0, {});
}

bool mimeDataHasImagePath(const QMimeData& data, std::shared_ptr<FileSystem::IPathFactory> factory)
{
    const auto path = pathFromMimeData(data, std::move(factory));
    if (!path || !path->isFile())
        return false;
    const auto& extensions = imageFileExtensions();
    return std::find(extensions.begin(), extensions.end(), path->suffix()) != extensions.end();
}

// Asks for a real URL entry, so the text fallback of pathFromMimeData() is not enough here.
bool mimeDataHasLocalImagePath(const QMimeData& data, std::shared_ptr<FileSystem::IPathFactory> factory)
{
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    return mimeDataHasImagePath(data, std::move(factory));
}

} // namespace JXV::uibase::utils
