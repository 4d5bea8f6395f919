/*
 * Declares three factories built on one base template, which differ in the value type and preview
 * type they pass to it. The base class chooses the file and calls the protected hooks:
 * createContentInternally builds the content around two holders, and the extract hooks supply a
 * holder's value once it is asked for. The factories declare no data members of their own, so
 * nothing is carried over from one file to the next.
 */
#pragma once

#include <Content/AbstractContents.h>
#include <Content/AbstractContentFactory.h>
#include <Content/ContentExport.h>

#include <QImage>
#include <QString>

#include <vector>

namespace JXV::content {

// Pictures ("IMAGE_CONTENT_FACTORY_ID"): the picture as data, fitted into the preview square as preview.
class JXV_CONTENT_EXPORT ImageContentFactory : public AbstractContentFactory<QImage, QImage>
{
public:
    // The picture suffixes it accepts, in lower case.
    static inline const std::vector<QString> FILE_EXTENSIONS = {"bmp", "gif", "jpeg", "jpg", "png", "svg", "tif", "tiff"};

    explicit ImageContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration);

protected:
    // Reads neither file; the holders go into the content as they are given.
    std::shared_ptr<IContent> createContentInternally(const QString& name, const std::shared_ptr<FileSystem::IPath>& path,
                                                      const std::shared_ptr<FileSystem::IPath>& previewPath,
                                                      const std::shared_ptr<VariableData<QImage>>& data,
                                                      const std::shared_ptr<VariableData<QImage>>& preview,
                                                      bool flag) const override;
    // Answers before it returns, with a null picture when the bytes cannot be decoded or exceed
    // the picture limits.
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const override;
    // Decodes the file again instead of using the data value, so a preview does not need the full
    // picture to be loaded. With an edge of 128, a picture of 400 x 200 becomes 128 x 64, and a
    // smaller one is enlarged to fit.
    void extractPreview(const std::shared_ptr<FileSystem::IPath>& path, const PreviewCallback& callback) const override;
};

// Font files ("FONT_CONTENT_FACTORY_ID"): the file's bytes; no preview.
class JXV_CONTENT_EXPORT FontContentFactory : public AbstractContentFactory<std::vector<unsigned char>, QImage>
{
public:
    explicit FontContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration);

protected:
    std::shared_ptr<IContent> createContentInternally(const QString& name, const std::shared_ptr<FileSystem::IPath>& path,
                                                      const std::shared_ptr<FileSystem::IPath>& previewPath,
                                                      const std::shared_ptr<VariableData<std::vector<unsigned char>>>& data,
                                                      const std::shared_ptr<VariableData<QImage>>& preview,
                                                      bool flag) const override;
    // Passes the bytes on as read, without parsing them as a font.
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const override;
};

// Plain texts ("TEXT_CONTENT_FACTORY_ID"): the text as data, its first 200 characters as preview.
class JXV_CONTENT_EXPORT TextContentFactory : public AbstractContentFactory<QString, QString>
{
public:
    // Counted in QString units, which are UTF-16 code units: a character outside the basic plane
    // uses two of them.
    static constexpr int PREVIEW_LENGTH = 200;

    explicit TextContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration);

protected:
    std::shared_ptr<IContent> createContentInternally(const QString& name, const std::shared_ptr<FileSystem::IPath>& path,
                                                      const std::shared_ptr<FileSystem::IPath>& previewPath,
                                                      const std::shared_ptr<VariableData<QString>>& data,
                                                      const std::shared_ptr<VariableData<QString>>& preview,
                                                      bool flag) const override;
    // Decodes as UTF-8, where malformed sequences become replacement characters instead of failing
    // the load.
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const override;
    // A text of 150 units is its own preview; one of 500 is cut.
    void extractPreview(const std::shared_ptr<FileSystem::IPath>& path, const PreviewCallback& callback) const override;
};

} // namespace JXV::content
