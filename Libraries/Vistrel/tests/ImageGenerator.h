#pragma once

// The pictures Vistrel's tests and benchmark use, drawn here instead of kept as binary files.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace JXV::uibase::test {

// A picture of size pixels: a fill colour with a black diagonal, so that scaling and greying show.
inline QImage generatedImage(QSize size, QColor fill, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(size, format);
    image.fill(fill);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
    return image;
}

// Writes a generated picture as a PNG file; false when it could not be written.
inline bool writeGeneratedPng(const QString& file, QSize size, QColor fill)
{
    return generatedImage(size, fill).save(file, "PNG");
}

} // namespace JXV::uibase::test
