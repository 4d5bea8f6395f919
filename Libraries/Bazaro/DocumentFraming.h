// The frame of a compressed marketplace document: its uncompressed size, then a zlib stream.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <QByteArray>
#include <QtGlobal>

namespace JXV::marketplace::ui {

// A compressed marketplace document is framed as its uncompressed size (32 bits, little-endian)
// followed by a zlib stream; documents above this size are refused.
constexpr quint32 maxFramedDocumentSize = 209715200;

struct FrameHeader
{
    // At least 4 bytes, and the size read unsigned is within the limit.
    bool accepted;
    // The size field read as a signed number, as the failure message shows it; 0 for a frame too short.
    qint32 declaredSize;
};

JXV_BAZARO_EXPORT FrameHeader readFrameHeader(const QByteArray& frame);

// The document a zlib stream inflates to, or an empty array unless it inflates to exactly
// expectedSize bytes (1 to the framing limit). Output goes straight into a buffer of that size, and
// inflating stops as soon as the stream would produce a byte beyond it, so a small frame can never
// make us allocate or produce much more than it declares. Bytes after the end of the stream are ignored.
JXV_BAZARO_EXPORT QByteArray inflateDocument(const QByteArray& zlibStream, int expectedSize);

} // namespace JXV::marketplace::ui
