#include "FrameRenderTestSupport.h"

#include <QPainter>

namespace JXV::worksheet::model::test {
namespace pictures {

using tableX::TableXItem;

// The host's sample table: double red lines above and below, single blue lines left and right, thin
// black lines inside, a cell merged over the first two columns of the first row and the inner
// vertical lines of the second row masked. Its origin is (1, 1); columns are 2 wide, rows 1 high.
std::shared_ptr<TableXItem> referenceTable(const TableServices& services)
{
    auto table = services.table();
    load(*table, serialization::readJsonFile(QStringLiteral(VELMORA_HOST_RESOURCES_DIR "/SampleFramedTable.json")),
         services);
    return table;
}

struct PictureSetting
{
    std::string label;
    tableX::VertexRenderMode mode;
    tableX::SingleHighPrioEdgeHandling handling;
};

const std::vector<PictureSetting> pictureSettings = {
    {"AllFramedEdges", tableX::AllFramedEdges, tableX::KeepSingleExtended},
    {"TopmostFrame", tableX::TopmostFrame, tableX::KeepSingleExtended},
    {"SameLines", tableX::SameLines, tableX::KeepSingleExtended},
    {"SameFormat", tableX::SameFormat, tableX::KeepSingleExtended},
    {"UseAllEdges", tableX::TopmostFrame, tableX::UseAllEdges},
    {"KeepSingle", tableX::TopmostFrame, tableX::KeepSingle},
    {"KeepSingleExtended", tableX::TopmostFrame, tableX::KeepSingleExtended},
};

const QColor white(Qt::white);
const QColor red(200, 30, 30);
const QColor blue(20, 60, 180);
const QColor black(Qt::black);

// The pictures side by side with their labels, for review.
QImage contactSheet(const std::vector<std::pair<std::string, QImage>>& pictures)
{
    const int columns = 2;
    const int labelHeight = 24;
    const QSize cell = pictures.front().second.size() + QSize(0, labelHeight);
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    QImage sheet(cell.width() * columns, cell.height() * rows, QImage::Format_ARGB32);
    sheet.fill(QColor(230, 230, 230));
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QPoint corner(static_cast<int>(i % columns) * cell.width(), static_cast<int>(i / columns) * cell.height());
        painter.drawText(QRect(corner, QSize(cell.width(), labelHeight)), Qt::AlignCenter,
                         QString::fromStdString(pictures[i].first));
        painter.drawImage(corner + QPoint(0, labelHeight), pictures[i].second);
    }
    painter.end();
    return sheet;
}

// With antialiasing off: each line's colour inside its stroke, white inside the cells, in the merged
// cell and on the masked lines, and no gap where the outer lines meet in a corner.
TEST(TableFramePictureTest, ReferenceTableInEveryModeAndHandling)
{
    TableServices services;
    std::vector<std::pair<std::string, QImage>> pictures;
    for (const auto& [label, mode, handling] : pictureSettings) {
        SCOPED_TRACE(label);
        const auto table = referenceTable(services);
        table->setVertexRenderMode(mode);
        table->setSingleHighPrioEdgeHandling(handling);
        const FramePicture picture = framePicture(table);
        pictures.emplace_back(label, picture.image);

        const std::vector<std::tuple<const char*, double, double, QColor>> probes = {
            {"top outer line", 6.0, 0.90, red},
            {"gap of the top double line", 6.0, 0.94, white},
            {"top inner line", 6.0, 0.98, red},
            {"bottom inner line", 6.0, 4.02, red},
            {"gap of the bottom double line", 6.0, 4.06, white},
            {"bottom outer line", 6.0, 4.10, red},
            {"left line", 0.96, 2.5, blue},
            {"right line", 9.04, 2.5, blue},
            {"inner horizontal line", 4.0, 2.015, black},
            {"inner vertical line of the last row", 3.015, 3.5, black},
            {"masked inner vertical line", 3.015, 2.5, white},
            {"masked inner vertical line", 5.015, 2.5, white},
            {"merged cell", 3.015, 1.5, white},
            {"a cell", 8.0, 3.5, white},
        };
        for (const auto& [what, x, y, color] : probes)
            EXPECT_EQ(picture.at(x, y), color) << what << " at " << x << ", " << y;
        // The corners where the double and the single outer lines meet.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {0.94, 0.90}, {0.98, 0.90}, {0.96, 0.885}, {0.96, 0.915}, {9.06, 4.10}, {9.02, 4.10}})
            EXPECT_NE(picture.at(x, y), white) << "corner at " << x << ", " << y;
    }
    const QImage sheet = contactSheet(pictures);
    if (writingGolden())
        sheet.save(QStringLiteral(VELMORA_TEST_DATA_DIR "/TableFrameContactSheet.png"));
}

} // namespace pictures
} // namespace JXV::worksheet::model::test
