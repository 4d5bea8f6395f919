#pragma once

// The alpha answer of a pixmap made of a picture, read off the picture's own pixels: the model asks
// it without the GUI a pixmap needs (reading or saving a worksheet, the effects pipeline's tests).

#include <QImage>

namespace JXV::worksheet::model {

// Whether a pixmap made of image keeps an alpha channel: the pixmap looks at the pixels of the common
// alpha formats and drops the channel when every one is opaque; it keeps the channel of every other
// format that has one.
bool keepsAlphaChannel(const QImage& image);

} // namespace JXV::worksheet::model
