#pragma once

#include <FakeMarketplaceAL.h>

#include <Core/impl/ApplicationMemory.h>

#include <QApplication>
#include <QIcon>
#include <QImage>

#include <memory>

namespace JXV::marketplace::test {

// The fake client and an application memory, owned by the test.
struct MarketplaceFixture
{
    std::shared_ptr<FakeMarketplaceAL> client = std::make_shared<FakeMarketplaceAL>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
};

// A picture of the given size with a diagonal, so that scaling shows.
inline QImage pictureOf(int width, int height, QColor fill = QColor(240, 230, 200))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    for (int x = 0; x < width && x < height; ++x)
        image.setPixelColor(x, x, Qt::black);
    return image;
}

// The image of an icon at a size, for comparing with the resource it should show.
inline QImage iconImage(const QIcon& icon, QSize size) { return icon.pixmap(size).toImage(); }

} // namespace JXV::marketplace::test
