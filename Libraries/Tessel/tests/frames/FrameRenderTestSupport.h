#pragma once

// Shared helpers of the frame renderer tests: tables with frames, their call logs through the
// recording painter and their pictures through the image painter.

#include "../TableItemTestSupport.h"

#include <Tessel/ImagePainter.h>
#include <Tessel/RecordingPainter.h>

#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/TableXFrameRenderer.h>

#include <QImage>
#include <QRectF>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {

using tableX::FrameFormat;
using tableX::FrameLineFormat;
using tableX::FrameLocation;

// Painter units per pixel of the pictures: 100 pixels per length unit.
inline constexpr double pictureScale = 0.1;
inline constexpr int pictureMargin = 10;

inline const Color frameRed{200, 30, 30, 255};
inline const Color frameBlue{20, 60, 180, 255};
inline const Color frameGreen{30, 150, 60, 255};

struct LineSpec
{
    Color color;
    double width = 0.0;
    double dist = 0.0;
};

// A frame of lines without scale factor.
inline FrameFormat lineFrame(const std::vector<LineSpec>& lines)
{
    std::vector<FrameLineFormat> formats;
    for (const LineSpec& line : lines)
        formats.emplace_back(std::make_shared<tableX::ReferenceColor>(line.color), line.width, line.dist);
    return FrameFormat(formats);
}

inline const std::vector<FrameLocation> outline = {FrameLocation::OuterTop, FrameLocation::OuterRight,
                                                   FrameLocation::OuterBottom, FrameLocation::OuterLeft};
inline const std::vector<FrameLocation> inside = {FrameLocation::InnerHorizontal, FrameLocation::InnerVertical};

inline std::string recordedCalls(const std::shared_ptr<const tableX::ITableXItem>& table)
{
    RecordingPainter painter;
    tableX::TableXFrameRenderer(&painter, table).render();
    return painter.text();
}

// The table's shape with room for its outer lines, in painter units.
inline QRectF pictureArea(const tableX::ITableXItem& table)
{
    const auto& shape = table.shape();
    return QRectF((shape.origin().x - 0.3) * 1000.0, (shape.origin().y - 0.3) * 1000.0,
                  (shape.width() + 0.6) * 1000.0, (shape.height() + 0.6) * 1000.0);
}

// The table's frames on white; pixel is where a table point (absolute, in length units) lands.
struct FramePicture
{
    QImage image;
    QRectF area;
    double scale = pictureScale;

    QPoint pixel(double x, double y) const
    {
        return QPoint(static_cast<int>(std::floor((x * 1000.0 - area.left()) * scale)) + pictureMargin,
                      static_cast<int>(std::floor((y * 1000.0 - area.top()) * scale)) + pictureMargin);
    }
    QColor at(double x, double y) const { return image.pixelColor(pixel(x, y)); }
};

inline FramePicture framePicture(const std::shared_ptr<const tableX::ITableXItem>& table, bool antialiasing = false,
                                 double scale = pictureScale)
{
    FramePicture picture;
    picture.area = pictureArea(*table);
    picture.scale = scale;
    ImagePainter painter(picture.area, scale, pictureMargin, antialiasing);
    tableX::TableXFrameRenderer(&painter, table).render();
    picture.image = painter.finish().convertToFormat(QImage::Format_ARGB32);
    return picture;
}

inline bool writingGolden()
{
    const char* write = std::getenv("VELMORA_WRITE_GOLDEN");
    return write && std::string(write) == "1";
}

inline std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace JXV::worksheet::model::test
