// ChalkonParceloPackager, which packs a board worksheet for the mail-box.
#pragma once

#include <Conveya/ConveyaExport.h>

#include <QByteArray>

#include <memory>

namespace JXV::conveya {

class ChalkonZadozudev;

// Packs a board worksheet for the mail-box: its JSON listing every content with the number of its
// chunk, one container of pictures and sounds, one of thumbnails. Each call computes anew; a worksheet
// that is gone is reported, not skipped.
class JXV_CONVEYA_EXPORT ChalkonParceloPackager
{
public:
    explicit ChalkonParceloPackager(std::shared_ptr<const ChalkonZadozudev> zadozudev);

    std::shared_ptr<QByteArray> zadozudevAsBlob();
    std::shared_ptr<QByteArray> contentDataChunksAsBlob();
    std::shared_ptr<QByteArray> thumbnailDataChunksAsBlob();

private:
    std::shared_ptr<const ChalkonZadozudev> lockedZadozudev(const char* function) const;

    std::weak_ptr<const ChalkonZadozudev> m_zadozudev;
};

} // namespace JXV::conveya
