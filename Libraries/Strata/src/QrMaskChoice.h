#pragma once

namespace qrcodegen {
class QrCode;
}

namespace JXV::qrmask {

// The mask the QR library's automatic choice takes for this code's data: the first of the eight
// with the least penalty, by the library's own rules. Any fixed-mask encoding of the data tells it:
// the other masks are bit flips of its rows and columns, scored a line word by word where the
// library draws and scores each mask module by module.
int leastPenaltyMask(const qrcodegen::QrCode& code);

} // namespace JXV::qrmask
