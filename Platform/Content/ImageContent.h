// ImageContent, a picture given as an image or decoded from the content's bytes on first use.
#pragma once

#include <Content/Contents.h>
#include <Content/IImageContent.h>

#include <Core/BaseException.h>

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>
#include <utility>

namespace JXV::content {

// The picture content of this layer: a picture given as an image, or decoded from the content's
// bytes (held or read from its data path) on first use and kept from then on.
class ImageContent : public BasicContent, public IImageContent
{
public:
    explicit ImageContent(QString checksum = {}) : BasicContent(std::move(checksum)) {}
    ImageContent(QImage image, QString checksum) : BasicContent(std::move(checksum)), m_image(std::move(image)) {}

    // Bytes that hold no picture throw BaseException, and so on at every call.
    const QImage& data() const override
    {
        if (!m_image) {
            const std::shared_ptr<QByteArray> bytes = dataAsBlob();
            QImage image;
            if (!bytes || !image.loadFromData(*bytes))
                JXV_THROW(BaseException, "The picture data cannot be read");
            m_image = std::move(image);
        }
        return *m_image;
    }

private:
    mutable std::optional<QImage> m_image;
};

} // namespace JXV::content
